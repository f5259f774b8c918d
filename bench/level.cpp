// The town level in an 800 x 600 window: its load as the game does it, from an
// empty scene manager through Play's LoadGameEvent to the first frame drawn
// and finished, from the tree that ships built; a level of many static blocks
// whose load and unload should grow in step with their number; and the time
// of a whole frame of the game started from its configuration (tick,
// physics, drawing with the rain and the HUD, swap, glFinish) from three
// views: the intro's fixed view under the briefing that Play shows, the
// follow camera at the start after Start, and a free view over the town.
// BM_FramePasses splits the frames of the same views by pass: each entity's
// passes are timed between two glFinish calls, so the figures add up to a
// frame somewhat slower than BM_Frame's (the renderer's threads never overlap
// two passes). Run with LP_NUM_THREADS=1 for a single rasterizer thread.
//
// Goals, release build on llvmpipe, 800 x 600, LP_NUM_THREADS=1: the town's load
// under 100 ms, every view at 30 frames per second or more, the world geometry
// pass under 17 ms. Needs a display (tools/bench gives it one).
#include "BenchSupport.h"
#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/Entity.h"
#include "core/GuiEvents.h"
#include "core/RenderQueue.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/Window.h"
#include "render/CgRuntime.h"
#include "render/FontResource.h"
#include "resources/ResourceHandle.h"
#include "resources/Sound.h"
#include "scene.h"
#include "world/WorldGeometry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const char* const LevelFile = "scenes/map.cfo";

// The window, the shader context and a working folder for generated levels
// ("data/" below it, on the search path, as bin/ is for the game), made once
// for the program. Null when there is no display.
Window* OpenOnce()
{
    static Window* window = nullptr;
    static bool tried = false;
    if (tried)
        return window;
    tried = true;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data");
    const std::string work = bench::MakeScratchFolder("level");
    if (work.empty() || chdir(work.c_str()) != 0) {
        std::cerr << "level benchmark: no working folder" << std::endl;
        return nullptr;
    }
    const std::string data = work + "/data";
    if (std::system(("mkdir -p '" + data + "'").c_str()) != 0 ||
        !VirtualFileSystem::AddToSearchPath(data))
        return nullptr;
    window = bench::OpenGameWindow("level benchmark");
    if (window == nullptr)
        return nullptr;
    // The buttons' text is in the system font, which the game loads at start.
    ResourceHandle<FontResource>::DefaultResource.Load("system/tahoma2.glf");
    r_particle_rain = true;
    r_particle_rain_size = 10000;
    return window;
}

using bench::QuietOutput;

// A manager with the game's types that has loaded the level the way Play
// does and drawn its first frame.
std::unique_ptr<SceneManager> LoadLevel(Window* window)
{
    std::unique_ptr<SceneManager> manager(new SceneManager());
    RegisterTypes(manager.get());
    manager->RegisterScene(manager.get());
    manager->Post(new LoadGameEvent(LevelFile));
    RunFrame(manager.get(), window); // the switch happens after this frame
    RunFrame(manager.get(), window);
    glFinish();
    return manager;
}

void Unload(std::unique_ptr<SceneManager>& manager)
{
    manager->DestroyScene(0, manager.get());
    manager.reset();
}

double SecondsOf(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU seconds of every thread of the process, the renderer's included: the
// frame's work, apart from the time a loaded machine keeps it waiting.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The town from its shipped tree, as Play loads it.
void BM_LevelLoad(benchmark::State& state)
{
    Window* window = OpenOnce();
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    QuietOutput quiet;
    for (auto _ : state) {
        std::unique_ptr<SceneManager> manager = LoadLevel(window);
        state.PauseTiming();
        const bool loaded = manager->FindEntity("game_scene") != nullptr;
        Unload(manager);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the level did not load");
            break;
        }
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level of `count` small static blocks in a grid, each a StaticGeometry
// with its own hull, and the player: written into the working folder's
// "data/scenes/", which is on the search path.
std::string WriteStaticsLevel(int count)
{
    const std::string name = "scenes/statics_" + std::to_string(count) + ".cfo";
    std::ostringstream text;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    text << "Scene={\n\tname=game_scene;\n\tmax_size=" << side * 40 + 400 << ","
         << side * 40 + 400 << ";\n";
    for (int i = 0; i < count; ++i)
        text << "\tStaticGeometry={\n\t\tname=block_" << i
             << ";\n\t\ttexture=resources/textures/chek.dds;\n"
             << "\t\tPhysicsStaticGeometry={\n\t\t\thull={{-10,-10}{10,-10}{10,10}{-10,10}}\n"
             << "\t\t\tpos=" << (i % side) * 40 << "," << (i / side) * 40 << ";\n\t\t}\n\t}\n";
    text << "\tPlayer={\n\t\tname=main_player;\n\t\tPhysicsCharacter={\n\t\t\tpos=-100,-100;"
            "\n\t\t\tradius=20;\n\t\t}\n\t}\n}\n";
    std::system("mkdir -p data/scenes");
    std::FILE* file = std::fopen(("data/" + name).c_str(), "w");
    if (file == nullptr)
        return std::string();
    const std::string body = text.str();
    std::fwrite(body.data(), 1, body.size(), file);
    std::fclose(file);
    return name;
}

// Play's load of a level of N static bodies to its first frame, and its
// unload: both should grow in step with N.
void BM_LevelStatics(benchmark::State& state)
{
    Window* window = OpenOnce();
    const int count = static_cast<int>(state.range(0));
    const std::string level = window ? WriteStaticsLevel(count) : std::string();
    if (level.empty()) {
        state.SkipWithError("no window or no level");
        return;
    }
    QuietOutput quiet;
    double unload = 0.0;
    for (auto _ : state) {
        std::unique_ptr<SceneManager> manager(new SceneManager());
        RegisterTypes(manager.get());
        manager->RegisterScene(manager.get());
        manager->Post(new LoadGameEvent(level));
        RunFrame(manager.get(), window);
        RunFrame(manager.get(), window);
        glFinish();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = manager->FindEntity("game_scene") != nullptr;
        Unload(manager);
        unload += SecondsOf(start);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the level did not load");
            break;
        }
    }
    state.counters["unload_s"] =
        unload / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_LevelStatics)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

enum View
{
    IntroView,
    FollowView,
    OverTownView
};

// The game as the release program starts it: the configuration's
// "SceneManager" node (its settings and the GUI layers of the start scene),
// then Play in the main menu, which loads the level under the HUD's
// briefing. Null when the level is not there after a few frames.
std::unique_ptr<SceneManager> LoadGame(Window* window)
{
    CfoDocument configuration;
    CfoNode* node = configuration.Load("conf_pc.cfo") ? configuration.FindChild("SceneManager")
                                                      : nullptr;
    if (node == nullptr)
        return nullptr;
    std::unique_ptr<SceneManager> manager(new SceneManager());
    RegisterTypes(manager.get());
    manager->ParseScene(node, manager.get());
    manager->RegisterScene(manager.get());
    manager->Post(new ResumeGameEvent(false));
    RunFrame(manager.get(), window);
    manager->Post(new GUIEvent("play_button", 1));
    for (int i = 0; i < 10 && manager->FindEntity("game_scene") == nullptr; ++i)
        RunFrame(manager.get(), window);
    if (manager->FindEntity("game_scene") == nullptr)
        return nullptr;
    return manager;
}

// The game, loaded once for all the frame benchmarks; null when there is
// no window or no level.
SceneManager* LoadedGame(Window* window)
{
    static std::unique_ptr<SceneManager> manager;
    static bool tried = false;
    if (window != nullptr && !tried) {
        tried = true;
        QuietOutput quiet;
        manager = LoadGame(window);
    }
    return manager.get();
}

// Puts the loaded game's camera at view and draws three frames there. The
// intro view is the level under the briefing, as Play leaves it; the others
// are the level after Start, with the briefing gone.
void ShowView(SceneManager* manager, Window* window, Scene* scene, int view)
{
    Entity* briefing = manager->FindEntity("intro_window");
    if (briefing != nullptr)
        briefing->SetVisible(view == IntroView);
    manager->Post(new GUIEvent("", view == IntroView ? 3 : 2)); // the cursor
    manager->Post(new ResumeGameEvent(view != IntroView));
    scene->SetCameraMode(view == IntroView    ? Scene::CameraFixed
                         : view == FollowView ? Scene::CameraFollow
                                              : Scene::CameraFreeFly);
    if (view == OverTownView) {
        // Above the south-west corner, looking north-east across the roofs.
        Frustum& camera = scene->GetCamera();
        camera.eye = KVector3(-1300.0f, -2900.0f, 800.0f);
        camera.pitch = 75.0f;
        camera.yaw = -48.0f;
    }
    QuietOutput quiet;
    for (int i = 0; i < 3; ++i)
        RunFrame(manager, window);
}

const char* ViewLabel(int view)
{
    return view == IntroView ? "intro view" : view == FollowView ? "follow camera" : "over the town";
}

// Frames of the loaded level from one view.
void BM_Frame(benchmark::State& state)
{
    Window* window = OpenOnce();
    SceneManager* manager = LoadedGame(window);
    Scene* scene = manager ? static_cast<Scene*>(manager->FindEntity("game_scene")) : nullptr;
    if (scene == nullptr) {
        state.SkipWithError("no window or no level");
        return;
    }
    const int view = static_cast<int>(state.range(0));
    ShowView(manager, window, scene, view);
    QuietOutput quiet;
    const double cpuStart = ProcessSeconds();
    for (auto _ : state) {
        RunFrame(manager, window);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = benchmark::Counter(1000.0 * (ProcessSeconds() - cpuStart),
                                                  benchmark::Counter::kAvgIterations);
    state.SetLabel(ViewLabel(view));
}
BENCHMARK(BM_Frame)
    ->Arg(IntroView)
    ->Arg(FollowView)
    ->Arg(OverTownView)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();


// The frame's passes, by what they draw.
enum PassKind
{
    ClearPass,
    SkyPass,
    WorldPass,
    StaticPass, // static meshes, doors, triggers and items
    CharacterPass,
    RainPass,
    GuiPass, // the HUD, the menus and their widgets
    SwapPass,
    OtherPass,
    PassKinds
};

const char* const PassNames[PassKinds] = {"clear_ms", "sky_ms",  "world_ms", "static_ms", "chars_ms",
                                          "rain_ms",  "gui_ms", "swap_ms",  "other_ms"};

PassKind KindOf(const Entity* entity, RenderQueueObserver::Pass pass)
{
    const std::string type = entity->GetTypeName();
    if (type == "SceneManager")
        return pass == RenderQueueObserver::PostPass ? SwapPass : ClearPass;
    if (type == "Scene")
        return SkyPass;
    if (type == "WorldGeometry")
        return WorldPass;
    if (type == "StaticGeometry" || type == "Doors" || type == "Trigger" || type == "Item")
        return StaticPass;
    if (type == "Player" || type == "EnemyPoliceDude")
        return CharacterPass;
    if (type == "ParticleRain")
        return RainPass;
    if (type.find("Gui") != std::string::npos || type.compare(0, 3, "GUI") == 0)
        return GuiPass;
    return OtherPass;
}

// Times each entity's pass to the end of its drawing: glFinish before and
// after, so that the renderer's work lands in the pass that asked for it.
class PassTimer : public RenderQueueObserver
{
public:
    PassTimer() { mSeconds.fill(0.0); }

    void Begin(const Entity* entity, Pass pass) override
    {
        mKind = KindOf(entity, pass);
        glFinish();
        mStart = std::chrono::steady_clock::now();
    }
    void End(Pass) override
    {
        glFinish();
        mSeconds[mKind] += SecondsOf(mStart);
    }

    double Seconds(int kind) const { return mSeconds[static_cast<size_t>(kind)]; }

private:
    std::array<double, PassKinds> mSeconds;
    PassKind mKind = OtherPass;
    std::chrono::steady_clock::time_point mStart;
};

// The frames of BM_Frame split by pass, in milliseconds per frame; "tick_ms"
// is what is left of the frame outside the passes (tick, physics, events).
void BM_FramePasses(benchmark::State& state)
{
    Window* window = OpenOnce();
    SceneManager* manager = LoadedGame(window);
    Scene* scene = manager ? static_cast<Scene*>(manager->FindEntity("game_scene")) : nullptr;
    if (scene == nullptr) {
        state.SkipWithError("no window or no level");
        return;
    }
    const int view = static_cast<int>(state.range(0));
    ShowView(manager, window, scene, view);
    PassTimer timer;
    manager->GetRenderQueue()->SetObserver(&timer);
    QuietOutput quiet;
    double frames = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunFrame(manager, window);
        glFinish();
        frames += SecondsOf(start);
    }
    manager->GetRenderQueue()->SetObserver(nullptr);
    const double n = static_cast<double>(state.iterations());
    if (n > 0.0) {
        double passes = 0.0;
        for (int kind = 0; kind < PassKinds; ++kind) {
            state.counters[PassNames[kind]] = 1000.0 * timer.Seconds(kind) / n;
            passes += timer.Seconds(kind);
        }
        state.counters["tick_ms"] = 1000.0 * (frames - passes) / n;
    }
    state.SetLabel(ViewLabel(view));
}
BENCHMARK(BM_FramePasses)
    ->Arg(IntroView)
    ->Arg(FollowView)
    ->Arg(OverTownView)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}
