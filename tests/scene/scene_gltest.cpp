#include "../gl/GLTestSupport.h"

#include "scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "gl/Window.h"
#include "render/CgRuntime.h"
#include "world/WorldGeometry.h"

#include <unistd.h>

namespace {

using gltest::Picture;
using gltest::Rgb;

// One window for the program; each test has its own SceneManager with the
// game's types and the repository's data, and starts from a green picture.
class SceneGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        InitCg("arbvp1", "arbfp1");
    }
    static void TearDownTestSuite() { CloseWindow(); }

    void SetUp() override
    {
        r_particle_rain = false;
        r_debug_physics = false;
        manager.reset(new SceneManager());
        RegisterTypes(manager.get());
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        if (scene != nullptr) {
            manager->RemoveChild(scene);
            delete scene;
        }
        manager.reset();
        r_particle_rain = true;
        r_debug_physics = false;
    }

    Scene* Make(const std::string& keys)
    {
        CfoDocument document;
        EXPECT_TRUE(document.Parse("Scene={" + keys + "}"));
        scene = new Scene();
        manager->AddChild(scene);
        scene->SetParent(manager.get());
        scene->Load(document.FindChild("Scene"), manager->GetResourceManager());
        scene->Register(manager->GetOwnEventManager(), manager.get(),
                        manager->GetCollisionManager());
        FrameEvent frame(0.0f, 0.0f, manager.get(), nullptr);
        scene->OnFrameEvent(&frame);
        return scene;
    }

    static bool IsClear(const Rgb& c) { return c.r < 10 && c.g > 245 && c.b < 10; }

    // Loads "scenes/map.cfo" as the game does, building its ABT into a
    // working folder of this test's own, and runs three frames; returns what
    // was printed.
    std::string LoadLevel(const std::string& name)
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        StartSound();
        CfoDocument document;
        EXPECT_TRUE(document.Load("scenes/map.cfo"));
        const std::string work =
            std::string(TARNHAL_TEST_TMP) + "/" + name + "_" + std::to_string(getpid());
        EXPECT_EQ(std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "/data'").c_str()),
                  0);
        EXPECT_TRUE(VirtualFileSystem::AddToSearchPath(work + "/data"));
        char cwd[4096];
        EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(chdir(work.c_str()), 0);
        testing::internal::CaptureStdout();
        manager->ParseScene(&document, manager.get());
        const int back = chdir(cwd);
        manager->RegisterScene(manager.get());
        for (int i = 0; i < 3; ++i)
            RunFrame(manager.get(), nullptr);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(back, 0);
        return printed;
    }

    std::unique_ptr<SceneManager> manager;
    Scene* scene = nullptr;
};

}

// The sky surrounds the camera and leaves no depth behind: a red quad drawn
// after it beyond the sky's radius still shows whole.
TEST_F(SceneGL, SkySurroundsTheCameraAndStaysBehindWhatFollows)
{
    Make("sky_texture=resources/textures/sky.dds;sky_mesh=resources/meshes/sky.vxs;"
         "camera_pos=0,0,100;camera_target=0,1000,100;camera_fov=90;");
    scene->Render(manager->GetRenderQueue());
    EXPECT_EQ(manager->GetRenderQueue()->GetCamera(), &scene->GetCamera());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(-400.0f, 4000.0f, -300.0f);
    glVertex3f(400.0f, 4000.0f, -300.0f);
    glVertex3f(400.0f, 4000.0f, 500.0f);
    glVertex3f(-400.0f, 4000.0f, 500.0f);
    glEnd();

    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/scene_sky.ppm");
    const int w = ScreenWidth, h = ScreenHeight;
    for (int y = 5; y < h; y += h / 12)
        for (int x = 5; x < w; x += w / 16)
            EXPECT_FALSE(IsClear(picture.At(x, y))) << x << ", " << y;
    const Rgb centre = picture.At(w / 2, h / 2);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g + centre.b, 20);
    // Blue above the horizon, darker below.
    long top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
    for (int x = 0; x < w; x += 8) {
        const Rgb a = picture.At(x, h / 10), b = picture.At(x, h - h / 10);
        top[0] += a.r, top[2] += a.b, bottom[0] += b.r, bottom[2] += b.b;
    }
    EXPECT_GT(top[2], top[0] + 20 * (w / 8));
    EXPECT_GT(top[2], bottom[2]);
}

TEST_F(SceneGL, TheDebugViewDrawsTheGridAndAxes)
{
    r_debug_physics = true;
    Make("camera_pos=0,0,1000;camera_target=0,0,0;camera_up=0,1,0;camera_fov=90;");
    scene->Render(manager->GetRenderQueue());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    int grey = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const Rgb c = picture.At(x, y);
            grey += (c.r > 40 && c.r < 60 && c.g > 40 && c.g < 60 && c.b > 40 && c.b < 60) ? 1 : 0;
        }
    EXPECT_GT(grey, 2000);
    // Without the option the same view shows no grid.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r_debug_physics = false;
    scene->Render(manager->GetRenderQueue());
    const Picture plain(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(IsClear(plain.At(ScreenWidth / 2 + 3, ScreenHeight / 2 + 3)));
    EXPECT_TRUE(IsClear(plain.At(ScreenWidth / 4, ScreenHeight / 2)));
}

// The level's scene file as the game builds it: every resource it names
// loads, the tree holds the Scene, its props and its world geometry (built
// into the working folder's "data/" and read back from there, as the game
// does from bin/), and a frame shows the sky (with the rain in front of it)
// rather than the clear colour.
TEST_F(SceneGL, TheLevelSceneLoadsAndShowsItsSky)
{
    r_particle_rain = true;
    r_particle_rain_size = 2000;
    const std::string printed = LoadLevel("scene_level");
    EXPECT_EQ(printed.find("Could not load resource"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("not found"), std::string::npos) << printed;
    EXPECT_NE(printed.find("'Scene'"), std::string::npos) << printed;
    EXPECT_NE(printed.find("'StaticGeometry'"), std::string::npos) << printed;
    EXPECT_NE(printed.find("'WorldGeometry'"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("failed"), std::string::npos) << printed;

    Scene* level = static_cast<Scene*>(manager->FindEntity("game_scene"));
    ASSERT_NE(level, nullptr);
    // The town: nine wall pieces, 28 houses and five fence pieces; nine
    // props; the player's body and ray; the switch's body and ray; two doors;
    // three items; four patrolling enemies with a body and two rays each.
    EXPECT_EQ(manager->GetCollisionManager()->GetObjectCount(), 72u);
    EXPECT_NE(printed.find("'Player'"), std::string::npos) << printed;
    EXPECT_NE(printed.find("'EnemyPoliceDude'"), std::string::npos) << printed;
    auto* world = static_cast<WorldGeometry*>(manager->FindEntity("level_geometry"));
    ASSERT_NE(world, nullptr);
    EXPECT_GT(world->GetTree().GetNodes().size(), 1u);
    EXPECT_GT(world->GetTree().drawCalls, 0u);
    EXPECT_EQ(level->GetCameraPath().GetFrameCount(), 40);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/scene_level.ppm");
    for (int y = 5; y < ScreenHeight; y += ScreenHeight / 8)
        for (int x = 5; x < ScreenWidth; x += ScreenWidth / 8) {
            const Rgb c = picture.At(x, y);
            const bool grey = c.r >= 75 && c.r <= 78 && c.g == c.r && c.b == c.r;
            EXPECT_FALSE(grey) << x << ", " << y;
        }
    manager->DestroyScene(0, manager.get());
    r_particle_rain_size = 10000;
}

// Chunks the tree's culling keeps for the camera: those of nodes whose box and
// every ancestor's box are in view.
static std::size_t VisibleChunks(const ABTTree& tree, const Frustum& camera, int node)
{
    const ABTNode& n = tree.GetNodes()[node];
    if (!camera.IsVisible(n.box))
        return 0;
    std::size_t count = n.chunks.size();
    for (int child : n.children)
        count += VisibleChunks(tree, camera, child);
    return count;
}

// The town's world geometry as the level builds it: a tree of many leaves
// with the town's materials, culled so that a view of the town wall from
// close by draws fewer chunks than the view over the town.
TEST_F(SceneGL, TheTownsTreeIsCulledByTheView)
{
    LoadLevel("scene_town");
    auto* world = static_cast<WorldGeometry*>(manager->FindEntity("level_geometry"));
    ASSERT_NE(world, nullptr);
    const ABTTree& tree = world->GetTree();
    std::size_t leaves = 0, chunks = 0;
    for (const ABTNode& node : tree.GetNodes()) {
        leaves += node.children.empty() ? 1 : 0;
        chunks += node.chunks.size();
    }
    EXPECT_GE(leaves, 32u);
    EXPECT_GE(tree.GetMaterialNames().size(), 8u);
    Scene* level = static_cast<Scene*>(manager->FindEntity("game_scene"));
    ASSERT_NE(level, nullptr);
    const std::size_t overTown = VisibleChunks(tree, level->GetCamera(), tree.GetRoot());
    EXPECT_GT(overTown, 0u);

    // Free flight, standing in Main Street and facing the north wall.
    level->SetCameraMode(Scene::CameraFreeFly);
    Frustum& camera = level->GetCamera();
    camera.eye = KVector3(900.0f, 1060.0f, 100.0f);
    camera.pitch = 90.0f;
    camera.yaw = 0.0f;
    RunFrame(manager.get(), nullptr);
    const std::size_t atWall = VisibleChunks(tree, level->GetCamera(), tree.GetRoot());
    EXPECT_GT(atWall, 0u);
    EXPECT_LT(atWall, overTown) << "of " << chunks << " chunks in " << leaves << " leaves";
    std::printf("chunks: %zu at the wall, %zu over the town, %zu in all; %zu leaves\n", atWall,
                overTown, chunks, leaves);
    manager->DestroyScene(0, manager.get());
}
