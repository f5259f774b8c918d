#ifndef TARNHAL_GAME_TRIGGER_H
#define TARNHAL_GAME_TRIGGER_H

#include <string>

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "math/kmatrix4.h"
#include "physics_objects.h"
#include "render/CgProgram.h"
#include "render/Mesh.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"
#include "resources/Sound.h"

class FrameEvent;
class GenericCollisionEvent;
class PlayerActionEvent;

// A switch the player operates. Its ray finds the player in front of it (the
// Player decides whether that is an action); an action starts a switch-over
// with a sound, and when the switch-over has lasted its time the switch shows
// its new look, tells every door with a TriggerActivationEvent and may post a
// message. Actions during a switch-over are ignored. It starts closed and
// goes on switching while the level is paused.
//
// Times in seconds; positions in scene units on the ground plane.
class Trigger : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(Trigger)

    enum State
    {
        OpenState = 0,
        ClosedState = 1,
        SwitchingToOpen = 2,
        SwitchingToClosed = 3,
    };

    Trigger();
    // Activations it posted that are still queued are dropped: they would
    // hand the doors a dangling sender.
    ~Trigger() override;

    // The body only when it has a hull, then the ray (nearest hit only), then
    // FrameEvent, GenericCollisionEvent and PlayerActionEvent in this order.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // The fixed program; "open_model", "closed_model", "open_texture",
    // "closed_texture", "open_time", "close_time", "open_message",
    // "close_message", "switch_sound", "transf"; the "PhysicsRayCast" and
    // "PhysicsStaticGeometry" children; the base keys last. "close_time" is
    // the length of a switch-over to open, "open_time" of one to closed.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // The open look while open or switching to closed, the closed look
    // otherwise, at the ray's position; with "r_debug_physics" the state for
    // the wireframe debug view follows.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    bool OnFrameEvent(FrameEvent* event);
    bool OnCollisionEvent(GenericCollisionEvent* event);
    bool OnPlayerActionEvent(PlayerActionEvent* event);

    int GetState() const { return mState; }
    float GetOpenTime() const { return mOpenTime; }
    float GetCloseTime() const { return mCloseTime; }
    PhysicsRayCast& GetRay() { return mRay; }
    PhysicsStaticGeometry& GetBody() { return mBody; }
    Sound* GetSwitchSound() const { return mSwitchSound.Get(); }

private:
    void StartSwitch(int state);
    void FinishSwitch(int state, const std::string& message);

    ResourceHandle<TextureDDS> mOpenTexture;
    ResourceHandle<TextureDDS> mClosedTexture;
    ResourceHandle<Mesh> mOpenModel;
    ResourceHandle<Mesh> mClosedModel;
    ResourceHandle<Sound> mSwitchSound;
    PhysicsStaticGeometry mBody;
    ResourceHandle<CgProgram> mShader;
    KMatrix4 mTransform;
    PhysicsRayCast mRay;
    int mState;
    float mNow;
    float mSwitchStart;
    float mOpenTime;
    float mCloseTime;
    std::string mCloseMessage;
    std::string mOpenMessage;
};

#endif
