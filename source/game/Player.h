#ifndef TARNHAL_GAME_PLAYER_H
#define TARNHAL_GAME_PLAYER_H

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "math/kvector2.h"
#include "math/kvector3.h"
#include "physics_objects.h"
#include "render/AnimationPlayer.h"
#include "render/CgProgram.h"
#include "render/SkeletalAnimation.h"
#include "render/SkinnedModel.h"
#include "render/TextureDDS.h"
#include "render/TextureTGA.h"
#include "resources/ResourceHandle.h"

class FrameEvent;
class GenericCollisionEvent;
class HurtEvent;
class InputEvent;
class ItemPickupEvent;
class Scene;

// The character the user controls (entity name "main_player"): a skinned
// model with a whole-body and an upper-body animation layer, a character body
// steered by the bound keys, a forward ray that strikes enemies and operates
// switches, stamina for running, health, and a follow camera orbited by the
// mouse. Every frame it reports stamina, health and its minimap place, and in
// the Scene's follow mode it sets the Scene's camera and turns away from it.
//
// Disabled (paused or dead) it takes no input and neither strikes nor
// switches, but its frame still runs. At health 0 it stays disabled.
//
// Angles in degrees, times in seconds, distances in scene units (Z up).
class Player : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(Player)

    // What a channel of the animation player is doing.
    enum AnimationChoice
    {
        AnimationStopped = 0,
        AnimationIdle,
        AnimationWalk,
        AnimationRun,
        AnimationAttack,
    };

    // The bone where the upper-body layer starts.
    static constexpr const char* UpperBodyBone = "Mugurkauls_krutis";
    static constexpr const char* ModelFile = "resources/models/orlec.vxm";

    static const int KeyPrintPosition = 286; // F5
    static const int KeyRun = 304;           // left shift

    static constexpr float PitchMin = 231.0f;
    static constexpr float PitchMax = 333.0f;

    Player();
    // Actions it posted that are still queued are dropped: they would hand
    // the switch a dangling actor.
    ~Player() override;

    // The forward ray (nearest hit only), then the body, both owned by this
    // Player, join the world; FrameEvent, InputEvent, GenericCollisionEvent,
    // HurtEvent and ItemPickupEvent in this order; strike interval 1, yaw 0,
    // pitch 300.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // The fixed assets, the "PhysicsCharacter" child, the base keys, then
    // the model and its animations, idle on both layers with the upper one
    // stopped; the advanced programs only with "r_advanced_shading". Failed
    // loads leave empty assets and the Player carries on.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    void Render(RenderQueue* queue) override;
    void PostRender() override;
    // The body leaves (rejoins) the collision tests with the entity; the ray
    // stays. Disabling releases every held action; a dead Player stays
    // disabled.
    void SetDisabled(bool disabled) override;

    bool OnFrameEvent(FrameEvent* event);
    bool OnInputEvent(InputEvent* event);
    bool OnCollisionEvent(GenericCollisionEvent* event);
    // Damage while alive; health 0 or below kills.
    bool OnHurtEvent(HurtEvent* event);
    // A health item adds its value (clamped to [0, 100]) while alive; a pickup
    // that leaves no health kills as damage does. Values that are not finite
    // numbers are ignored.
    bool OnItemPickupEvent(ItemPickupEvent* event);

    PhysicsCharacter& GetBody() { return mBody; }
    PhysicsRayCast& GetForwardRay() { return mForwardRay; }
    float GetStamina() const { return mStamina; }
    void SetStamina(float stamina) { mStamina = stamina; }
    float GetHealth() const { return mHealth; }
    void SetHealth(float health) { mHealth = health; }
    float GetYaw() const { return mYaw; }
    float GetPitch() const { return mPitch; }
    bool IsAttackHeld() const { return mAttackHeld; }
    float GetLastStrikeTime() const { return mLastStrikeTime; }
    KVector3 GetCameraEye() const { return mCameraEye; }
    KVector3 GetCameraTarget() const { return mCameraTarget; }
    KVector2 GetPosition() const { return mPosition; }
    // What channel 0 (whole body) or 1 (upper body) plays now.
    AnimationChoice GetChannelChoice(int channel) const;
    const AnimationPlayer& GetAnimationPlayer() const { return mAnimationPlayer; }
    const SkinnedModel& GetModel() const { return mModel; }

private:
    // The animation player and the channels point at this Player's own
    // animations: a copy would play the original's.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Health 0, disabled for good, the death message posted.
    void Die();
    void LoadModel();
    void UpdateAnimation();
    const SkeletalAnimation* AnimationOf(AnimationChoice animation) const;
    void Play(AnimationChoice animation, float blendTime, float speed, unsigned int channel);
    void PlaceAndBindTexture() const;
    void RenderSimple();
    void RenderAdvanced(RenderQueue* queue);
    void StopChannel(unsigned int channel);
    void ReleaseActions();
    void OnKeyDown(int key);
    void OnKeyUp(int key);
    void OnMouseMotion(int dx, int dy);
    void UpdateStamina(float dt);
    void UpdateFollowCamera();
    Scene* FindScene() const;
    void Strike(PhysicsObject* target);

    ResourceHandle<CgProgram> mShader;
    PhysicsCharacter mBody;
    PhysicsRayCast mForwardRay;
    SkinnedModel mModel;
    SkeletalAnimation mIdle;
    SkeletalAnimation mWalk;
    SkeletalAnimation mRun;
    SkeletalAnimation mAttack;
    AnimationPlayer mAnimationPlayer;
    bool mAttackHeld;
    float mLastStrikeTime;
    float mStrikeInterval;
    float mStaminaDrain;
    float mStaminaRegeneration;
    float mStamina;
    float mHealth;
    KVector3 mCameraTarget;
    KVector3 mCameraEye;
    float mYaw;
    float mPitch;
    KVector2 mPosition;
    float mNow;
    float mFrameStep;
    ResourceHandle<CgProgram> mAdvancedVertexProgram;
    ResourceHandle<CgProgram> mAdvancedFragmentProgram;
    ResourceHandle<TextureDDS> mDiffuseTexture;
    ResourceHandle<TextureTGA> mNormalTexture;
};

#endif
