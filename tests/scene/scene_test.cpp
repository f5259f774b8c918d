/*
 * Unit tests for Scene that run without a window or GL. The SceneTest fixture sets the global
 * render settings, writes a camera path into a scratch folder mounted in the virtual file system,
 * and makes a fresh SceneManager. Make then parses CFO text, loads the Scene and registers it
 * under that manager. Frame, Press and Release call the Scene's handlers directly instead of going
 * through the event queue. TearDown detaches and destroys the Scene and puts the globals back to
 * the values the rest of the suite expects.
 */
#include "scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <physfs.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"

using scene_test::Key;
using scene_test::Motion;

namespace {

// A Scene loaded from CFO text and registered with a real SceneManager and
// its physics world, over a scratch folder holding the camera path.
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These globals must be set before Make, because the rain tests show that Scene::Load
        // reads the rain settings when it loads.
        r_particle_rain = false;
        r_particle_rain_size = 100;
        r_debug_physics = false;
        // The pid in the folder name keeps test processes that run at the same time out of each
        // other's folders.
        folder = std::string(TARNHAL_TEST_TMP) + "/scene_entity" + std::to_string(getpid());
        // An existing folder is reused as it is. The path file below is written again each time,
        // so earlier contents don't matter.
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/animations").c_str(), 0755);
        // The load test expects the Scene to read 40 frames from this path.
        std::ofstream(folder + "/animations/cam2.cfo") << "cam={pos={{0,0,0,0}{40,1,1,1}}}";
        // The mount happens before any Scene loads, so Load can find the path file through the
        // virtual file system.
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));
        manager.reset(new SceneManager());
    }

    void TearDown() override
    {
        // The Scene is detached from the manager before it is destroyed and deleted, so the
        // manager never keeps a freed child. Tests that delete the Scene themselves set it to
        // nullptr, which skips this block.
        if (scene != nullptr) {
            manager->RemoveChild(scene);
            manager->DestroyTree(0, scene, 0);
            delete scene;
        }
        manager.reset();
        // Undoes the mount made in SetUp.
        PHYSFS_unmount(folder.c_str());
        r_particle_rain = true;
        // These are the values the other Scene test files assume outside their own fixtures.
        r_particle_rain_size = 10000;
        r_debug_physics = false;
    }

    // Builds the Scene from the text of its node's keys and registers it.
    Scene* Make(const std::string& keys = "name=game_scene;")
    {
        CfoDocument document;
        // The keys are wrapped in a "Scene" node. Without an argument the Scene gets only the name
        // game_scene.
        EXPECT_TRUE(document.Parse("Scene={" + keys + "}"));
        scene = new Scene();
        scene->SetParent(manager.get());
        manager->AddChild(scene);
        // Load's stdout is captured so tests can require that loading printed nothing.
        testing::internal::CaptureStdout();
        scene->Load(document.FindChild("Scene"), manager->GetResourceManager());
        loadOutput = testing::internal::GetCapturedStdout();
        // The count is taken between Load and Register, so the difference afterwards is exactly
        // the handlers that Register adds. The load test expects four.
        handlersBefore = manager->GetOwnEventManager()->GetHandlerCount();
        scene->Register(manager->GetOwnEventManager(), manager.get(),
                        manager->GetCollisionManager());
        return scene;
    }

    // One frame's handler at time `time` after `dt` seconds.
    void Frame(float dt, float time = 1.0f)
    {
        // The frame carries no window and is handed straight to OnFrameEvent, so no queue delay
        // applies.
        FrameEvent event(dt, time, manager.get(), nullptr);
        scene->OnFrameEvent(&event);
    }

    // Returns what the key press printed, such as the mode-change line or the F9 dump.
    std::string Press(int key)
    {
        InputEvent event = Key(key, true);
        testing::internal::CaptureStdout();
        scene->OnInputEvent(&event);
        return testing::internal::GetCapturedStdout();
    }

    void Release(int key)
    {
        InputEvent event = Key(key, false);
        scene->OnInputEvent(&event);
    }

    std::string folder;
    std::unique_ptr<SceneManager> manager;
    Scene* scene = nullptr;
    std::string loadOutput;
    size_t handlersBefore = 0;
};

void ExpectVector(const KVector3& got, const KVector3& want, const char* what)
{
    // Each axis is allowed an error of 1e-3 to absorb float rounding from the camera maths.
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

}

TEST_F(SceneTest, LoadReadsItsKeysAndTheCameraPath)
{
    Make("name=game_scene;z_index=-5;max_size=4000,3000;camera_pos=1,2,3;"
         "camera_target=4,5,6;camera_up=0,1,0;camera_fov=70;");
    EXPECT_EQ(scene->GetName(), "game_scene");
    EXPECT_FLOAT_EQ(scene->GetZIndex(), -5.0f);
    EXPECT_FLOAT_EQ(scene->GetWorldSize().x, 4000.0f);
    ExpectVector(scene->GetFixedEye(), KVector3(1, 2, 3), "eye");
    EXPECT_FLOAT_EQ(scene->GetFixedFov(), 70.0f);
    EXPECT_EQ(scene->GetCameraPath().GetFrameCount(), 40);
    EXPECT_FLOAT_EQ(scene->GetCameraPath().speed, 5.0f);
    EXPECT_TRUE(scene->GetCameraPath().looped);
    EXPECT_EQ(loadOutput, "");
    // Registration: the world size, pitch 60, four handlers, fixed camera.
    EXPECT_FLOAT_EQ(manager->GetCollisionManager()->GetTree().GetRoot()->size.x, 4000.0f);
    EXPECT_FLOAT_EQ(manager->GetCollisionManager()->GetTree().GetRoot()->size.y, 3000.0f);
    // Registration sets pitch 60 even in fixed mode. Later tests use this value as their starting
    // point.
    EXPECT_FLOAT_EQ(scene->GetCamera().pitch, 60.0f);
    EXPECT_EQ(manager->GetOwnEventManager()->GetHandlerCount(), handlersBefore + 4);
    EXPECT_EQ(scene->GetCameraMode(), Scene::CameraFixed);
}

TEST_F(SceneTest, TheFixedViewIsCopiedEveryFrameEvenWhileDisabled)
{
    Make("camera_pos=10,20,30;camera_target=0,0,0;camera_fov=45;");
    // The Scene is disabled and its eye is moved away, so the check below shows that the frame
    // writes the fixed eye back anyway.
    scene->SetDisabled(true);
    scene->GetCamera().eye = KVector3(-1, -1, -1);
    Frame(0.1f);
    ExpectVector(scene->GetCamera().eye, KVector3(10, 20, 30), "eye");
    ExpectVector(scene->GetCamera().target, KVector3(0, 0, 0), "target");
    // No camera_up is given, so the default up of (0,0,1) applies.
    ExpectVector(scene->GetCamera().up, KVector3(0, 0, 1), "default up");
    EXPECT_FLOAT_EQ(scene->GetCamera().fov, 45.0f);
    // Disabled, F1 neither changes the mode nor prints.
    EXPECT_EQ(Press(Scene::KeyCameraMode), "");
    EXPECT_EQ(scene->GetCameraMode(), Scene::CameraFixed);
    // The Scene is queued either way.
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 1u);
}

TEST_F(SceneTest, ThreeF1PressesCycleFollowFreeFlyFixed)
{
    Make();
    scene->GetCamera().yaw = 33.0f;
    // F1 cycles fixed → follow (prints 0) → free fly (prints 1) → fixed (prints 2). Follow keeps
    // pitch 60 and yaw 33, while free fly resets both to 0.
    EXPECT_EQ(Press(Scene::KeyCameraMode), "Camera mode changed: 0\n");
    EXPECT_EQ(scene->GetCameraMode(), Scene::CameraFollow);
    EXPECT_FLOAT_EQ(scene->GetCamera().pitch, 60.0f);
    EXPECT_FLOAT_EQ(scene->GetCamera().yaw, 33.0f);
    EXPECT_EQ(Press(Scene::KeyCameraMode), "Camera mode changed: 1\n");
    EXPECT_EQ(scene->GetCameraMode(), Scene::CameraFreeFly);
    EXPECT_FLOAT_EQ(scene->GetCamera().pitch, 0.0f);
    EXPECT_FLOAT_EQ(scene->GetCamera().yaw, 0.0f);
    EXPECT_EQ(Press(Scene::KeyCameraMode), "Camera mode changed: 2\n");
    EXPECT_EQ(scene->GetCameraMode(), Scene::CameraFixed);
}

TEST_F(SceneTest, CameraModeEventsMapToModes)
{
    Make();
    const struct
    {
        int event;
        int before;
        int after;
    } cases[] = {
        {0, Scene::CameraFixed, Scene::CameraFreeFly},
        {1, Scene::CameraFollow, Scene::CameraFixed},
        {2, Scene::CameraFixed, Scene::CameraFollow},
        {3, Scene::CameraFollow, Scene::CameraFollow},
        {-1, Scene::CameraFreeFly, Scene::CameraFreeFly},
    };
    for (const auto& c : cases) {
        // Each case sets its own starting mode, so the cases don't depend on their order.
        scene->SetCameraMode(c.before);
        CameraModeEvent event(c.event);
        EXPECT_TRUE(scene->OnCameraModeEvent(&event));
        EXPECT_EQ(scene->GetCameraMode(), c.after) << c.event;
    }
    // Free fly by event keeps the pitch of registration.
    EXPECT_FLOAT_EQ(scene->GetCamera().pitch, 60.0f);
}

TEST_F(SceneTest, TheSkyTurnsAndStartsAgainPast360)
{
    Make();
    const struct
    {
        float before;
        float dt;
        float after;
    } cases[] = {{0.0f, 0.5f, 0.5f},
                 {359.0f, 0.5f, 359.5f},
                 {360.0f, 0.5f, 0.0f},
                 {359.5f, 0.5f, 360.0f},
                 {10.0f, 0.0f, 10.0f}};
    for (const auto& c : cases) {
        scene->SetSkyAngle(c.before);
        Frame(c.dt);
        EXPECT_FLOAT_EQ(scene->GetSkyAngle(), c.after) << c.before << " + " << c.dt;
    }
}

TEST_F(SceneTest, FreeFlyKeysMoveTheEyeAlongTheCameraAxes)
{
    Make();
    Press(Scene::KeyCameraMode);
    Press(Scene::KeyCameraMode);
    ASSERT_EQ(scene->GetCameraMode(), Scene::CameraFreeFly);
    // This zero-length frame builds the orientation before any move is measured. With pitch 0 and
    // yaw 0 the axes are the world axes.
    Frame(0.0f); // orientation from pitch 0 and yaw 0: the identity
    const struct
    {
        int key;
        // At 100 units per second, 0.1 s gives a move of 10. The 'w' key is not a fly key and
        // moves nothing.
        KVector3 move; // after 0.1 s at 100 units a second
    } cases[] = {
        {Scene::KeyUp, KVector3(0, 0, -10)},
        {Scene::KeyDown, KVector3(0, 0, 10)},
        {Scene::KeyLeft, KVector3(-10, 0, 0)},
        {Scene::KeyRight, KVector3(10, 0, 0)},
        {Scene::KeyPageUp, KVector3(0, 10, 0)},
        {Scene::KeyPageDown, KVector3(0, -10, 0)},
        {'w', KVector3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        scene->SetDisabled(false);
        const KVector3 before = scene->GetCamera().eye;
        Press(c.key);
        Frame(0.1f);
        // The eye moves while the key is held. After release the next frame must move it by zero.
        ExpectVector(scene->GetCamera().eye - before, c.move, "held");
        Release(c.key);
        const KVector3 after = scene->GetCamera().eye;
        Frame(0.1f);
        ExpectVector(scene->GetCamera().eye - after, KVector3(0, 0, 0), "released");
        EXPECT_FLOAT_EQ(scene->GetCamera().fov, 90.0f);
    }
    // Two keys add their moves; a disabled Scene does not fly.
    Press(Scene::KeyLeft);
    Press(Scene::KeyPageUp);
    KVector3 before = scene->GetCamera().eye;
    Frame(0.1f);
    ExpectVector(scene->GetCamera().eye - before, KVector3(-10, 10, 0), "two keys");
    // A disabled Scene ignores held keys, even though the flags are still set.
    scene->SetDisabled(true);
    before = scene->GetCamera().eye;
    Frame(0.1f);
    ExpectVector(scene->GetCamera().eye - before, KVector3(0, 0, 0), "disabled");
}

TEST_F(SceneTest, FlyKeysAreKeptAcrossModes)
{
    Make();
    // Fly flags are set only in free fly. Releases in other modes are ignored as well, so a key
    // let go outside free fly keeps moving the eye once free fly returns.
    Press(Scene::KeyUp); // fixed: no flag
    EXPECT_FALSE(scene->IsFlyKeyHeld(Scene::FlyForward));
    Press(Scene::KeyCameraMode);
    Press(Scene::KeyCameraMode);
    Press(Scene::KeyUp);
    EXPECT_TRUE(scene->IsFlyKeyHeld(Scene::FlyForward));
    Press(Scene::KeyCameraMode); // fixed
    Release(Scene::KeyUp);       // not in free fly: stays held
    EXPECT_TRUE(scene->IsFlyKeyHeld(Scene::FlyForward));
    Press(Scene::KeyCameraMode);
    Press(Scene::KeyCameraMode); // free fly again
    Frame(0.0f);
    const KVector3 before = scene->GetCamera().eye;
    Frame(0.1f);
    ExpectVector(scene->GetCamera().eye - before, KVector3(0, 0, -10), "moves again");
}

TEST_F(SceneTest, MouseLookInFreeFlyWithSignedMotion)
{
    Make();
    // The motion is relative (10, -5). It is ignored in fixed mode. In free fly, where pitch and
    // yaw were reset to 0, it gives pitch 0-(-5)=5 and yaw 0-10=-10.
    InputEvent motion = Motion(10, -5);
    Frame(0.1f);
    scene->OnInputEvent(&motion); // fixed: nothing
    EXPECT_FLOAT_EQ(scene->GetCamera().pitch, 60.0f);
    Press(Scene::KeyCameraMode);
    Press(Scene::KeyCameraMode);
    scene->OnInputEvent(&motion);
    EXPECT_FLOAT_EQ(scene->GetCamera().pitch, 5.0f);
    EXPECT_FLOAT_EQ(scene->GetCamera().yaw, -10.0f);
}

TEST_F(SceneTest, F9DumpsThePhysicsHandlersBetweenRulers)
{
    Make();
    const std::string printed = Press(Scene::KeyDump);
    // The dump starts and ends with a line of 52 '=' characters, each followed by a newline.
    const std::string ruler(52, '=');
    ASSERT_GT(printed.size(), 2 * ruler.size());
    EXPECT_EQ(printed.substr(0, ruler.size() + 1), ruler + "\n");
    EXPECT_EQ(printed.substr(printed.size() - ruler.size() - 1), ruler + "\n");
    EXPECT_NE(printed.find("----------map\n"), std::string::npos);
    EXPECT_NE(printed.find("PhysicsStaticGeometry"), std::string::npos);
}

TEST_F(SceneTest, BackslashRestartsTheCameraPath)
{
    Make();
    // The frame at time 7.5 records the current time. Backslash then restarts the path from that
    // time.
    Frame(0.1f, 7.5f);
    Press(Scene::KeyRestartPath);
    EXPECT_FLOAT_EQ(scene->GetCameraPath().startTime, 7.5f);
    EXPECT_FLOAT_EQ(scene->GetCameraPath().time, 7.5f);
}

TEST_F(SceneTest, ResumeWalksTheSubtreeDepthFirst)
{
    Make();
    std::vector<std::string> log;
    // These log entities live on the stack, so they are removed from the Scene at the end, before
    // TearDown destroys its tree.
    scene_test::DisableLog a("a", &log), a1("a1", &log), a2("a2", &log), b("b", &log),
        a1x("a1x", &log);
    scene->AddChild(&a);
    scene->AddChild(&b);
    a.AddChild(&a1);
    a.AddChild(&a2);
    a1.AddChild(&a1x);
    // A ResumeGameEvent with false pauses the game. It disables the Scene and each descendant in
    // pre-order, following the order the children were added.
    ResumeGameEvent pause(false);
    scene->OnResumeGameEvent(&pause);
    EXPECT_TRUE(scene->IsDisabled());
    EXPECT_EQ(log, (std::vector<std::string>{"a 1", "a1 1", "a1x 1", "a2 1", "b 1"}));
    log.clear();
    ResumeGameEvent resume(true);
    scene->OnResumeGameEvent(&resume);
    EXPECT_FALSE(scene->IsDisabled());
    EXPECT_EQ(log, (std::vector<std::string>{"a 0", "a1 0", "a1x 0", "a2 0", "b 0"}));
    for (Entity* child : std::vector<Entity*>{&a, &b})
        scene->RemoveChild(child);
}

TEST_F(SceneTest, EventsArriveThroughTheEventManager)
{
    Make();
    EventManager* events = manager->GetOwnEventManager();
    // These events go through the Scene's event manager instead of direct calls. Two updates run
    // before the result is checked.
    events->Post(new CameraModeEvent(0));
    events->Post(new ResumeGameEvent(false));
    events->Update(1.0f);
    events->Update(1.1f);
    EXPECT_EQ(scene->GetCameraMode(), Scene::CameraFreeFly);
    EXPECT_TRUE(scene->IsDisabled());
}

TEST_F(SceneTest, RainOffAtLoadIsNeverLoadedUpdatedOrQueued)
{
    // Rain that is off at load gets no particles, z-index 0 and no step. Only the Scene enters the
    // render queue.
    r_particle_rain = false;
    Make();
    EXPECT_TRUE(scene->GetRain().GetParticles().empty());
    EXPECT_FLOAT_EQ(scene->GetRain().GetZIndex(), 0.0f);
    Frame(0.5f, 3.0f);
    EXPECT_FLOAT_EQ(scene->GetRain().GetLastStep(), 0.0f);
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 1u);
}

TEST_F(SceneTest, RainOnIsLoadedStepsAndQueued)
{
    r_particle_rain = true;
    // With rain on, 25 particles are made with z-index 50. The step records the frame's time
    // (3.0), not its dt (0.5), and the rain is queued alongside the Scene.
    r_particle_rain_size = 25;
    Make();
    EXPECT_EQ(scene->GetRain().GetParticles().size(), 25u);
    EXPECT_FLOAT_EQ(scene->GetRain().GetZIndex(), 50.0f);
    Frame(0.5f, 3.0f);
    EXPECT_FLOAT_EQ(scene->GetRain().GetLastStep(), 3.0f);
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 2u);
}

TEST_F(SceneTest, DeletingTheSceneClearsTheQueueCameraPointingAtIt)
{
    Make();
    RenderQueue* queue = manager->GetRenderQueue();
    // Deleting the Scene clears the queue's camera only when that camera is the Scene's own.
    queue->SetCamera(&scene->GetCamera());
    manager->RemoveChild(scene);
    delete scene;
    scene = nullptr;
    EXPECT_EQ(queue->GetCamera(), nullptr);
    // Another camera stays.
    Frustum other;
    Make();
    queue->SetCamera(&other);
    manager->RemoveChild(scene);
    delete scene;
    scene = nullptr;
    EXPECT_EQ(queue->GetCamera(), &other);
}

TEST_F(SceneTest, ANullNodeKeepsEveryDefault)
{
    // This Scene is a stack object outside the manager's tree. Loading it from a null node leaves
    // every default, such as target (0,200,0) and fov 90.
    Scene defaults;
    defaults.Load(nullptr, manager->GetResourceManager());
    EXPECT_EQ(defaults.GetName(), "");
    ExpectVector(defaults.GetFixedTarget(), KVector3(0, 200, 0), "target");
    EXPECT_FLOAT_EQ(defaults.GetFixedFov(), 90.0f);
    EXPECT_EQ(defaults.GetCameraMode(), Scene::CameraFixed);
}

TEST_F(SceneTest, TheApplicationRegistersSceneAndStaticGeometryButNotTheRain)
{
    RegisterTypes(manager.get());
    for (const char* name : {"Scene", "StaticGeometry"}) {
        Entity* made = manager->GetEntityFactory()->Create(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetTypeName(), name);
        delete made;
    }
    // The factory returns nullptr for ParticleRain, so rain can't be created from a scene file.
    EXPECT_EQ(manager->GetEntityFactory()->Create("ParticleRain"), nullptr);
}
