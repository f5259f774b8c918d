/*
 * Renders an EnemyPoliceDude in a real GL window and checks pixels read back from the back buffer.
 * The suite opens one window, mounts the data, starts Cg with the arbvp1/arbfp1 profiles and loads
 * a default font. Each test gets a fresh SceneManager and a 60° camera 400 units above the origin,
 * looking down. Make parses an enemy with a two-waypoint walk path, textured skinned mesh, idle
 * animation and character body at a chosen place, keeps the load output and updates it once. Draw
 * pushes it through the render queue, with or without a culling camera. The last test loads a
 * whole scene instead and runs frames to see patrols move.
 */
#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "game/EnemyPoliceDude.h"
#include "render/AnimationChannel.h"
#include "render/CgRuntime.h"
#include "render/FontResource.h"
#include "render/Frustum.h"
#include "resources/Sound.h"
#include "world/WorldGeometry.h"

namespace {

using gltest::Picture;
using gltest::Rgb;

// The generated enemy seen from above: a camera 400 units over (0, 0).
class EnemyGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        ASSERT_TRUE(InitCg("arbvp1", "arbfp1"));
        ResourceHandle<FontResource>::DefaultResource.Load("system/tahoma2.glf");
    }

    void SetUp() override
    {
        r_debug_physics = false;
        manager.reset(new SceneManager());
        RegisterTypes(manager.get());
        // The eye sits one unit off the vertical. Looking straight down along the up vector (0, 0,
        // 1) would make the look-at basis degenerate.
        camera.eye = KVector3(0.0f, -1.0f, 400.0f);
        camera.target = KVector3(0.0f, 0.0f, 0.0f);
        camera.up = KVector3(0.0f, 0.0f, 1.0f);
        camera.fov = 60.0f;
    }
    void TearDown() override
    {
        enemy.reset();
        manager.reset();
        r_debug_physics = false;
    }

    void Make(float x, float y)
    {
        CfoDocument document;
        // The position is spliced in with std::to_string, so x and y arrive as fixed-point text
        // such as 3000.000000.
        ASSERT_TRUE(
            document.Parse("EnemyPoliceDude={name=police;walk_path={{{1}0,0}{{0}60,60}}Enemy={"
                           "texture=resources/textures/police_d.dds;"
                           "shader=resources/shaders/quat_skinned_geometry.cg;"
                           "mesh=resources/models/police.vxm;ani_idle=animations/orlec_idle.cfo;"
                           "PhysicsCharacter={pos=" +
                           std::to_string(x) + "," + std::to_string(y) + ";radius=12;}}}"));
        enemy.reset(new EnemyPoliceDude());
        testing::internal::CaptureStdout();
        enemy->Load(document.FindChild("EnemyPoliceDude"), manager->GetResourceManager());
        // Kept in output so tests can search the load messages for failures.
        output = testing::internal::GetCapturedStdout();
        // No event or collision manager is given; the tests drive the enemy with direct Update
        // calls only.
        enemy->Register(nullptr, manager.get(), nullptr);
        enemy->Update(0.0f);
    }

    // Clears, sets up the camera and draws the enemy through the queue.
    Picture Draw(Frustum* queueCamera)
    {
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Blending and fog are turned off before drawing, so the thresholds measure the enemy's
        // own pixels. The enemy is expected to leave both on again.
        glDisable(GL_BLEND);
        glDisable(GL_FOG);
        camera.Apply();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera.Update();
        // With a null camera the queue draws the enemy without a view test, as the WithoutACamera
        // case checks.
        manager->GetRenderQueue()->SetCamera(queueCamera);
        manager->GetRenderQueue()->Add(enemy.get());
        manager->GetRenderQueue()->Flush();
        // Read from the back buffer before any swap, so the picture is exactly what this Draw
        // produced.
        return Picture(GL_BACK, ScreenWidth, ScreenHeight);
    }

    // Counts the pixels for which the predicate holds, over the whole picture.
    static int Count(const Picture& p, bool (*test)(const Rgb&))
    {
        int n = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                n += test(p.At(x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<SceneManager> manager;
    std::unique_ptr<EnemyPoliceDude> enemy;
    Frustum camera;
    std::string output;
};

bool Lit(const Rgb& c)
{
    // A channel sum above 40 (out of 765) counts as lit, so near-black noise does not.
    return c.r + c.g + c.b > 40;
}

bool Blue(const Rgb& c)
{
    // Strong blue with little red or green, the colour of the debug cone lines.
    return c.b > 200 && c.r < 40 && c.g < 40;
}

}

TEST_F(EnemyGL, InViewItIsDrawnWithItsTextureAndShadowAtItsPlace)
{
    Make(0.0f, 0.0f);
    // Any "Could not load" message in the load output fails the test and prints the whole output.
    EXPECT_EQ(output.find("Could not load"), std::string::npos) << output;
    const Picture picture = Draw(&camera);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/enemy_in_view.ppm");
    EXPECT_TRUE(enemy->IsInView());
    // Textured pixels around the screen centre, nothing in the corners.
    const gltest::Box box = gltest::BrightBox(picture, 20, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
    ASSERT_FALSE(box.empty);
    const int cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    // The tolerance is an eighth of the screen: on a 640-pixel-wide window, 320 ± 80.
    EXPECT_NEAR(cx, ScreenWidth / 2, ScreenWidth / 8);
    EXPECT_NEAR(cy, ScreenHeight / 2, ScreenHeight / 8);
    EXPECT_FALSE(Lit(picture.At(5, 5)));
    EXPECT_GT(Count(picture, Lit), 200);
    // Coloured, not flat grey: the skin texture is on.
    int coloured = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const Rgb c = picture.At(x, y);
            // A pixel counts as coloured when red or green differs from blue by more than 30. Grey
            // pixels have equal channels and never pass.
            coloured += std::abs(c.r - c.b) > 30 || std::abs(c.g - c.b) > 30 ? 1 : 0;
        }
    EXPECT_GT(coloured, 20);
    // Fog, blending and 2D texturing are left enabled.
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(EnemyGL, TheShadowDarkensALitFloorUnderTheEnemy)
{
    Make(0.0f, 0.0f);
    // A white floor first, then the enemy: the half-transparent disc darkens
    // the floor around the feet.
    glViewport(0, 0, ScreenWidth, ScreenHeight);
    // White clear: where the shadow disc darkens the floor, the pixels are greys strictly between
    // 100 and 200 with all channels equal.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_FOG);
    camera.Apply();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.Update();
    manager->GetRenderQueue()->SetCamera(&camera);
    manager->GetRenderQueue()->Add(enemy.get());
    manager->GetRenderQueue()->Flush();
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/enemy_shadow.ppm");
    int darkened = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.At(x, y);
            darkened += c.r > 100 && c.r < 200 && c.r == c.g && c.g == c.b ? 1 : 0;
        }
    EXPECT_GT(darkened, 50);
}

TEST_F(EnemyGL, OutsideTheFrustumNothingIsDrawnAndThePoseStays)
{
    // At x 3000 the enemy lies far outside a 60° view from 400 units up, so it is culled.
    Make(3000.0f, 0.0f);
    enemy->GetAnimationPlayer();
    const Picture picture = Draw(&camera);
    EXPECT_FALSE(enemy->IsInView());
    EXPECT_EQ(Count(picture, Lit), 0);
    // An enemy culled at its last draw is expected not to advance its animation on Update.
    enemy->Update(3.0f);
    EXPECT_FLOAT_EQ(enemy->GetAnimationPlayer().GetTime(), 0.0f);
}

TEST_F(EnemyGL, WithoutACameraItIsAlwaysDrawn)
{
    Make(0.0f, 0.0f);
    const Picture picture = Draw(nullptr);
    EXPECT_TRUE(enemy->IsInView());
    EXPECT_GT(Count(picture, Lit), 200);
    // Drawn without a camera, the same 3 s update does advance the animation time.
    enemy->Update(3.0f);
    EXPECT_GT(enemy->GetAnimationPlayer().GetTime(), 0.0f);
}

TEST_F(EnemyGL, TheDebugViewShowsThePathAndTheBlueConeLines)
{
    Make(0.0f, 0.0f);
    const Picture plain = Draw(&camera);
    // Before the debug view no pixel passes the blue test, so blue pixels afterwards come only
    // from the cone lines.
    EXPECT_EQ(Count(plain, Blue), 0);
    r_debug_physics = true;
    const Picture debug = Draw(&camera);
    debug.Save(std::string(TARNHAL_TEST_TMP) + "/enemy_debug.ppm");
    EXPECT_GT(Count(debug, Blue), 20);
    // The grey link toward waypoint (60, 60): up and right of the enemy.
    int grey = 0;
    for (int y = 0; y < ScreenHeight / 2; ++y)
        for (int x = ScreenWidth / 2; x < ScreenWidth; ++x) {
            const Rgb c = debug.At(x, y);
            // A pixel counts as grey link when its channels are equal and between 80 and 130.
            grey += c.r > 80 && c.r < 130 && c.r == c.g && c.g == c.b ? 1 : 0;
        }
    EXPECT_GT(grey, 10);
}

TEST_F(EnemyGL, TheEnemyTestLevelLoadsAndItsPatrolsMove)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The items' pickup sounds load only with sound running.
    StartSound();
    // The static counter keeps rising across calls, so each clock read returns a time 33 ms later
    // than the last.
    manager->SetClock([]() {
        static uint32_t ms = 0;
        return ms += 33;
    });
    CfoDocument document;
    ASSERT_TRUE(document.Load("scenes/enemy_test.cfo"));
    // The arena's ABT file is built into the working folder's "data/" and
    // read back from there, as the game does from bin/.
    const std::string work =
        std::string(TARNHAL_TEST_TMP) + "/enemy_arena_" + std::to_string(getpid());
    // A fresh work folder with an empty data subfolder; rm -rf clears anything left by an earlier
    // run with the same id.
    ASSERT_EQ(std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "/data'").c_str()), 0);
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(work + "/data"));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The working folder is changed only while the scene is parsed, so the relative "data/" path
    // resolves inside the work folder.
    ASSERT_EQ(chdir(work.c_str()), 0);
    testing::internal::CaptureStdout();
    manager->ParseScene(&document, manager.get());
    // The result is checked only after GetCapturedStdout. Asserting earlier could return with
    // stdout still captured.
    const int back = chdir(cwd);
    manager->RegisterScene(manager.get());
    // Three frames run under the same capture, so errors printed by the first frames are also
    // checked.
    for (int i = 0; i < 3; ++i)
        RunFrame(manager.get(), nullptr);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(back, 0);
    EXPECT_EQ(printed.find("Could not load resource"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("not found"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("failed"), std::string::npos) << printed;
    // The visible floor and walls.
    Entity* found = manager->FindEntity("arena_geometry");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->GetTypeName(), "WorldGeometry");
    // The cast is done only after the type name check above.
    auto* arena = static_cast<WorldGeometry*>(found);
    // More than one tree node and at least one draw call: the arena geometry was built and also
    // drawn.
    EXPECT_GT(arena->GetTree().GetNodes().size(), 1u);
    EXPECT_GT(arena->GetTree().drawCalls, 0u);
    EnemyPoliceDude* loop = static_cast<EnemyPoliceDude*>(manager->FindEntity("police_loop"));
    EnemyPoliceDude* graph = static_cast<EnemyPoliceDude*>(manager->FindEntity("police_graph"));
    EnemyPoliceDude* guard = static_cast<EnemyPoliceDude*>(manager->FindEntity("police_guard"));
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(guard, nullptr);
    for (const char* name : {"health_near", "health_far", "target_corner"}) {
        Entity* item = manager->FindEntity(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->GetTypeName(), "Item") << name;
    }
    // Per the scene, police_loop walks a four-waypoint path and police_guard has none.
    EXPECT_EQ(loop->GetPatrolPath().Count(), 4);
    EXPECT_TRUE(guard->GetPatrolPath().IsEmpty());
    const KVector2 loopStart = loop->GetBody().GetPosition();
    const KVector2 graphStart = graph->GetBody().GetPosition();
    const KVector2 guardStart = guard->GetBody().GetPosition();
    testing::internal::CaptureStdout();
    // 360 frames with their output discarded; the loop and graph patrols must each move more than
    // 50 units.
    for (int i = 0; i < 30 * 12; ++i)
        RunFrame(manager.get(), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_GT((loop->GetBody().GetPosition() - loopStart).Length(), 50.0f);
    EXPECT_GT((graph->GetBody().GetPosition() - graphStart).Length(), 50.0f);
    // The guard without a path stays where it stands, in every direction.
    EXPECT_LT((guard->GetBody().GetPosition() - guardStart).Length(), 1.0f);
    // The guard must remain within one unit of x 500.
    EXPECT_NEAR(guard->GetBody().GetPosition().x, 500.0f, 1.0f);
    // The scene is destroyed before TearDown resets the manager.
    manager->DestroyScene(0, manager.get());
}
