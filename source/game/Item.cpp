/*
 * Loads a pick-up's mesh, texture, fixed program, message, sound, type and value from its node,
 * and puts its static body in the collision world only when the hull has points. Each frame an
 * active item posts its minimap symbol, and every item queues itself for drawing. The first
 * contact from a character body owned by a Player posts the pickup and then the optional message,
 * and plays the sound. It also sets mPickedUp, which SetDisabled reads, so the item stays off even
 * when the level later re-enables its entities.
 */
#include "game/Item.h"

#include <cmath>
#include <iostream>

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "game/LevelAssets.h"
#include "game/LevelDrawing.h"
#include "game/Player.h"
#include "physics.h"

Item::Item() : mTransform(KMatrix4::IDENTITY), mType(Health), mValue(0.0f), mPickedUp(false) {}

Item::~Item() = default;

void Item::Register(EventManager* eventManager, SceneManager*, CollisionManager* collisionManager)
{
    // Without a collision manager or hull points the body never joins, so no GenericCollisionEvent
    // can ever name this item.
    if (!mBody.GetBody().hull.empty() && collisionManager != nullptr) {
        mBody.InitBody();
        mBody.SetOwner(this);
        collisionManager->AddObject(&mBody);
    }
    // The body may already be in the world at this point; only the subscriptions need an event
    // manager.
    if (eventManager == nullptr)
        return;
    eventManager->AttachListener(this);
    eventManager->Subscribe(this, &Item::OnFrameEvent);
    eventManager->Subscribe(this, &Item::OnCollisionEvent);
}

void Item::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void Item::Destroy(int, ResourceManager*) {}

void Item::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (node != nullptr) {
        LoadLitMeshAssets(*node, resourceManager, mProgram, {{"model", &mModel}},
                          {{"texture", &mTexture}});
        node->ReadString("pickup_message", &mPickupMessage);
        LoadNamedAsset(*node, "pickup_sound", resourceManager, mPickupSound);
        std::string text;
        // The comparison is exact and case-sensitive: "health" matches neither branch and leaves
        // the type as it was (Health from the constructor).
        if (node->ReadString("type", &text)) {
            if (text == "HEALTH")
                mType = Health;
            else if (text == "TARGET")
                mType = Target;
        }
        ReadValue(*node);
        node->ReadMatrix4("transf", &mTransform);
        mBody.Load(node->FindChild("PhysicsStaticGeometry"));
    }
    Entity::Load(node, resourceManager);
}

void Item::ReadValue(const CfoNode& node)
{
    float value = 0.0f;
    // A missing "value" key leaves mValue as it was, 0 for a fresh item.
    if (!node.ReadFloat("value", &value))
        return;
    // Not a number (or not finite) would leave a player's health undecided.
    if (!std::isfinite(value)) {
        // The raw text is read only for the message; mValue keeps its earlier value.
        std::string text;
        node.ReadString("value", &text);
        std::cout << "Item: value '" << text << "' is not a finite number, keeping " << mValue
                  << std::endl;
        return;
    }
    mValue = value;
}

void Item::PreRender(RenderQueue*) {}

void Item::Render(RenderQueue*)
{
    // Only the body's x and y place the mesh, at z 0.
    const KVector2 at = mBody.GetPosition();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glPushMatrix();
    glTranslatef(at.x, at.y, 0.0f);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    EnableLevelFog(GL_FRAGMENT_DEPTH);
    BindLitMeshProgram(mProgram.Get());
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    mTexture.Get()->Bind();
    mModel.Get()->Render();
    EndLitMeshProgram();
    glPopMatrix();
    // The debug state is entered here and left for the physics debug drawing that follows.
    if (r_debug_physics)
        EnterPhysicsDebugState(GL_FILL);
}

void Item::PostRender() {}

void Item::SetDisabled(bool disabled)
{
    // Resuming the level must not bring a picked-up item back.
    const bool off = disabled || mPickedUp;
    // The body and the entity always get the same flag, so a disabled item is also out of the
    // collision tests.
    mBody.SetDisabled(off);
    Entity::SetDisabled(off);
}

int Item::GetMiniMapKind() const
{
    if (mType == Health)
        return 1;
    if (mType == Target)
        return 2;
    // mType is an int, so a value other than Health or Target gets symbol 0.
    return 0;
}

bool Item::OnFrameEvent(FrameEvent* event)
{
    if (!IsDisabled())
        Post(new MiniMapObjectEvent(GetTypeId(), mBody.GetPosition(), mBody.GetBody().angle, 30.0f,
                                    GetMiniMapKind()));
    // Queued even when disabled; hiding a picked-up item is left to SetVisible(false).
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

bool Item::OnCollisionEvent(GenericCollisionEvent* event)
{
    // A contact that lasts several ticks is still one pickup.
    if (mPickedUp || event->self == nullptr || event->other == nullptr)
        return true;
    // Only character bodies count: the Player's forward ray is also owned by the Player but is a
    // ray, so it cannot pick items up.
    if (event->other->GetTypeId() != PhysicsCharacter::StaticTypeId())
        return true;
    Entity* owner = event->other->GetOwner();
    if (owner == nullptr || owner->GetTypeId() != Player::StaticTypeId())
        return true;
    Post(new ItemPickupEvent(mType, mValue));
    if (!mPickupMessage.empty())
        Post(new GameGUIMessageEvent(mPickupMessage, 0));
    // This is set before SetDisabled so that the call sees mPickedUp and keeps the item off for
    // good.
    mPickedUp = true;
    SetDisabled(true);
    SetVisible(false);
    if (mPickupSound.IsValid())
        mPickupSound.Get()->Play();
    return true;
}
