#ifndef TARNHAL_GAME_ITEM_H
#define TARNHAL_GAME_ITEM_H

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

// A pick-up of the level: a mesh on an immovable body. When the Player's
// character touches the body the item posts its pickup and its message, plays
// its sound, and is gone for good: disabled and hidden, also through a pause
// and resume of the level. While active it reports itself to the minimap.
class Item : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(Item)

    enum Type
    {
        Health = 0,
        Target = 1,
    };

    Item();
    ~Item() override;

    // The body joins the world only when its hull has points (otherwise the
    // item can never be picked up); then FrameEvent and GenericCollisionEvent.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // The fixed program, then "model", "texture", "pickup_message",
    // "pickup_sound", "type" ("HEALTH" or "TARGET"; other text keeps the
    // type), "value", "transf", the "PhysicsStaticGeometry" child, and the
    // base keys last. A "value" that is not a finite number is refused with
    // one line and the value stays. A null node reads only the base keys.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // The mesh at the body's position, fogged by fragment depth (the fog stays
    // on); with "r_debug_physics" the state for the debug view follows.
    void Render(RenderQueue* queue) override;
    void PostRender() override;
    // The body leaves (rejoins) the collision tests with the entity; a
    // picked-up item stays disabled.
    void SetDisabled(bool disabled) override;

    bool OnFrameEvent(FrameEvent* event);
    bool OnCollisionEvent(GenericCollisionEvent* event);

    int GetItemType() const { return mType; }
    float GetValue() const { return mValue; }
    bool IsPickedUp() const { return mPickedUp; }
    // Minimap symbol: 1 health, 2 target.
    int GetMiniMapKind() const;
    PhysicsStaticGeometry& GetBody() { return mBody; }
    Sound* GetPickupSound() const { return mPickupSound.Get(); }

private:
    void ReadValue(const CfoNode& node);

    ResourceHandle<TextureDDS> mTexture;
    ResourceHandle<Mesh> mModel;
    ResourceHandle<Sound> mPickupSound;
    PhysicsStaticGeometry mBody;
    ResourceHandle<CgProgram> mProgram;
    KMatrix4 mTransform;
    std::string mPickupMessage;
    int mType;
    float mValue;
    bool mPickedUp;
};

#endif
