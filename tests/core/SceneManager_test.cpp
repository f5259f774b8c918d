#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <physfs.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "SceneRecorder.h"
#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/VirtualFileSystem.h"
#include "gl/Window.h"

namespace {

void ResetSettings()
{
    r_debug = r_debug_physics = r_show_fps = r_sw_skinning = r_advanced_shading = false;
    r_particle_rain = true;
    r_particle_rain_size = 10000;
    r_anisotropic_filtering = 1.0f;
    r_abt_render_mode = 1;
    AnimationStep = 0.016f;
    k_action_forward = 119;
    k_action_back = 115;
    k_action_stafe_left = 97;
    k_action_stafe_right = 100;
    k_action_hit = 100;
    MaxAnisotropy = 1.0f;
}

// Counts its loads and touches no GL, so the unit tests can see how often the
// cursor texture is read.
class CountingTexture : public ResourceKindOf<CountingTexture, TextureDDS>
{
public:
    bool Load(std::string) override
    {
        ++Loads;
        return true;
    }
    void Unload() override {}
    static int Loads;
};
int CountingTexture::Loads = 0;

int CountLines(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

bool Contains(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

int Count(const std::vector<std::string>& log, const std::string& line)
{
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// A scene manager over a scratch folder of scene files, with SDL's dummy video
// driver for events and the Recorder registered as an entity type.
class SceneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(800, 600, 0, SDL_SWSURFACE), nullptr);
        ScreenWidth = 800;
        ScreenHeight = 600;
        VirtualWidth = 1024;
        VirtualHeight = 768;
        ResetSettings();
        SceneLog.clear();
        CurrentTick = 0;

        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::string(TARNHAL_TEST_TMP) + "/scene_" + info->name();
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/scenes").c_str(), 0755);
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));

        manager = new SceneManager();
        manager->RegisterType<Recorder>();
        manager->RegisterType<FakeScene>();
    }

    void TearDown() override
    {
        manager->DestroyScene(0, manager);
        delete manager;
        // The next test's files of the same names must not be shadowed.
        PHYSFS_unmount(folder.c_str());
        SDL_Quit();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + "/" + name) << text;
    }

    // Builds the tree of the named file under the manager and registers it.
    void Build(const std::string& name)
    {
        CfoDocument document;
        ASSERT_TRUE(document.Load(name));
        manager->ParseScene(&document, manager);
        manager->RegisterScene(manager);
    }

    Recorder* Find(const std::string& name)
    {
        return static_cast<Recorder*>(manager->FindEntity(name));
    }

    // One main-loop iteration as the application runs it.
    bool Frame()
    {
        ++CurrentTick;
        return RunFrame(manager, nullptr);
    }

    std::string folder;
    SceneManager* manager = nullptr;
};

TEST_F(SceneManagerTest, ReadsTheSettingsTable)
{
    Write("conf.cfo", "r_debug=1; r_debug_physics=1; r_show_fps=1; r_sw_skinning=1;"
                      "r_advanced_shading=1; r_particle_rain=0; r_particle_rain_size=500;"
                      "r_anisotropic_filtering=8; r_animation_hz=50; r_abt_render_mode=LIST;"
                      "k_action_forward=uparrow; k_action_back=downarrow; k_action_stafe_left=F2;"
                      "k_action_stafe_right=W; k_action_hit=space;");
    CfoDocument document;
    ASSERT_TRUE(document.Load("conf.cfo"));
    testing::internal::CaptureStdout();
    manager->Load(&document, manager->GetResourceManager());
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(r_debug);
    EXPECT_TRUE(r_debug_physics);
    EXPECT_TRUE(r_show_fps);
    EXPECT_TRUE(r_sw_skinning);
    // No GL context here, so no fragment programs: both are forced off.
    EXPECT_NE(out.find("!OpenGL extension 'GL_ARB_fragment_program' not supported"),
              std::string::npos);
    EXPECT_FALSE(r_advanced_shading);
    EXPECT_FALSE(r_particle_rain);
    EXPECT_EQ(r_particle_rain_size, 500);
    // Anisotropy is read only when the GL offers more than 1.
    EXPECT_EQ(r_anisotropic_filtering, 1.0f);
    EXPECT_FLOAT_EQ(AnimationStep, 0.02f);
    EXPECT_EQ(r_abt_render_mode, 2);
    EXPECT_EQ(k_action_forward, 273);
    EXPECT_EQ(k_action_back, 274);
    EXPECT_EQ(k_action_stafe_left, 283);
    // "W" is no key name: the default stays.
    EXPECT_EQ(k_action_stafe_right, 100);
    EXPECT_EQ(k_action_hit, 32);
}

TEST_F(SceneManagerTest, MissingOrOddValuesKeepTheCurrentSetting)
{
    MaxAnisotropy = 16.0f;
    struct Case
    {
        const char* text;
        float step;
        int mode;
        float anisotropy;
    } cases[] = {
        {"", 0.016f, 1, 1.0f},
        {"r_animation_hz=0; r_abt_render_mode=BSP;", 0.016f, 1, 1.0f},
        {"r_animation_hz=-30; r_abt_render_mode=VAR; r_anisotropic_filtering=4;", 0.016f, 0, 4.0f},
        {"r_animation_hz=100; r_abt_render_mode=VBO;", 0.01f, 1, 1.0f},
    };
    for (const Case& c : cases) {
        AnimationStep = 0.016f;
        r_abt_render_mode = 1;
        r_anisotropic_filtering = 1.0f;
        CfoDocument document;
        document.Parse(c.text);
        testing::internal::CaptureStdout();
        manager->Load(&document, manager->GetResourceManager());
        testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(AnimationStep, c.step) << c.text;
        EXPECT_EQ(r_abt_render_mode, c.mode) << c.text;
        EXPECT_EQ(r_anisotropic_filtering, c.anisotropy) << c.text;
    }
    EXPECT_EQ(k_action_hit, 100);

    testing::internal::CaptureStdout();
    manager->Load(nullptr, manager->GetResourceManager());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SceneManager configuration node not defined\n");
}

TEST_F(SceneManagerTest, BuildsNestedTreesWithRequireAndMixedKeys)
{
    Write("scenes/part.cfo", "r_debug=1; Recorder={name=included;} colour=red;");
    Write("scenes/top.cfo",
          "Recorder={ name=a; Recorder={name=a1;} size=3; require=\"scenes/part.cfo\";"
          "  Recorder={name=a2;} }"
          "Unknown={name=ignored;} Recorder={name=b;} require=\"scenes/part.cfo\";");
    testing::internal::CaptureStdout();
    Build("scenes/top.cfo");
    std::string out = testing::internal::GetCapturedStdout();

    // Linked before loading, loaded before the children are made; an included
    // file's entities print at depth 1 again.
    EXPECT_NE(out.find("\n 'Recorder'\n  'Recorder'\n 'Recorder'\n  'Recorder'\n"),
              std::string::npos)
        << out;
    Recorder* a = Find("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->GetChildren().size(), 3u);
    EXPECT_EQ(a->GetChildren()[0]->GetName(), "a1");
    EXPECT_EQ(a->GetChildren()[1]->GetName(), "included");
    EXPECT_EQ(a->GetChildren()[2]->GetName(), "a2");
    EXPECT_EQ(a->GetChildren()[1]->GetParent(), a);
    // The included file's top-level keys load the including entity once more.
    EXPECT_EQ(a->keys, (std::vector<std::string>{"name=a", "size=3", "require=scenes/part.cfo",
                                                 "r_debug=1", "colour=red"}));
    EXPECT_TRUE(r_debug);
    EXPECT_EQ(Find("ignored"), nullptr);

    std::vector<std::string> topNames;
    for (Entity* child : manager->GetChildren())
        topNames.push_back(child->GetName());
    EXPECT_EQ(topNames, (std::vector<std::string>{"a", "b", "included"}));

    // Registration walks the tree in pre-order.
    std::vector<std::string> registered;
    for (const std::string& line : SceneLog)
        if (line.rfind("register ", 0) == 0)
            registered.push_back(line.substr(9));
    EXPECT_EQ(registered, (std::vector<std::string>{"a", "a1", "included", "a2", "b", "included"}));
}

TEST_F(SceneManagerTest, ARequireLoopIsIncludedOnce)
{
    Write("scenes/loop.cfo", "Recorder={name=x;} require=\"scenes/loop.cfo\";");
    Write("scenes/ping.cfo", "Recorder={name=ping;} require=\"scenes/pong.cfo\";");
    Write("scenes/pong.cfo", "Recorder={name=pong;} require=\"scenes/ping.cfo\";");
    testing::internal::CaptureStdout();
    Build("scenes/loop.cfo");
    Build("scenes/ping.cfo");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Skipping require of 'scenes/loop.cfo': it includes itself\n"),
              std::string::npos);
    EXPECT_NE(out.find("Skipping require of 'scenes/pong.cfo': it includes itself\n"),
              std::string::npos);
    // loop.cfo once more inside itself; ping, pong and ping again.
    std::vector<std::string> names;
    for (Entity* child : manager->GetChildren())
        names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"x", "x", "ping", "pong", "ping"}));

    // A scene switched to is not included again by its own require.
    Write("scenes/self.cfo", "Scene={name=game_scene;} require=\"scenes/self.cfo\";");
    testing::internal::CaptureStdout();
    LoadGameEvent event("scenes/self.cfo");
    manager->OnLoadGameEvent(&event);
    manager->CleanUpObjects();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Skipping require of 'scenes/self.cfo': it includes itself\n"),
              std::string::npos);
    EXPECT_EQ(manager->GetChildren().size(), 6u);

    // A long chain of distinct files stops at the depth limit.
    for (int i = 0; i < 20; ++i)
        Write("scenes/chain" + std::to_string(i) + ".cfo",
              "require=\"scenes/chain" + std::to_string(i + 1) + ".cfo\";");
    testing::internal::CaptureStdout();
    Build("scenes/chain0.cfo");
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Skipping require of 'scenes/chain17.cfo': nested too deeply\n"),
              std::string::npos);
}

// Files that each require the next three times would be read 3^n times; one
// scene load reads at most MaxRequireReads of them, says so once and goes on.
TEST_F(SceneManagerTest, OneLoadReadsABoundedNumberOfRequiredFiles)
{
    const int levels = 8;
    for (int i = 0; i < levels; ++i) {
        std::string text = "Recorder={name=r;}";
        if (i + 1 < levels)
            for (int copy = 0; copy < 3; ++copy)
                text += " require=\"scenes/fan" + std::to_string(i + 1) + ".cfo\";";
        Write("scenes/fan" + std::to_string(i) + ".cfo", text);
    }
    testing::internal::CaptureStdout();
    Build("scenes/fan0.cfo");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(out, "Skipping require"), 1);
    EXPECT_EQ(CountLines(out, "more than 1000 files required in one load\n"), 1);
    // The file built directly, then one entity per file read by require.
    EXPECT_EQ(manager->GetChildren().size(), 1u + SceneManager::MaxRequireReads);

    // The next load has a budget of its own.
    Write("scenes/small.cfo", "require=\"scenes/fan7.cfo\";");
    testing::internal::CaptureStdout();
    Build("scenes/small.cfo");
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(out, "Skipping require"), 0);
    EXPECT_EQ(manager->GetChildren().size(), 2u + SceneManager::MaxRequireReads);

    // So has every scene switch: a level that requires 364 files is read
    // whole each time it is loaded. (Required inside the level: at the top
    // their entities would share the name of those built above.)
    Write("scenes/level.cfo", "Scene={name=game_scene; require=\"scenes/fan2.cfo\";}");
    for (int load = 1; load <= 3; ++load) {
        const std::size_t before = manager->GetChildren().size();
        testing::internal::CaptureStdout();
        LoadGameEvent event("scenes/level.cfo");
        manager->OnLoadGameEvent(&event);
        manager->CleanUpObjects();
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(CountLines(out, "Skipping require"), 0) << "load " << load;
        EXPECT_EQ(manager->GetChildren().size(), before + (load == 1 ? 1u : 0u)) << "load " << load;
        ASSERT_NE(Find("game_scene"), nullptr) << "load " << load;
        EXPECT_EQ(Find("game_scene")->GetChildren().size(), 364u) << "load " << load;
    }
}

// The configuration reader runs again for every file required at the top;
// the cursor texture is read once all the same.
TEST_F(SceneManagerTest, TheCursorTextureIsReadOnce)
{
    CountingTexture::Loads = 0;
    manager->RegisterResourceType<CountingTexture>("dds");
    Write("scenes/keys.cfo", "r_debug=1;");
    Write("scenes/top.cfo", "require=\"scenes/keys.cfo\"; require=\"scenes/keys.cfo\";"
                            "require=\"scenes/keys.cfo\";");
    testing::internal::CaptureStdout();
    Build("scenes/top.cfo");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r_debug);
    EXPECT_EQ(CountingTexture::Loads, 1);
    ASSERT_EQ(manager->GetResourceManager()->GetLoaded().size(), 1u);
    EXPECT_EQ(manager->GetResourceManager()->GetLoaded().front()->GetName(),
              "resources/textures/gui/cursor.dds");
}

TEST_F(SceneManagerTest, DestroySceneDeletesEverythingBelow)
{
    Write("scenes/s.cfo", "Recorder={name=p; Recorder={name=c;}} Recorder={name=q;}");
    testing::internal::CaptureStdout();
    Build("scenes/s.cfo");
    testing::internal::GetCapturedStdout();
    SceneLog.clear();
    testing::internal::CaptureStdout();
    manager->DumpTree(manager, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Recorder, p\n Recorder, c\nRecorder, q\n");

    manager->DestroyScene(0, manager);
    EXPECT_EQ(SceneLog, (std::vector<std::string>{"destroy p", "destroy c", "delete c", "delete p",
                                                  "destroy q", "delete q"}));
    EXPECT_TRUE(manager->GetChildren().empty());
}

TEST_F(SceneManagerTest, DeferredDeletionTakesTheSubtreeOnce)
{
    Write("scenes/s.cfo", "Recorder={name=p; Recorder={name=c;}} Recorder={name=q;}");
    testing::internal::CaptureStdout();
    Build("scenes/s.cfo");
    testing::internal::GetCapturedStdout();
    Recorder* p = Find("p");
    Recorder* c = Find("c");
    Recorder unlinked;
    SceneLog.clear();

    DeleteEntityEvent twice(p), again(p), child(c), root(manager), loose(&unlinked);
    manager->OnDeleteEntityEvent(&twice);
    manager->OnDeleteEntityEvent(&again);
    manager->OnDeleteEntityEvent(&child);
    manager->OnDeleteEntityEvent(&root);
    manager->OnDeleteEntityEvent(&loose);
    manager->CleanUpObjects();

    EXPECT_EQ(SceneLog, (std::vector<std::string>{"unregister p", "unregister c", "destroy p",
                                                  "destroy c", "delete c", "delete p"}));
    EXPECT_EQ(manager->GetPendingDeletionCount(), 0u);
    ASSERT_EQ(manager->GetChildren().size(), 1u);
    EXPECT_EQ(manager->GetChildren()[0]->GetName(), "q");
}

// A "SceneManager" node in a scene file makes a second manager, subscribed to
// the root's events; deleting it must take its handlers along.
TEST_F(SceneManagerTest, AManagerMadeFromASceneNodeLeavesNoHandlersBehind)
{
    manager->RegisterType<SceneManager>();
    Write("scenes/s.cfo", "SceneManager={} Recorder={name=r;}");
    testing::internal::CaptureStdout();
    Build("scenes/s.cfo");
    testing::internal::GetCapturedStdout();
    EventManager* events = manager->GetOwnEventManager();
    ASSERT_EQ(events->GetHandlerCount(), 3u + 3u + 3u);

    Entity* nested = manager->GetChildren().front();
    ASSERT_EQ(nested->GetTypeName(), "SceneManager");
    DeleteEntityEvent request(nested);
    manager->OnDeleteEntityEvent(&request);
    manager->CleanUpObjects();
    EXPECT_EQ(events->GetHandlerCount(), 3u + 3u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Frame());
    EXPECT_EQ(Find("r")->firstFrameTick, 3);
}

TEST_F(SceneManagerTest, DeletionRequestsThroughEventsArriveAndRun)
{
    Write("scenes/s.cfo", "Recorder={name=p;}");
    testing::internal::CaptureStdout();
    Build("scenes/s.cfo");
    testing::internal::GetCapturedStdout();
    manager->Post(new DeleteEntityEvent(Find("p")));
    // Posted between ticks: delivered in the second tick, carried out after it.
    Frame();
    EXPECT_NE(Find("p"), nullptr);
    Frame();
    EXPECT_EQ(Find("p"), nullptr);
    EXPECT_TRUE(Contains(SceneLog, "delete p"));
}

TEST_F(SceneManagerTest, SceneSwitchReplacesGameSceneAndStartsPaused)
{
    Write("scenes/one.cfo",
          "Scene={name=game_scene; Recorder={name=old_child;}} Recorder={name=menu;}");
    Write(
        "scenes/two.cfo",
        "r_show_fps=1; Scene={name=game_scene; Recorder={name=new_child;}} Recorder={name=extra;}");
    testing::internal::CaptureStdout();
    Build("scenes/one.cfo");
    Recorder* oldScene = Find("game_scene");
    manager->GetRenderQueue()->SetCamera(reinterpret_cast<Frustum*>(oldScene));
    SceneLog.clear();

    LoadGameEvent first("scenes/missing.cfo"), second("scenes/two.cfo");
    manager->OnLoadGameEvent(&first);
    manager->OnLoadGameEvent(&second);
    // A request posted by a handler in the tick before the switch names an
    // entity of the old scene; it arrives in the tick after the switch.
    manager->Post(new DeleteEntityEvent(Find("old_child")));
    manager->GetOwnEventManager()->Update(0.5f);
    manager->CleanUpObjects();
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(manager->GetPendingSceneFile(), "");
    EXPECT_TRUE(Contains(SceneLog, "delete old_child"));
    EXPECT_TRUE(Contains(SceneLog, "register new_child"));
    // Only the new "game_scene" subtree is registered; other entities of the
    // file are made and loaded but take no events.
    EXPECT_TRUE(Contains(SceneLog, "load extra"));
    EXPECT_FALSE(Contains(SceneLog, "register extra"));
    EXPECT_TRUE(r_show_fps);
    EXPECT_EQ(manager->GetRenderQueue()->GetCamera(), nullptr);
    EXPECT_NE(Find("menu"), nullptr);
    EXPECT_EQ(out.find("Scene object not found"), std::string::npos);

    // The stale deletion request is dropped on arrival; the new scene hears it
    // is paused two ticks after the switch.
    SceneLog.clear();
    ASSERT_TRUE(manager->Tick());
    EXPECT_EQ(manager->GetPendingDeletionCount(), 0u);
    manager->CleanUpObjects();
    Frame();
    EXPECT_NE(Find("new_child"), nullptr);
    EXPECT_EQ(Count(SceneLog, "resume false game_scene"), 1);
    EXPECT_EQ(Count(SceneLog, "resume false new_child"), 1);
}

TEST_F(SceneManagerTest, SceneSwitchRules)
{
    Write("scenes/one.cfo", "Scene={name=game_scene;}");
    Write("scenes/broken.cfo", "Scene={name=game_scene;");
    Write("scenes/noscene.cfo", "Recorder={name=lonely;}");
    Write("a.cfo", "Scene={name=game_scene;}");
    testing::internal::CaptureStdout();
    Build("scenes/one.cfo");
    Entity* scene = Find("game_scene");

    struct Case
    {
        const char* file;
        bool keepsScene;
        const char* pendingAfter;
    } cases[] = {
        {"a.cfo", true, "a.cfo"},         // five characters: neither loaded nor cleared
        {"scenes/missing.cfo", true, ""}, // unreadable: the scene stays
        {"scenes/broken.cfo", true, ""},  // unparsable: the scene stays
    };
    for (const Case& c : cases) {
        LoadGameEvent event(c.file);
        manager->OnLoadGameEvent(&event);
        manager->CleanUpObjects();
        EXPECT_EQ(Find("game_scene") == scene, c.keepsScene) << c.file;
        EXPECT_EQ(manager->GetPendingSceneFile(), c.pendingAfter) << c.file;
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("CFO Document 'scenes/missing.cfo' not found"), std::string::npos);

    testing::internal::CaptureStdout();
    LoadGameEvent noScene("scenes/noscene.cfo");
    manager->OnLoadGameEvent(&noScene);
    manager->CleanUpObjects();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("SceneManager::CleanUpObjects Scene object not found\n"), std::string::npos);
    EXPECT_EQ(Find("game_scene"), nullptr);
    EXPECT_NE(Find("lonely"), nullptr);
}

// A scene switch judges what the file's requires hold as the file's own: a
// file that only requires the menu's file is refused as that file is, and a
// level reached through a require still loads. The check reads quietly: a
// missing file is reported once, by the load.
TEST_F(SceneManagerTest, ASceneSwitchSeesThroughRequire)
{
    Write("scenes/menu.cfo", "Recorder={name=menu;}");
    Write("scenes/level.cfo", "Scene={name=game_scene; Recorder={name=inside;}}");
    Write("scenes/settings.cfo", "Window={width=640;}");
    Write("scenes/keys.cfo", "r_show_fps=1;");
    Write("scenes/via_menu.cfo", "require=\"scenes/menu.cfo\";");
    Write("scenes/via_via_menu.cfo", "require=\"scenes/via_menu.cfo\";");
    Write("scenes/level_and_menu.cfo", "Scene={name=game_scene;} require=\"scenes/menu.cfo\";");
    Write("scenes/via_settings.cfo", "require=\"scenes/settings.cfo\"; Scene={name=game_scene;}");
    Write("scenes/via_keys.cfo", "require=\"scenes/keys.cfo\"; require=\"scenes/missing.cfo\";");
    Write("scenes/via_level.cfo", "require=\"scenes/level.cfo\"; require=\"scenes/missing.cfo\";");
    testing::internal::CaptureStdout();
    Build("scenes/menu.cfo");
    testing::internal::GetCapturedStdout();

    const struct
    {
        const char* file;
        const char* line; // the refusal, or null for a level that loads
    } cases[] = {
        {"scenes/via_menu.cfo", "Skipping scene 'scenes/via_menu.cfo': its 'menu' is already "
                                "loaded\n"},
        {"scenes/via_via_menu.cfo", "Skipping scene 'scenes/via_via_menu.cfo': its 'menu' is "
                                    "already loaded\n"},
        {"scenes/level_and_menu.cfo", "Skipping scene 'scenes/level_and_menu.cfo': its 'menu' "
                                      "is already loaded\n"},
        {"scenes/via_settings.cfo", "Skipping scene 'scenes/via_settings.cfo': it holds the "
                                    "game's settings\n"},
        {"scenes/via_keys.cfo", "Skipping scene 'scenes/via_keys.cfo': it holds no entity\n"},
        {"scenes/via_level.cfo", nullptr},
    };
    for (const auto& c : cases) {
        const size_t before = manager->GetChildren().size();
        testing::internal::CaptureStdout();
        LoadGameEvent event(c.file);
        manager->OnLoadGameEvent(&event);
        manager->CleanUpObjects();
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.line) {
            EXPECT_EQ(out, c.line) << c.file;
            EXPECT_EQ(manager->GetChildren().size(), before) << c.file;
            EXPECT_EQ(manager->FindEntity("game_scene"), nullptr) << c.file;
            EXPECT_FALSE(r_show_fps) << c.file;
        } else {
            EXPECT_NE(Find("inside"), nullptr) << c.file;
            EXPECT_EQ(CountLines(out, "CFO Document 'scenes/missing.cfo' not found\n"), 1) << out;
        }
    }
    int menus = 0;
    for (Entity* child : manager->GetChildren())
        menus += child->GetName() == "menu";
    EXPECT_EQ(menus, 1);
}

TEST_F(SceneManagerTest, FirstFrameEventArrivesInTickThree)
{
    Write("scenes/s.cfo", "Recorder={name=r;}");
    testing::internal::CaptureStdout();
    Build("scenes/s.cfo");
    testing::internal::GetCapturedStdout();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Frame());
    EXPECT_EQ(Find("r")->firstFrameTick, 3);

    // A handler returning false ends the loop after that tick.
    Find("r")->quitOnFrame = true;
    EXPECT_FALSE(Frame());
}

TEST_F(SceneManagerTest, TranslatesInputAndHandlesTheFixedKeys)
{
    Write("scenes/s.cfo", "Recorder={name=r;}");
    testing::internal::CaptureStdout();
    Build("scenes/s.cfo");
    testing::internal::GetCapturedStdout();

    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 400;
    motion.motion.y = 300;
    SDL_PushEvent(&motion);
    motion.motion.x = 799;
    motion.motion.y = 599;
    SDL_PushEvent(&motion);
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F2;
    SDL_PushEvent(&key);
    // In the release build "q" is an ordinary key.
    key.key.keysym.sym = SDLK_q;
    SDL_PushEvent(&key);

    FrameEvent frame(0.0f, 0.0f, manager, nullptr);
    EXPECT_TRUE(manager->OnFrameEvent(&frame));
    EXPECT_TRUE(r_debug_physics);
    manager->GetOwnEventManager()->Update(1.0f);
    manager->GetOwnEventManager()->Update(2.0f);
    Recorder* r = Find("r");
    ASSERT_EQ(r->positions.size(), 4u);
    EXPECT_EQ(r->positions[0].x, 512.0f);
    EXPECT_EQ(r->positions[0].y, 384.0f);
    EXPECT_EQ(r->positions[1].x, 1022.0f);
    EXPECT_EQ(r->positions[1].y, 766.0f);
    EXPECT_EQ(r->keySymbols, (std::vector<int>{SDLK_F2, SDLK_q}));

    key.key.keysym.sym = SDLK_F4;
    SDL_PushEvent(&key);
    EXPECT_FALSE(manager->OnFrameEvent(&frame));
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(manager->OnFrameEvent(&frame));
    key.key.keysym.sym = SDLK_F2;
    SDL_PushEvent(&key);
    EXPECT_TRUE(manager->OnFrameEvent(&frame));
    EXPECT_FALSE(r_debug_physics);
}

TEST_F(SceneManagerTest, RegistersItselfAndThePhysicsWorld)
{
    manager->RegisterScene(manager);
    EXPECT_EQ(manager->GetCollisionManager()->GetEventManager(), manager->GetOwnEventManager());
    EXPECT_EQ(manager->GetOwnEventManager()->GetHandlerCount(), 3u);
    EXPECT_EQ(manager->GetEntityFactory()->GetCount(), 2u);
    Entity* made = manager->GetEntityFactory()->Create("Recorder");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeName(), "Recorder");
    delete made;
    EXPECT_EQ(manager->GetTypeName(), "SceneManager");
    EXPECT_EQ(manager->GetTypeId(), manager->GetTypeId());
    EXPECT_NE(manager->GetTypeId(), 0);
}

}

// Ticks take their time from the installed clock, so tests of what moves with
// time can step it exactly; without one the manager goes back to SDL's.
TEST_F(SceneManagerTest, TicksFollowTheInstalledClock)
{
    // Far beyond SDL's own count, however long the suite has been running.
    uint32_t now = 3000000;
    manager->SetClock([&now] { return now; });
    ASSERT_TRUE(manager->Tick());
    EXPECT_EQ(manager->GetTime(), 3000.0f);
    EXPECT_EQ(manager->GetTimeStep(), 3000.0f);
    now = 3000250;
    ASSERT_TRUE(manager->Tick());
    EXPECT_EQ(manager->GetTime(), 3000.25f);
    EXPECT_EQ(manager->GetTimeStep(), 0.25f);
    ASSERT_TRUE(manager->Tick());
    EXPECT_EQ(manager->GetTimeStep(), 0.0f);

    manager->SetClock(nullptr);
    const uint32_t sdlBefore = SDL_GetTicks();
    ASSERT_TRUE(manager->Tick());
    const uint32_t sdlAfter = SDL_GetTicks();
    // Between SDL's readings, however long a loaded machine took.
    EXPECT_GE(manager->GetTime(), sdlBefore / 1000.0f);
    EXPECT_LE(manager->GetTime(), sdlAfter / 1000.0f);
}
