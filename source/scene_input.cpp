/*
 * Scene's input handling. Key-downs go to HandleKeyDown for mode cycling, the collision dump, the
 * path restart and free-fly keys. Key-ups and mouse motion act only in free-fly. Nothing is
 * handled while the Scene is disabled.
 */
#include "scene.h"

#include <iostream>
#include <string>

#include "core/EngineEvents.h"
#include "physics.h"

bool Scene::OnInputEvent(InputEvent* event)
{
    if (IsDisabled())
        return true;
    if (event->IsKeyDown()) {
        HandleKeyDown(event->GetKey());
    } else if (event->IsKeyUp()) {
        if (mCameraMode == CameraFreeFly)
            SetFlyKey(event->GetKey(), false);
    } else if (event->IsMouseMotion() && mCameraMode == CameraFreeFly) {
        // Scaled by the last frame's dt: 5 pixels × 0.02 × sensitivity 10 turns 1 degree. Moving
        // right or down lowers yaw or pitch.
        mCamera.pitch -= static_cast<float>(event->GetMotionY()) * mFrameTime * mMouseSensitivity;
        mCamera.yaw -= static_cast<float>(event->GetMotionX()) * mFrameTime * mMouseSensitivity;
    }
    return true;
}

void Scene::HandleKeyDown(int key)
{
    if (key == KeyCameraMode) {
        // F1 cycles follow (0) → free-fly (1) → fixed (2) → follow.
        mCameraMode = (mCameraMode + 1) % 3;
        std::cout << "Camera mode changed: " << mCameraMode << std::endl;
        if (mCameraMode == CameraFollow)
            mCamera.pitch = 60.0f;
        if (mCameraMode == CameraFreeFly) {
            mCamera.pitch = 0.0f;
            mCamera.yaw = 0.0f;
        }
    }
    if (key == KeyDump) {
        const std::string line(52, '=');
        std::cout << line << std::endl;
        if (mCollisionManager != nullptr)
            mCollisionManager->Dump();
        std::cout << line << std::endl;
    }
    // The path's elapsed time becomes zero from this frame's clock.
    if (key == KeyRestartPath)
        mCameraPath.startTime = mCameraPath.time;
    // This test follows the mode change, so a press that enters free-fly also reaches SetFlyKey,
    // which ignores keys other than arrows and page keys.
    if (mCameraMode == CameraFreeFly)
        SetFlyKey(key, true);
}

void Scene::SetFlyKey(int key, bool held)
{
    switch (key) {
    case KeyUp: mFlyKeys[FlyForward] = held; break;
    case KeyDown: mFlyKeys[FlyBack] = held; break;
    case KeyLeft: mFlyKeys[FlyLeft] = held; break;
    case KeyRight: mFlyKeys[FlyRight] = held; break;
    case KeyPageUp: mFlyKeys[FlyUp] = held; break;
    case KeyPageDown: mFlyKeys[FlyDown] = held; break;
    default: break;
    }
}
