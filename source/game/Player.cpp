/*
 * Drives the player's character. Register puts the body and a forward ray in the physics world and
 * subscribes to frame, input, collision, hurt and pickup events. Each frame updates stamina and
 * the HUD, aims the ray, computes the follow camera and applies it in follow mode, queues drawing
 * and the animation, and posts the minimap symbol. Input sets the movement flags and the held
 * attack; the forward ray's contacts strike characters, and contacts with rays owned by a Trigger
 * post actions to that Trigger. Health changes only through hurt and health-pickup events, and
 * reaching 0 calls Die, which through SetDisabled keeps the Player off for good.
 */
#include "game/Player.h"

#include <cmath>
#include <iostream>

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "game/Trigger.h"
#include "math/kquaternion.h"
#include "physics.h"
#include "scene.h"

namespace {

const char* const DiffuseTextureFile = "resources/textures/orlec_d.dds";
const char* const NormalTextureFile = "resources/textures/orlec_n.tga";
const char* const SimpleProgramFile = "resources/shaders/quat_skinned_geometry.cg";
const char* const AdvancedVertexFile = "resources/shaders/character_advanced.cg";
const char* const AdvancedFragmentFile = "resources/shaders/character_advanced_frag.cg";

float Clamp(float value, float low, float high)
{
    // A NaN value fails both comparisons and is returned unchanged.
    return value < low ? low : (value > high ? high : value);
}

}

Player::Player()
    : mAttackHeld(false), mLastStrikeTime(0.0f), mStrikeInterval(1.0f), mStaminaDrain(40.0f),
      mStaminaRegeneration(25.0f), mStamina(100.0f), mHealth(100.0f), mYaw(0.0f), mPitch(300.0f),
      mNow(0.0f), mFrameStep(0.0f)
{
    // The ray points along +x until the first frame aims it from the body.
    mForwardRay.SetDirection(1.0f, 0.0f);
}

Player::~Player()
{
    EventManager* events = GetEventManager();
    if (events == nullptr)
        return;
    // Queued actions that name this Player are dropped so that none reaches its Trigger after the
    // Player is gone.
    events->DiscardEventsIf([this](const BaseEvent* event) {
        return event->GetTypeName() == PlayerActionEvent::TypeName &&
               static_cast<const PlayerActionEvent*>(event)->actor == this;
    });
}

void Player::Register(EventManager* eventManager, SceneManager*, CollisionManager* collisionManager)
{
    mBody.InitBody();
    // Item and the collision code identify the player through this owner and its type.
    mBody.SetOwner(this);
    mForwardRay.SetOwner(this);
    mForwardRay.SetCollisionMode(1, 0.0f, 1.0f);
    if (collisionManager != nullptr) {
        collisionManager->AddObject(&mForwardRay);
        collisionManager->AddObject(&mBody);
    }
    if (eventManager != nullptr) {
        eventManager->AttachListener(this);
        eventManager->Subscribe(this, &Player::OnFrameEvent);
        eventManager->Subscribe(this, &Player::OnInputEvent);
        eventManager->Subscribe(this, &Player::OnCollisionEvent);
        eventManager->Subscribe(this, &Player::OnHurtEvent);
        eventManager->Subscribe(this, &Player::OnItemPickupEvent);
    }
    // Only the strike timer and the camera angles reset on each Register; stamina and health carry
    // over.
    mStrikeInterval = 1.0f;
    mLastStrikeTime = 0.0f;
    mYaw = 0.0f;
    mPitch = 300.0f;
}

void Player::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void Player::Destroy(int, ResourceManager*) {}

void Player::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (resourceManager != nullptr) {
        resourceManager->Get(mDiffuseTexture, DiffuseTextureFile);
        resourceManager->Get(mNormalTexture, NormalTextureFile);
        resourceManager->Get(mShader, SimpleProgramFile);
    }
    if (node != nullptr)
        mBody.Load(node->FindChild("PhysicsCharacter"));
    Entity::Load(node, resourceManager);
    LoadModel();
    if (r_advanced_shading && resourceManager != nullptr) {
        resourceManager->Get(mAdvancedVertexProgram, AdvancedVertexFile);
        // The fragment program loads with vertex mode off, and the mode is turned back on so later
        // loads are vertex programs again.
        CgProgram::SetVertexMode(false);
        resourceManager->Get(mAdvancedFragmentProgram, AdvancedFragmentFile);
        CgProgram::SetVertexMode(true);
    }
}

void Player::PreRender(RenderQueue*) {}

void Player::PostRender() {}

void Player::SetDisabled(bool disabled)
{
    // Death is for good: resuming the level must not bring the Player back.
    const bool off = disabled || mHealth <= 0.0f;
    // Releasing only on the change from enabled to disabled keeps a repeated disable from
    // restarting the idle animation.
    if (off && !IsDisabled())
        ReleaseActions();
    mBody.SetDisabled(off);
    Entity::SetDisabled(off);
}

void Player::ReleaseActions()
{
    // A key released while paused never reaches the Player; nothing may stick.
    mBody.forward = false;
    mBody.back = false;
    mBody.strafeLeft = false;
    mBody.strafeRight = false;
    mBody.SetRunning(false);
    mAttackHeld = false;
    Play(AnimationIdle, 0.5f, 20.0f, 0);
    // Channel 1 is where OnKeyDown plays the attack.
    StopChannel(1);
}

bool Player::OnInputEvent(InputEvent* event)
{
    if (IsDisabled())
        return true;
    if (event->IsKeyDown())
        OnKeyDown(event->GetKey());
    else if (event->IsKeyUp())
        OnKeyUp(event->GetKey());
    else if (event->IsMouseMotion())
        OnMouseMotion(event->GetMotionX(), event->GetMotionY());
    return true;
}

void Player::OnKeyDown(int key)
{
    // Each comparison on its own: one key bound to two actions does both.
    if (key == KeyPrintPosition)
        std::cout << "pos: " << Vector2ToString(mBody.GetPosition()) << std::endl;
    if (key == k_action_forward) {
        mBody.forward = true;
        Play(AnimationWalk, 0.5f, 70.0f, 0);
    }
    // Running needs forward already held and some stamina; pressing run first and forward later
    // leaves the Player walking.
    if (key == KeyRun && mBody.forward && mStamina > 0.0f) {
        mBody.SetRunning(true);
        Play(AnimationRun, 0.2f, 100.0f, 0);
    }
    if (key == k_action_back)
        mBody.back = true;
    if (key == k_action_stafe_left)
        mBody.strafeLeft = true;
    if (key == k_action_stafe_right)
        mBody.strafeRight = true;
    if (key == k_action_hit) {
        mAttackHeld = true;
        Play(AnimationAttack, 0.5f, 80.0f, 1);
        // The timer restarts on press: with a press at t 10, the first strike needs mNow past 11.
        mLastStrikeTime = mNow;
    }
}

void Player::OnKeyUp(int key)
{
    if (key == k_action_forward) {
        mBody.forward = false;
        Play(AnimationIdle, 0.5f, 20.0f, 0);
    }
    if (key == KeyRun && mBody.IsRunning()) {
        Play(AnimationWalk, 0.5f, 70.0f, 0);
        mBody.SetRunning(false);
    }
    if (key == k_action_back)
        mBody.back = false;
    if (key == k_action_stafe_left)
        mBody.strafeLeft = false;
    if (key == k_action_stafe_right)
        mBody.strafeRight = false;
    if (key == k_action_hit) {
        mAttackHeld = false;
        StopChannel(1);
    }
}

void Player::OnMouseMotion(int dx, int dy)
{
    // Scaled by the last frame step: dx 10 at a step of 0.02 turns yaw by -4 degrees.
    mYaw -= static_cast<float>(dx) * mFrameStep * 20.0f;
    mPitch += static_cast<float>(dy) * mFrameStep * 15.0f;
    mPitch = Clamp(mPitch, PitchMin, PitchMax);
    // A reset, not a wrap.
    if (mYaw > 360.0f || mYaw < -360.0f)
        mYaw = 0.0f;
}

void Player::UpdateStamina(float dt)
{
    // At 40 per second a full 100 stamina runs out in 2.5 seconds, and at 25 per second it refills
    // in 4 seconds.
    if (mBody.IsRunning() && mStamina > 0.0f) {
        mStamina -= mStaminaDrain * dt;
        if (mStamina <= 0.0f) {
            // Running out drops the Player back to a walk even with the run key still held.
            Play(AnimationWalk, 0.5f, 70.0f, 0);
            mBody.SetRunning(false);
        }
    } else if (mStamina < 100.0f) {
        mStamina += mStaminaRegeneration * dt;
    }
    // Caps overshoot: 99 plus 25 x 0.1 gives 101.5, which becomes 100.
    mStamina = Clamp(mStamina, 0.0f, 100.0f);
}

void Player::UpdateFollowCamera()
{
    const KVector2 at = mBody.GetPosition();
    // The camera looks at a point 75 units above the body.
    mCameraTarget = KVector3(at.x, at.y, 75.0f);
    KQuaternion yaw, pitch;
    yaw.FromAngleAxis(DegreesToRadians(mYaw), KVector3(0.0f, 0.0f, 1.0f));
    pitch.FromAngleAxis(DegreesToRadians(mPitch), KVector3(1.0f, 0.0f, 0.0f));
    // Pitch about x is applied first, then yaw about z, to the up vector; with both at 0 the eye
    // would sit 50 units straight above the target.
    mCameraEye = mCameraTarget + (yaw * pitch) * KVector3(0.0f, 0.0f, 1.0f) * 50.0f;
}

Scene* Player::FindScene() const
{
    // The scene is looked up by name on every call; null when it is missing or of another type.
    Entity* found = FindEntity("game_scene");
    if (found == nullptr || found->GetTypeId() != Scene::StaticTypeId())
        return nullptr;
    return static_cast<Scene*>(found);
}

bool Player::OnFrameEvent(FrameEvent* event)
{
    // Input handled between frames uses this time and step until the next frame.
    mNow = event->time;
    mFrameStep = event->dt;
    UpdateStamina(event->dt);
    Post(new HUDEvent(0, mStamina));
    Post(new HUDEvent(1, mHealth));
    const KVector2 facing = KVector2::FromAngle(DegreesToRadians(mBody.GetAngle()));
    const KVector2 at = mBody.GetPosition();
    mForwardRay.SetDirection(facing.x, facing.y);
    mForwardRay.SetPosition(at.x, at.y);
    UpdateFollowCamera();
    mPosition = at;
    Scene* scene = FindScene();
    // The camera is written only in follow mode; in other modes the body keeps its own facing.
    if (scene != nullptr && scene->GetCameraMode() == Scene::CameraFollow) {
        Frustum& camera = scene->GetCamera();
        camera.target = mCameraTarget;
        camera.eye = mCameraEye;
        camera.up = KVector3(0.0f, 0.0f, 1.0f);
        camera.fov = 70.0f;
        // Face away from the camera.
        mBody.SetFacingAngle(true, mYaw - 90.0f);
    }
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    UpdateAnimation();
    Post(new MiniMapObjectEvent(GetTypeId(), at, mBody.GetAngle(), 30.0f, 0));
    return true;
}

void Player::Strike(PhysicsObject* target)
{
    mLastStrikeTime = mNow;
    // Without an owner the damage would go to everyone.
    if (target->GetOwner() != nullptr)
        PostTo(new HurtEvent(-10.0f), target->GetOwner());
}

bool Player::OnCollisionEvent(GenericCollisionEvent* event)
{
    PhysicsObject* self = event->self;
    PhysicsObject* other = event->other;
    if (self == nullptr || other == nullptr || IsDisabled())
        return true;
    // A strike needs the forward ray to touch a character closer than 50 with attack held and more
    // than mStrikeInterval since the last strike or press.
    if (self == &mForwardRay && other->GetTypeId() == PhysicsCharacter::StaticTypeId() &&
        event->t < 50.0f && mAttackHeld && mLastStrikeTime + mStrikeInterval < mNow)
        Strike(other);
    Entity* owner = other->GetOwner();
    // There is no timer here: a Trigger gets an action for every contact event while its ray is
    // within 20, faced, and attack is held.
    if (other->GetTypeId() == PhysicsRayCast::StaticTypeId() && owner != nullptr &&
        owner->GetTypeId() == Trigger::StaticTypeId() &&
        mBody.IsFacing(other->GetPosition(), 120.0f) && event->t < 20.0f && mAttackHeld)
        PostTo(new PlayerActionEvent(0, this), owner);
    return true;
}

bool Player::OnHurtEvent(HurtEvent* event)
{
    bool died = false;
    // A dead Player takes no further change, and died is true only on the hit that crosses 0.
    if (mHealth > 0.0f) {
        mHealth += event->amount;
        died = mHealth <= 0.0f;
    }
    mHealth = Clamp(mHealth, 0.0f, 100.0f);
    // For example, health 8 hit by -10 gives -2, which is clamped to 0 and calls Die; a survivor
    // gets the message instead.
    if (died)
        Die();
    else if (mHealth > 0.0f)
        Post(new GameGUIMessageEvent("Dude, you are like hit", 0));
    return true;
}

bool Player::OnItemPickupEvent(ItemPickupEvent* event)
{
    // The dead are not healed, and a value that is no number changes nothing.
    if (event->itemType != 0 || !(mHealth > 0.0f) || !std::isfinite(event->value))
        return true;
    mHealth = Clamp(mHealth + event->value, 0.0f, 100.0f);
    // A negative value can bring health to 0, and then this path ends in death.
    if (mHealth <= 0.0f)
        Die();
    return true;
}

void Player::Die()
{
    // Health is set to 0 before SetDisabled so that its check keeps the Player off.
    mHealth = 0.0f;
    SetDisabled(true);
    Post(new GameGUIMessageEvent("Dude, no way! You're dead", 0));
}
