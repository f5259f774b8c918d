// The town level in an 800 x 600 window: its load as the game does it, from an
// empty scene manager through Play's LoadGameEvent to the first frame drawn
// and finished, with the share of that time spent building the level's ABT;
// and the time of a whole frame (tick, physics, drawing with the rain, swap,
// glFinish) from three views: the intro's fixed view that Play shows, the
// follow camera at the start after Start, and a free view over the town.
//
// Goals, release build on llvmpipe: the load under 1 s, every view at 30
// frames per second or more. Needs a display (tools/bench gives it one).
#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/Window.h"
#include "render/CgRuntime.h"
#include "resources/Sound.h"
#include "scene.h"
#include "world/WorldGeometry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const char* const LevelFile = "scenes/map.cfo";

// The window, the shader context and a working folder for the level's built
// ABT ("data/" below it, on the search path, as bin/ is for the game), made
// once for the program. Null when there is no display.
Window* OpenOnce()
{
    static Window* window = nullptr;
    static bool tried = false;
    if (tried)
        return window;
    tried = true;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data");
    char work[] = "/tmp/tarnhal_bench_level_XXXXXX";
    if (mkdtemp(work) == nullptr || chdir(work) != 0) {
        std::cerr << "level benchmark: no working folder" << std::endl;
        return nullptr;
    }
    const std::string data = std::string(work) + "/data";
    if (std::system(("mkdir -p '" + data + "'").c_str()) != 0 ||
        !VirtualFileSystem::AddToSearchPath(data))
        return nullptr;
    std::unique_ptr<Window> opened(new Window());
    CfoNode node("Window", "", nullptr);
    node.CreateChild("width", "800");
    node.CreateChild("height", "600");
    if (!opened->Init(&node)) {
        std::cerr << "level benchmark: no GL window (no display?)" << std::endl;
        return nullptr;
    }
    StoreTextureLimits();
    StoreElementLimits();
    InitCg("arbvp1", "arbfp1");
    StartSound();
    r_particle_rain = true;
    r_particle_rain_size = 10000;
    window = opened.release();
    return window;
}

// Standard output swapped for a string while the level prints its progress.
class QuietOutput
{
public:
    QuietOutput() : mPrevious(std::cout.rdbuf(mSink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(mPrevious); }

private:
    std::ostringstream mSink;
    std::streambuf* mPrevious;
};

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

// The level's world geometry with nothing but its ABTBuilder: loading it
// builds and writes the tree, as the level's load does first.
std::unique_ptr<CfoDocument> BuilderOnly()
{
    CfoDocument level;
    if (!level.Load(LevelFile))
        return nullptr;
    CfoNode* scene = level.FindChild("Scene");
    CfoNode* world = scene ? scene->FindChild("WorldGeometry") : nullptr;
    CfoNode* builder = world ? world->FindChild("ABTBuilder") : nullptr;
    if (builder == nullptr)
        return nullptr;
    std::string text;
    builder->Write(text, "");
    std::unique_ptr<CfoDocument> document(new CfoDocument());
    if (!document->Parse("WorldGeometry={\n" + text + "}\n"))
        return nullptr;
    return document;
}

double SecondsOf(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LevelLoad(benchmark::State& state)
{
    Window* window = OpenOnce();
    std::unique_ptr<CfoDocument> builder = BuilderOnly();
    if (window == nullptr || builder == nullptr) {
        state.SkipWithError("no window or no level");
        return;
    }
    double load = 0.0, build = 0.0;
    QuietOutput quiet;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<SceneManager> manager = LoadLevel(window);
        load += SecondsOf(start);
        state.PauseTiming();
        const bool loaded = manager->FindEntity("game_scene") != nullptr;
        Unload(manager);
        const auto buildStart = std::chrono::steady_clock::now();
        {
            WorldGeometry world;
            world.Load(builder->FindChild("WorldGeometry"), nullptr);
        }
        build += SecondsOf(buildStart);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the level did not load");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0.0) {
        state.counters["abt_build_s"] = build / n;
        state.counters["abt_share"] = build / load;
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

enum View
{
    IntroView,
    FollowView,
    OverTownView
};

// Frames of the loaded level from one view; the level is loaded once for all.
void BM_Frame(benchmark::State& state)
{
    Window* window = OpenOnce();
    static std::unique_ptr<SceneManager> manager;
    if (window != nullptr && manager == nullptr) {
        QuietOutput quiet;
        manager = LoadLevel(window);
    }
    Scene* scene = manager ? static_cast<Scene*>(manager->FindEntity("game_scene")) : nullptr;
    if (scene == nullptr) {
        state.SkipWithError("no window or no level");
        return;
    }
    // Play leaves the level paused under the briefing; Start resumes it.
    const int view = static_cast<int>(state.range(0));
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
        RunFrame(manager.get(), window);
    for (auto _ : state) {
        RunFrame(manager.get(), window);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(view == IntroView    ? "intro view"
                   : view == FollowView ? "follow camera"
                                        : "over the town");
}
BENCHMARK(BM_Frame)
    ->Arg(IntroView)
    ->Arg(FollowView)
    ->Arg(OverTownView)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}
