#ifndef TARNHAL_GAME_ENEMYPOLICEDUDE_H
#define TARNHAL_GAME_ENEMYPOLICEDUDE_H

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "game/Enemy.h"
#include "game/WalkPath.h"
#include "math/kvector2.h"
#include "physics_objects.h"

class FrameEvent;
class GenericCollisionEvent;
class HurtEvent;

// The game's enemy. It patrols its "walk_path", waiting a while at each
// waypoint; sees the player along two rays within its view cone and 300
// units; chases the last place it saw the player, laying a breadcrumb trail;
// searches around when it loses the player, walks the trail back and patrols
// again; strikes the player (-5) every 2 seconds at close range; and dies at
// zero health. It reports itself on the minimap every frame while alive.
//
// Times are seconds of the FrameEvent clock; distances scene units; angles
// degrees. The player is the entity named "main_player", if it is a Player.
class EnemyPoliceDude : public Enemy, public EventListener
{
public:
    TARNHAL_TYPE(EnemyPoliceDude)

    // The AI states.
    enum State
    {
        Walk = 1,         // to the current patrol waypoint
        Wait = 2,         // at a waypoint, turning to the next one
        NextWaypoint = 3, // chooses the next waypoint (the start)
        Chase = 4,        // runs to where the player was last seen
        Search = 5,       // looks around at random points
        Return = 6,       // walks the breadcrumb trail back
        Attack = 7,       // strikes the player every 2 seconds
        Dead = 8          // a slow idle; no AI
    };

    EnemyPoliceDude();
    // The rays and the body leave the physics world with it.
    ~EnemyPoliceDude() override;

    // The body and both rays get this enemy as owner and join the physics
    // world (facing ray, sight ray, body); then FrameEvent, collisions and
    // HurtEvent are subscribed, and the AI starts in NextWaypoint. The rays
    // are aimed from the body at once, as each frame aims them.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // "Enemy" (the base's keys), "walk_path", "wait_at_target" (default
    // 3,5), then the common entity keys. A null node reads nothing.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    // The character; with "r_debug_physics" also its paths and the two blue
    // lines of its view cone.
    void Render(RenderQueue* queue) override;

    // Runs the AI, aims the rays, queues the enemy for drawing and posts its
    // minimap symbol. Runs also while disabled.
    bool OnFrame(FrameEvent* event);
    bool OnCollision(GenericCollisionEvent* event);
    // Damage: doubled unless chasing or attacking; death at 0 health.
    bool OnHurt(HurtEvent* event);

    int GetState() const { return mState; }
    void SetState(int state) { mState = state; }
    KVector2 GetLastSeen() const { return mLastSeen; }
    int GetCurrentWaypoint() const { return mCurrentWaypoint; }
    int GetPreviousWaypoint() const { return mPreviousWaypoint; }
    bool HasPatrolPosition() const { return mHasPatrolPosition; }
    KVector2 GetWaitRange() const { return mWaitRange; }
    float GetTimerStart() const { return mTimerStart; }
    float GetTimerDuration() const { return mTimerDuration; }
    float GetPlayerDistance() const { return mPlayerDistance; }
    const WalkPath& GetPatrolPath() const { return mPatrolPath; }
    const WalkPath& GetTrail() const { return mTrail; }
    const PhysicsRayCast& GetFacingRay() const { return mFacingRay; }
    const PhysicsRayCast& GetSightRay() const { return mSightRay; }

    // Whether an object is the player's body: a character owned by a Player.
    static bool IsPlayerBody(const PhysicsObject* object);
    // The body of the entity named "main_player" in this enemy's tree, or
    // null when there is none or it is not a Player.
    PhysicsCharacter* FindPlayerBody() const;

private:
    void PatrolStep();
    void PursuitStep();
    void ReturnStep();
    void StartWalkBack();
    void AimRays();
    void Play(int id, float speed);
    void DrawViewCone() const;

    KVector2 mLastSeen;
    bool mHasPatrolPosition;
    int mCurrentWaypoint;
    int mPreviousWaypoint;
    KVector2 mWaitRange;
    float mTimerDuration;
    float mTimerStart;
    KVector2 mLookPoint;
    PhysicsRayCast mFacingRay;
    PhysicsRayCast mSightRay;
    float mSightDistance;
    float mNoticeDistance;
    float mPlayerDistance;
    int mState;
    WalkPath mPatrolPath;
    WalkPath mTrail;
    float mNow;
    float mLastStrikeTime;
};

#endif
