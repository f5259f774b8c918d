#ifndef TARNHAL_GAME_ENEMY_H
#define TARNHAL_GAME_ENEMY_H

#include <map>
#include <string>

#include "core/Entity.h"
#include "math/kaxisalignedbox.h"
#include "physics_objects.h"
#include "render/AnimationPlayer.h"
#include "render/CgProgram.h"
#include "render/SkinnedModel.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

class SkeletalAnimation;

// The common base of the enemy characters: a skinned model posed by its own
// animation player, animations filed by id (0 idle, 1 walk, 2 run, 3 attack),
// a character body and health. It draws itself with a blob shadow, culled
// against the scene camera, but has no behaviour: the concrete enemy
// subscribes the events, adds the body to the physics world, runs the AI and
// calls Update every frame. Not made by the factory; it answers the base
// entity's type name and id ("Entity", 0).
class Enemy : public Entity
{
public:
    Enemy();
    // Deletes every filed animation.
    ~Enemy() override;

    // Body set-up (hull extent 30, approach offset 5 and gain 10), channel 0
    // from the model's root bone, idle looped. Subscribes nothing and adds no
    // physics object.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // Reads the "Enemy" node: "PhysicsCharacter", "texture", the fixed
    // shadow texture, "shader", "mesh" and "ani_idle" to "ani_attack". The
    // common entity keys are left to the concrete enemy. A null node does
    // nothing; resources need a resource manager.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Culls against the queue's camera (none: always drawn), then draws the
    // model and its shadow. Leaves fog, blending, 2D texturing and face
    // culling enabled.
    void Render(RenderQueue* queue) override;
    void PostRender() override;
    // Sets the body's flag, then the entity's. An enemy without health stays
    // disabled: resuming the level does not bring it back.
    void SetDisabled(bool disabled) override;

    // Loads the animation file and files it under id, bound to the model's
    // bones. An id already filed keeps its first animation; the new one is
    // deleted.
    void AddAnimation(const std::string& fileName, int id);
    // The animation filed under id, or null; owned by the enemy.
    SkeletalAnimation* GetAnimation(int id) const;
    // Per frame (now in seconds): the culling box around the body and, only
    // if the last drawing found the enemy in view, the animation.
    void Update(float now);

    PhysicsCharacter& GetBody() { return mBody; }
    const PhysicsCharacter& GetBody() const { return mBody; }
    const KAxisAlignedBox& GetBounds() const { return mBounds; }
    bool IsInView() const { return mInView; }
    float GetHealth() const { return mHealth; }
    void SetHealth(float health) { mHealth = health; }
    const SkinnedModel& GetModel() const { return mModel; }
    AnimationPlayer& GetAnimationPlayer() { return mAnimationPlayer; }
    const AnimationPlayer& GetAnimationPlayer() const { return mAnimationPlayer; }

    // Shadow picture every enemy loads.
    static constexpr const char* ShadowTexture = "resources/textures/character_shadow.dds";

protected:
    // Plays the animation filed under id on channel 0; a missing one plays
    // nothing.
    void PlayLooped(int id, float blendTime, float speed);

    KAxisAlignedBox mBounds;
    bool mInView;
    PhysicsCharacter mBody;
    ResourceHandle<CgProgram> mShader;
    ResourceHandle<TextureDDS> mTexture;
    ResourceHandle<TextureDDS> mShadowTexture;
    SkinnedModel mModel;
    AnimationPlayer mAnimationPlayer;
    std::map<int, SkeletalAnimation*> mAnimations;
    float mHealth;

private:
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    void DrawModel();
    void DrawShadow();
};

#endif
