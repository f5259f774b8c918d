#include "../gl/GLTestSupport.h"

#include "scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CollisionEvents.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "game/EnemyPoliceDude.h"
#include "game/Player.h"
#include "platform/ShaderContext.h"
#include "render/CgRuntime.h"
#include "resources/Sound.h"

#include <dirent.h>
#include <unistd.h>

namespace {

// The game as Application::Start builds it from the release configuration
// (the menu and the HUD), in a working folder of the test's own where the
// level's ABT is built. Time runs 33 ms a frame.
class ReloadGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        InitCg("arbvp1", "arbfp1");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        StartSound();
    }
    static void TearDownTestSuite() { CloseWindow(); }

    void SetUp() override
    {
        r_particle_rain_size = 500;
        ASSERT_NE(getcwd(mCwd, sizeof mCwd), nullptr);
        const std::string work = std::string(TARNHAL_TEST_TMP) + "/reload_" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "_" + std::to_string(getpid());
        ASSERT_EQ(std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "/data'").c_str()),
                  0);
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(work + "/data"));
        ASSERT_EQ(chdir(work.c_str()), 0);
        manager.reset(new SceneManager());
        manager->SetClock([this]() { return mMs += 33; });
        RegisterTypes(manager.get());
        CfoDocument configuration;
        ASSERT_TRUE(configuration.Load("conf_pc.cfo"));
        testing::internal::CaptureStdout();
        manager->ParseScene(configuration.FindChild("SceneManager"), manager.get());
        manager->RegisterScene(manager.get());
        manager->Post(new ResumeGameEvent(false));
        Frames(3);
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        if (manager) {
            manager->DestroyScene(0, manager.get());
            manager.reset();
        }
        EXPECT_EQ(chdir(mCwd), 0);
        r_particle_rain_size = 10000;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(manager.get(), window);
    }

    // Runs frames up to the clean-up of the one whose events ask for a scene
    // switch, and stops there; false when no switch was asked for.
    bool FramesToSwitch()
    {
        for (int i = 0; i < 5; ++i) {
            if (!manager->Tick())
                return false;
            manager->Post(
                new FrameEvent(manager->GetTimeStep(), manager->GetTime(), manager.get(), window));
            manager->RenderFrame();
            if (!manager->GetPendingSceneFile().empty())
                return true;
            manager->CleanUpObjects();
        }
        return false;
    }

    // Contacts between the level's player and an enemy, both ways, waiting
    // for the next update as the physics world's own do.
    void PostContacts()
    {
        auto* player = static_cast<Player*>(manager->FindEntity("main_player"));
        auto* enemy = static_cast<EnemyPoliceDude*>(manager->FindEntity("police_1"));
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
        for (int i = 0; i < 2; ++i) {
            Entity* receiver = i == 0 ? static_cast<Entity*>(player) : enemy;
            auto* contact = new GenericCollisionEvent();
            contact->self = i == 0 ? &player->GetBody() : &enemy->GetBody();
            contact->other = i == 0 ? &enemy->GetBody() : &player->GetBody();
            contact->normal = KVector2(1.0f, 0.0f);
            manager->GetOwnEventManager()->PostTo(contact, receiver);
        }
    }

    std::unique_ptr<SceneManager> manager;

private:
    uint32_t mMs = 0;
    char mCwd[4096];
};

struct Reload
{
    const char* name;
    // Posts what asks for the second load while the first level runs.
    std::function<void(SceneManager*)> ask;
};

const Reload Reloads[] = {
    {"the menu's Play again",
     [](SceneManager* manager) {
         manager->Post(new GUIEvent("exit_level_button", 1));
         manager->Post(new GUIEvent("play_button", 1));
     }},
    {"the file dialog",
     [](SceneManager* manager) {
         manager->Post(new GUIFileWindowEvent("file_open_scene", "map.cfo", "scenes/map.cfo"));
     }},
};

}

// Play, Start, then the level again while contacts of the old level's player
// and enemy wait for delivery: the old level goes without anything of it
// reaching freed objects (the sanitizers watch), the new one has the same
// physics objects as the first, and the HUD keeps its briefing window.
TEST_F(ReloadGL, LoadingTheLevelAgainLeavesNothingOfTheOldOne)
{
    for (const Reload& reload : Reloads) {
        SCOPED_TRACE(reload.name);
        ASSERT_NE(manager->FindEntity("intro_window"), nullptr);
        manager->Post(new GUIEvent("play_button", 1));
        ASSERT_TRUE(FramesToSwitch());
        manager->CleanUpObjects();
        Frames(3);
        ASSERT_NE(manager->FindEntity("game_scene"), nullptr);
        ASSERT_NE(manager->FindEntity("intro_window"), nullptr);
        manager->Post(new GUIEvent("exit_intro_button", 1));
        Frames(5);
        const std::size_t objects = manager->GetCollisionManager()->GetObjectCount();
        EXPECT_GT(objects, 10u);

        reload.ask(manager.get());
        ASSERT_TRUE(FramesToSwitch());
        PostContacts();
        EXPECT_GE(manager->GetOwnEventManager()->GetQueuedCount(), 2u);
        manager->CleanUpObjects();
        Frames(10);

        EXPECT_NE(manager->FindEntity("game_scene"), nullptr);
        EXPECT_NE(manager->FindEntity("main_player"), nullptr);
        EXPECT_NE(manager->FindEntity("intro_window"), nullptr);
        EXPECT_EQ(manager->GetCollisionManager()->GetObjectCount(), objects);
        // Back to the menu for the next route.
        manager->Post(new GUIEvent("exit_level_button", 1));
        Frames(3);
    }
}

namespace {

int OpenFileCount()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder) != nullptr)
            ++count;
        closedir(folder);
    }
    return count;
}

size_t EntityCount(const Entity* entity)
{
    size_t count = 1;
    for (const Entity* child : entity->GetChildren())
        count += EntityCount(child);
    return count;
}

} // namespace

// Files that are no level, opened through the dialog, are refused with one
// line and change nothing; the level opened again and again ends where one
// open left it: the same shader programs, resources, open files and entities.
TEST_F(ReloadGL, OnlyLevelsLoadAndReloadsLeaveNothingBehind)
{
    auto open = [this](const std::string& path) {
        manager->Post(new GUIFileWindowEvent("file_open_scene", path, path));
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(FramesToSwitch()) << path;
        manager->CleanUpObjects();
        Frames(3);
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        return out;
    };
    struct Counts
    {
        int programs, files;
        size_t resources, entities;
        bool operator==(const Counts& o) const
        {
            return programs == o.programs && files == o.files && resources == o.resources &&
                   entities == o.entities;
        }
    };
    auto counts = [this]() {
        return Counts{CgContext->GetProgramCount(), OpenFileCount(),
                      manager->GetResourceManager()->GetLoaded().size(),
                      EntityCount(manager.get())};
    };

    // A file that only requires the start scene would add its GUI layers
    // again; one that only requires the level is the level.
    std::ofstream("data/require_start.cfo") << "require=\"scenes/start.cfo\";\n";
    std::ofstream("data/require_map.cfo") << "require=\"scenes/map.cfo\";\n";

    open("scenes/map.cfo");
    Entity* level = manager->FindEntity("game_scene");
    ASSERT_NE(level, nullptr);
    const Counts once = counts();
    EXPECT_GT(once.programs, 0);

    const struct
    {
        const char* file;
        const char* line;
    } refused[] = {
        {"conf_pc.cfo", "Skipping scene 'conf_pc.cfo': it holds the game's settings\n"},
        {"scenes/start.cfo", "Skipping scene 'scenes/start.cfo': its 'GameGUILayer' is already "
                             "loaded\n"},
        {"models/arena/floor.vxs", "Skipping scene 'models/arena/floor.vxs': it "
                                   "holds no entity\n"},
        {"require_start.cfo", "Skipping scene 'require_start.cfo': its 'GameGUILayer' is "
                              "already loaded\n"},
    };
    for (const auto& r : refused) {
        const std::string out = open(r.file);
        EXPECT_NE(out.find(r.line), std::string::npos) << out;
        EXPECT_EQ(manager->FindEntity("game_scene"), level) << r.file;
        const Counts now = counts();
        EXPECT_TRUE(now == once) << r.file << ": programs " << now.programs << ", files "
                                 << now.files << ", resources " << now.resources << ", entities "
                                 << now.entities;
    }

    for (int load = 2; load <= 4; ++load) {
        open(load == 3 ? "require_map.cfo" : "scenes/map.cfo");
        ASSERT_NE(manager->FindEntity("game_scene"), nullptr);
        const Counts now = counts();
        EXPECT_TRUE(now == once) << "load " << load << ": programs " << now.programs << " (was "
                                 << once.programs << "), files " << now.files << " (was "
                                 << once.files << "), resources " << now.resources << " (was "
                                 << once.resources << "), entities " << now.entities << " (was "
                                 << once.entities << ")";
    }
}

// The editor's "Enter level" enters a level only when one is loaded: before
// any, and after the dialog's file was refused, the menu stays.
TEST_F(ReloadGL, EnterLevelWithoutALevelKeepsTheMenu)
{
    Entity* menu = manager->FindEntity("MainGUILayer");
    Entity* hud = manager->FindEntity("GameGUILayer");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(hud, nullptr);
    auto enter = [this]() {
        manager->Post(new GUIEvent("load_button", 1));
        Frames(3);
    };
    auto open = [this](const std::string& path) {
        manager->Post(new GUIFileWindowEvent("file_open_scene", path, path));
        EXPECT_TRUE(FramesToSwitch()) << path;
        manager->CleanUpObjects();
        Frames(3);
    };

    enter();
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_FALSE(hud->IsVisible());

    open("conf_pc.cfo");
    ASSERT_EQ(manager->FindEntity("game_scene"), nullptr);
    enter();
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_FALSE(hud->IsVisible());

    open("scenes/map.cfo");
    ASSERT_NE(manager->FindEntity("game_scene"), nullptr);
    enter();
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_TRUE(hud->IsVisible());
}

// The road's first step: from its start the player walks straight ahead onto
// the health pack, which is picked up (and so hides itself) within seconds.
TEST_F(ReloadGL, WalkingAheadFromTheStartPicksUpTheHealthPack)
{
    manager->Post(new GUIEvent("play_button", 1));
    ASSERT_TRUE(FramesToSwitch());
    manager->CleanUpObjects();
    Frames(3);
    manager->Post(new GUIEvent("exit_intro_button", 1));
    // The follow camera turns the player to the street before it walks.
    Frames(90);
    auto* player = static_cast<Player*>(manager->FindEntity("main_player"));
    Entity* health = manager->FindEntity("health_1");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(health, nullptr);
    ASSERT_FALSE(player->IsDisabled());
    ASSERT_TRUE(health->IsVisible());
    player->GetBody().forward = true;
    for (int frame = 0; frame < 180 && health->IsVisible(); ++frame)
        Frames(1);
    EXPECT_FALSE(health->IsVisible());
}
