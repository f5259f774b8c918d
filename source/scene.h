#ifndef TARNHAL_SCENE_H
#define TARNHAL_SCENE_H

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "game/ParticleRain.h"
#include "math/kvector2.h"
#include "math/kvector3.h"
#include "render/Animation.h"
#include "render/Frustum.h"
#include "render/Mesh.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"
#include "resources/Sound.h"

class CameraModeEvent;
class FrameEvent;
class InputEvent;
class ResumeGameEvent;

// The root entity of a level (named "game_scene" in its scene file): it draws
// the sky around the camera, loops the level's ambient sound, gives the
// physics world its size, owns the camera with its three modes, the keyframe
// camera path and the rain, pauses and resumes the level's subtree, and offers
// the physics debug view. It must have the lowest z-index of the level, since
// the sky is drawn without depth and everything after it lies in front.
//
// Angles in degrees, times in seconds, distances in world units (Z up).
class Scene : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(Scene)

    enum CameraMode
    {
        CameraFollow = 0, // the Player sets the camera
        CameraFreeFly = 1,
        CameraFixed = 2,
    };

    // Key symbols (SDL 1.2) with a meaning here.
    static const int KeyCameraMode = 282; // F1
    static const int KeyDump = 290;       // F9
    static const int KeyRestartPath = 92; // backslash
    static const int KeyUp = 273;
    static const int KeyDown = 274;
    static const int KeyRight = 275;
    static const int KeyLeft = 276;
    static const int KeyPageUp = 280;
    static const int KeyPageDown = 281;

    // The camera path every level plays.
    static constexpr const char* CameraPathFile = "animations/cam2.cfo";

    Scene();
    // Leaves the render queue without a dangling camera: a queue that still
    // points at this camera is set to none, and the rain leaves it.
    ~Scene() override;

    // Pitch 60, the world bounds from "max_size", the FrameEvent, InputEvent,
    // ResumeGameEvent and CameraModeEvent handlers in this order, the free-fly
    // keys released, and the ambient sound looped and started.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // "sky_texture", "sky_mesh", "ambient_sound", "max_size", the rain (only
    // with "r_particle_rain" on), the base keys, the camera path, then
    // "camera_pos", "camera_target", "camera_up" and "camera_fov". A missing
    // key keeps its value; a null node keeps every default (and fails the
    // debug build's assertion).
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Sets up the camera (and makes it the queue's), draws the sky, and with
    // "r_debug_physics" the physics objects, a grid and the axes. Leaves the
    // depth test on, texturing, blending, lighting and culling off.
    void Render(RenderQueue* queue) override;
    void PostRender() override;
    void SetDisabled(bool disabled) override;

    bool OnFrameEvent(FrameEvent* event);
    bool OnInputEvent(InputEvent* event);
    bool OnResumeGameEvent(ResumeGameEvent* event);
    bool OnCameraModeEvent(CameraModeEvent* event);

    int GetCameraMode() const { return mCameraMode; }
    void SetCameraMode(int mode) { mCameraMode = mode; }
    // The camera of every frame; the Player writes it in the follow mode.
    Frustum& GetCamera() { return mCamera; }
    const Animation& GetCameraPath() const { return mCameraPath; }
    ParticleRain& GetRain() { return mRain; }
    float GetSkyAngle() const { return mSkyAngle; }
    void SetSkyAngle(float angle) { mSkyAngle = angle; }
    KVector2 GetWorldSize() const { return mWorldSize; }
    KVector3 GetFixedEye() const { return mFixedEye; }
    KVector3 GetFixedTarget() const { return mFixedTarget; }
    float GetFixedFov() const { return mFixedFov; }

    // Free-fly keys held: forward, back, left, right, up, down.
    enum FlyKey
    {
        FlyForward = 0,
        FlyBack,
        FlyLeft,
        FlyRight,
        FlyUp,
        FlyDown,
        FlyKeyCount
    };
    bool IsFlyKeyHeld(int key) const { return mFlyKeys[key]; }

private:
    void MoveFreeFly();
    void HandleKeyDown(int key);
    void SetFlyKey(int key, bool held);
    void DisableTree(Entity* entity, bool disabled);
    void DrawSky();
    void DrawDebugView();

    ResourceHandle<Mesh> mSkyMesh;
    ResourceHandle<TextureDDS> mSkyTexture;
    float mSkyAngle;
    float mSkySpin;
    Animation mCameraPath;
    Frustum mCamera;
    KVector3 mFixedEye;
    KVector3 mFixedTarget;
    KVector3 mFixedUp;
    float mFixedFov;
    int mCameraMode;
    bool mFlyKeys[FlyKeyCount];
    float mFrameTime;
    float mFlySpeed;
    float mMouseSensitivity;
    CollisionManager* mCollisionManager;
    KVector2 mWorldSize;
    ResourceHandle<Sound> mAmbientSound;
    ParticleRain mRain;
    // The queue of the manager this Scene was registered with, or the one it
    // last drew in; left clean on destruction, so it must outlive the Scene.
    RenderQueue* mRenderQueue;
};

#endif
