/*
 * Scene's lifecycle and per-frame logic. Load fills the sky, ambient sound, world size, rain and
 * fixed-camera settings from the scene node. Register then hooks the Scene to the managers and
 * events and starts the ambient loop. Load must come first: Register passes on the world size and
 * plays the sound that Load fetched. Each FrameEvent advances the sky, rain and path clock, writes
 * the camera for the current mode, and queues the Scene and rain for drawing.
 */
#include "scene.h"

#include "base/Assert.h"
#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/RenderQueue.h"
#include "core/SceneManager.h"
#include "physics.h"

// By default the camera is fixed at the origin, looking 200 units along +Y with Z up and a
// 90-degree view, and the sky turns 1 degree per second.
Scene::Scene()
    : mSkyAngle(0.0f), mSkySpin(1.0f), mFixedEye(0.0f, 0.0f, 0.0f),
      mFixedTarget(0.0f, 200.0f, 0.0f), mFixedUp(0.0f, 0.0f, 1.0f), mFixedFov(90.0f),
      mCameraMode(CameraFixed), mFlyKeys{}, mFrameTime(0.0f), mFlySpeed(100.0f),
      mMouseSensitivity(10.0f), mCollisionManager(nullptr), mWorldSize(0.0f, 0.0f),
      mRenderQueue(nullptr)
{}

Scene::~Scene()
{
    // The queue's camera is cleared only while it is still this Scene's, so one set by another
    // owner is left alone.
    if (mRenderQueue != nullptr) {
        if (mRenderQueue->GetCamera() == &mCamera)
            mRenderQueue->SetCamera(nullptr);
        mRenderQueue->Remove(&mRain);
    }
}

void Scene::Register(EventManager* eventManager, SceneManager* sceneManager,
                     CollisionManager* collisionManager)
{
    if (sceneManager != nullptr)
        mRenderQueue = sceneManager->GetRenderQueue();
    mCamera.pitch = 60.0f;
    mCollisionManager = collisionManager;
    // Before Load this passes the (0, 0) default.
    if (collisionManager != nullptr)
        collisionManager->SetWorldBounds(mWorldSize.x, mWorldSize.y);
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &Scene::OnFrameEvent);
        eventManager->Subscribe(this, &Scene::OnInputEvent);
        eventManager->Subscribe(this, &Scene::OnResumeGameEvent);
        eventManager->Subscribe(this, &Scene::OnCameraModeEvent);
    }
    // No free-fly movement carries over from before registration.
    for (bool& held : mFlyKeys)
        held = false;
    Sound* ambient = mAmbientSound.Get();
    ambient->SetLoop(true);
    ambient->Play();
}

void Scene::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void Scene::Destroy(int, ResourceManager*) {}

void Scene::Load(CfoNode* node, ResourceManager* resourceManager)
{
    K_ASSERT(node);
    // Release builds skip the assertion and return here, keeping every default.
    if (node == nullptr)
        return;
    std::string name;
    if (resourceManager != nullptr) {
        // Each resource is fetched only when its key is present. A failed Get leaves that handle
        // empty.
        if (node->ReadString("sky_texture", &name))
            resourceManager->Get(mSkyTexture, name);
        if (node->ReadString("sky_mesh", &name))
            resourceManager->Get(mSkyMesh, name);
        if (node->ReadString("ambient_sound", &name))
            resourceManager->Get(mAmbientSound, name);
    }
    node->ReadVector2("max_size", &mWorldSize);
    if (r_particle_rain)
        mRain.Load(node, resourceManager);
    Entity::Load(node, resourceManager);
    // The path's clock runs, but no camera mode reads it: a missing file is
    // reported by the loader and otherwise ignored.
    mCameraPath.Load(CameraPathFile);
    // Set after Load, so these override whatever the path file holds.
    mCameraPath.speed = 5.0f;
    mCameraPath.looped = true;
    node->ReadVector3("camera_pos", &mFixedEye);
    node->ReadVector3("camera_target", &mFixedTarget);
    node->ReadVector3("camera_up", &mFixedUp);
    node->ReadFloat("camera_fov", &mFixedFov);
}

void Scene::PreRender(RenderQueue*) {}

void Scene::PostRender() {}

void Scene::SetDisabled(bool disabled)
{
    Entity::SetDisabled(disabled);
}

bool Scene::OnFrameEvent(FrameEvent* event)
{
    if (r_particle_rain)
        mRain.Update(event->time);
    // The path clock takes absolute time. KeyRestartPath restarts the path by copying this value
    // into startTime.
    mCameraPath.time = event->time;
    // At spin 1 a turn takes 360 seconds. On passing 360 the angle resets to 0, dropping the
    // overshoot: 360.01 becomes 0.
    mSkyAngle += event->dt * mSkySpin;
    if (mSkyAngle > 360.0f)
        mSkyAngle = 0.0f;
    // MoveFreeFly and mouse look in OnInputEvent both scale by this latest dt.
    mFrameTime = event->dt;

    // Follow mode writes nothing here, leaving the camera to the Player. Free-fly moves only while
    // the Scene is enabled.
    if (mCameraMode == CameraFreeFly) {
        if (!IsDisabled()) {
            mCamera.fov = 90.0f;
            MoveFreeFly();
            mCamera.UpdateFreeLook();
        }
    } else if (mCameraMode == CameraFixed) {
        mCamera.eye = mFixedEye;
        mCamera.target = mFixedTarget;
        mCamera.up = mFixedUp;
        mCamera.fov = mFixedFov;
    }

    if (event->sceneManager != nullptr) {
        // The Scene is queued before the rain every frame.
        event->sceneManager->AddToRenderQueue(this);
        if (r_particle_rain)
            event->sceneManager->AddToRenderQueue(&mRain);
    }
    return true;
}

void Scene::MoveFreeFly()
{
    // With dt 0.02 and speed 100, each held key moves the eye 2 units per frame. Forward runs
    // along the orientation's -Z, and opposite keys cancel.
    const float step = mFrameTime * mFlySpeed;
    const KVector3 x = mCamera.orientation.XAxis();
    const KVector3 y = mCamera.orientation.YAxis();
    const KVector3 z = mCamera.orientation.ZAxis();
    if (mFlyKeys[FlyForward])
        mCamera.eye += z * -step;
    if (mFlyKeys[FlyBack])
        mCamera.eye += z * step;
    if (mFlyKeys[FlyLeft])
        mCamera.eye += x * -step;
    if (mFlyKeys[FlyRight])
        mCamera.eye += x * step;
    if (mFlyKeys[FlyUp])
        mCamera.eye += y * step;
    if (mFlyKeys[FlyDown])
        mCamera.eye += y * -step;
}

bool Scene::OnResumeGameEvent(ResumeGameEvent* event)
{
    // Pausing disables the Scene too, which stops its input handling and free-fly movement.
    DisableTree(this, !event->resume);
    return true;
}

void Scene::DisableTree(Entity* entity, bool disabled)
{
    entity->SetDisabled(disabled);
    for (Entity* child : entity->GetChildren())
        DisableTree(child, disabled);
}

bool Scene::OnCameraModeEvent(CameraModeEvent* event)
{
    // Event numbers differ from CameraMode values: 0 selects free-fly (1), 1 fixed (2), 2 follow
    // (0). Other values keep the mode. Unlike F1, this resets neither pitch nor yaw.
    switch (event->mode) {
    case 0: mCameraMode = CameraFreeFly; break;
    case 1: mCameraMode = CameraFixed; break;
    case 2: mCameraMode = CameraFollow; break;
    default: break;
    }
    return true;
}
