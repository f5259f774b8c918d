#ifndef TARNHAL_GAME_DOORS_H
#define TARNHAL_GAME_DOORS_H

#include <string>

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "math/kmatrix4.h"
#include "math/kvector2.h"
#include "physics_objects.h"
#include "render/CgProgram.h"
#include "render/Mesh.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"
#include "resources/Sound.h"

class FrameEvent;
class GenericCollisionEvent;
class InputEvent;
class TriggerActivationEvent;

// A door: a mesh carried by a static character body that the door drives
// itself, either sliding to a point ("slider") or turning to face a direction
// (rotating). The key "t" and the activations of the Trigger named in
// "activator_name" toggle a door at rest; a moving door ignores both. It plays
// its sound when a move starts and may post a message when it arrives.
// Pausing the level does not stop it.
//
// Positions in scene units on the ground plane, angles in degrees.
class Doors : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(Doors)

    enum Kind
    {
        Slider = 0,
        Rotating = 1,
    };
    enum State
    {
        OpenState = 0,
        ClosedState = 1,
        OpeningState = 2,
        ClosingState = 3,
    };

    static const int ToggleKey = 116; // "t"

    Doors();
    ~Doors() override;

    // Static body with this door as owner, then FrameEvent, InputEvent,
    // GenericCollisionEvent and TriggerActivationEvent in this order.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // The fixed program, "model", "texture", "activator_name", "open_message",
    // "close_message", "open_pos", "closed_pos", "move_sound", "type",
    // "transf", the "PhysicsCharacter" child; then "init_state" 1 starts
    // opening, anything else closing; the base keys last. A node without
    // "type" makes a rotating door. A null node reads only the base keys.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // The mesh at the body's position and angle, fogged and lit; with
    // "r_debug_physics" the state for the wireframe debug view follows.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // Start a move toward the open (closed) place and play the move sound.
    void Open();
    void Close();
    // A slider within 10 units of its place; a rotating door facing its
    // direction within 10 degrees either side.
    bool IsOpenReached() const;
    bool IsClosedReached() const;

    bool OnFrameEvent(FrameEvent* event);
    bool OnInputEvent(InputEvent* event);
    bool OnCollisionEvent(GenericCollisionEvent* event);
    // An activation without a trigger is ignored.
    bool OnTriggerActivationEvent(TriggerActivationEvent* event);

    int GetKind() const { return mKind; }
    int GetState() const { return mState; }
    PhysicsCharacter& GetBody() { return mBody; }
    const std::string& GetActivatorName() const { return mActivatorName; }
    KVector2 GetOpenPosition() const { return mOpenPosition; }
    KVector2 GetClosedPosition() const { return mClosedPosition; }
    Sound* GetMoveSound() const { return mMoveSound.Get(); }

private:
    void StartMove(const KVector2& place, int state);
    bool IsReached(const KVector2& place) const;
    void Toggle();
    void Arrive(int state, const std::string& message);

    ResourceHandle<TextureDDS> mTexture;
    ResourceHandle<Mesh> mModel;
    ResourceHandle<Sound> mMoveSound;
    PhysicsCharacter mBody;
    ResourceHandle<CgProgram> mShader;
    KMatrix4 mTransform;
    int mKind;
    int mState;
    KVector2 mOpenPosition;
    KVector2 mClosedPosition;
    std::string mActivatorName;
    std::string mCloseMessage;
    std::string mOpenMessage;
};

#endif
