/*
 * Implements a patrolling enemy run by a per-frame state machine together with collision reports
 * from three physics objects it owns: the body, a sight ray aimed at the player and a facing ray
 * along its heading. OnFrame runs the patrol, pursuit and return steps in that order, then re-aims
 * the rays for the next collision pass. OnCollision moves the state to Chase or Attack and records
 * where the player was seen and at what distance. While chasing, the enemy lays a breadcrumb trail
 * that ReturnStep later walks back before patrol resumes. OnHurt lowers health and can end in
 * Dead, after which only animation and drawing continue.
 */
#include "game/EnemyPoliceDude.h"

#include "game/Player.h"

#include <cmath>
#include <sstream>
#include <string>

#include "core/CfoNode.h"
#include "core/CollisionEvents.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "math/kmath.h"
#include "physics.h"
#include "render/FontResource.h"
#include "resources/ResourceHandle.h"

namespace {

// Animation ids of the enemy base.
const int IdleAnimation = 0;
const int WalkAnimation = 1;
const int RunAnimation = 2;
const int AttackAnimation = 3;

// Strike range and the sight and notice distances are compared with a collision's t. StrikeDamage
// is negative because hurt amounts are added to health, as OnHurt shows.
const float StrikeRange = 50.0f;
// Seconds between strikes, compared against the frame time.
const float StrikeInterval = 2.0f;
const float StrikeDamage = -5.0f;
// Full width of the view cone in degrees; DrawViewCone splits it into halves of 35.
const float ViewAngle = 70.0f;
// Gap between breadcrumbs. It is compared squared, so 60 becomes 3600.
const float BreadcrumbSpacing = 60.0f;

// Placeholder target passed alongside a false flag when a turn or walk is cancelled.
const KVector2 Origin(0.0f, 0.0f);

// Default stream formatting: six significant digits, no trailing zeros.
std::string FloatText(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The entity class the enemy hunts. Kept in this one place: the player class
// is recognised here and nowhere else.
bool IsPlayer(const Entity* entity)
{
    return entity != nullptr && entity->GetTypeId() == Player::StaticTypeId();
}

}

// Starts in NextWaypoint so the first frame picks the nearest waypoint. Waits last 3 to 5 seconds
// unless Load reads another range, and the facing ray points along +x until it is aimed.
EnemyPoliceDude::EnemyPoliceDude()
    : mHasPatrolPosition(false), mCurrentWaypoint(0), mPreviousWaypoint(0), mWaitRange(3.0f, 5.0f),
      mTimerDuration(0.0f), mTimerStart(0.0f), mSightDistance(300.0f), mNoticeDistance(100.0f),
      mPlayerDistance(0.0f), mState(NextWaypoint), mNow(0.0f), mLastStrikeTime(0.0f)
{
    mFacingRay.SetDirection(1.0f, 0.0f);
}

EnemyPoliceDude::~EnemyPoliceDude() = default;

void EnemyPoliceDude::Register(EventManager* eventManager, SceneManager* sceneManager,
                               CollisionManager* collisionManager)
{
    // Base Register runs first: it initialises the body and starts idle, and only then are the
    // owner and view angle set on the body.
    Enemy::Register(eventManager, sceneManager, collisionManager);
    mBody.SetOwner(this);
    mBody.SetViewAngle(ViewAngle);
    mSightRay.SetOwner(this);
    mSightRay.SetCollisionMode(1, 0.0f, 1.0f);
    mFacingRay.SetOwner(this);
    mFacingRay.SetCollisionMode(1, 0.0f, 1.0f);
    // All three objects are added only when a collision manager is given; without one, OnCollision
    // never hears from them.
    if (collisionManager != nullptr) {
        collisionManager->AddObject(&mFacingRay);
        collisionManager->AddObject(&mSightRay);
        collisionManager->AddObject(&mBody);
    }
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &EnemyPoliceDude::OnFrame);
        eventManager->Subscribe(this, &EnemyPoliceDude::OnCollision);
        eventManager->Subscribe(this, &EnemyPoliceDude::OnHurt);
    }
    // Patrol state is reset here as well as in the constructor, so registering again restarts from
    // the nearest waypoint with the default sight and notice distances. Health is not reset.
    mHasPatrolPosition = false;
    mCurrentWaypoint = 0;
    mPreviousWaypoint = 0;
    mTimerDuration = 0.0f;
    mTimerStart = 0.0f;
    mLookPoint = Origin;
    mSightDistance = 300.0f;
    mNoticeDistance = 100.0f;
    mState = NextWaypoint;
    // The first collision pass comes before the first frame: rays left at
    // the origin would find whatever stands there.
    AimRays();
}

void EnemyPoliceDude::Unregister(EventManager* eventManager, SceneManager* sceneManager,
                                 CollisionManager* collisionManager)
{
    Enemy::Unregister(eventManager, sceneManager, collisionManager);
}

void EnemyPoliceDude::Destroy(int value, ResourceManager* resourceManager)
{
    Enemy::Destroy(value, resourceManager);
}

void EnemyPoliceDude::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (node == nullptr)
        return;
    // Base resources come from the child "Enemy" node; without that child the model, textures and
    // animations stay unloaded.
    if (CfoNode* base = node->FindChild("Enemy"))
        Enemy::Load(base, resourceManager);
    mPatrolPath.Load(node->FindChild("walk_path"));
    // Reset before reading so that a missing wait_at_target gives 3 to 5 seconds; x is the minimum
    // and y the maximum.
    mWaitRange = KVector2(3.0f, 5.0f);
    node->ReadVector2("wait_at_target", &mWaitRange);
    Entity::Load(node, resourceManager);
}

void EnemyPoliceDude::Play(int id, float speed)
{
    // Every switch uses a half-second cross-fade; only the playback speed varies.
    PlayLooped(id, 0.5f, speed);
}

bool EnemyPoliceDude::OnFrame(FrameEvent* event)
{
    mNow = event->time;
    // A dead enemy still animates and is drawn, but runs no steps, aims no rays and sends no
    // minimap event.
    if (mState == Dead) {
        // The slow idle was started once, at death.
        Update(mNow);
        if (event->sceneManager != nullptr)
            event->sceneManager->AddToRenderQueue(this);
        return true;
    }
    // Outside Attack the strike clock tracks the current time, so the first strike after entering
    // Attack waits a full StrikeInterval.
    if (mState != Attack)
        mLastStrikeTime = mNow;
    // The steps run in this order within one frame, so a state set by one step is handled by the
    // next: a Search that ends in StartWalkBack makes ReturnStep act in the same frame.
    PatrolStep();
    PursuitStep();
    ReturnStep();
    // Rays are aimed after movement, so the next collision pass tests from the new position.
    AimRays();
    Update(mNow);
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    // Minimap kind is 2 while chasing, 1 while searching and 0 in every other state, Attack
    // included.
    const int kind = mState == Chase ? 2 : (mState == Search ? 1 : 0);
    Post(
        new MiniMapObjectEvent(StaticTypeId(), mBody.GetPosition(), mBody.GetAngle(), 30.0f, kind));
    return true;
}

void EnemyPoliceDude::PatrolStep()
{
    if (mState == Wait) {
        const KVector2 target = mPatrolPath.GetPosition(mCurrentWaypoint);
        // The wait ends only when the timer has run out and the enemy faces the waypoint within
        // 10; until then it keeps turning toward it.
        if (mTimerStart + mTimerDuration <= mNow && mBody.IsFacing(target, 10.0f)) {
            mBody.TurnTo(false, Origin);
            mState = Walk;
            Play(WalkAnimation, 80.0f);
        } else {
            mBody.TurnTo(true, target);
        }
    }
    if (mState == NextWaypoint) {
        // The first time, the nearest waypoint is chosen; after that NextWaypoint picks from the
        // current one, with the previous one passed as well. If no nearest is found, Wait still
        // starts, and Walk sends the enemy straight back here.
        if (mHasPatrolPosition) {
            const int from = mCurrentWaypoint;
            mCurrentWaypoint = mPatrolPath.NextWaypoint(from, mPreviousWaypoint);
            mPreviousWaypoint = from;
        } else if (mPatrolPath.FindNearest(mBody.GetPosition(), &mCurrentWaypoint)) {
            mHasPatrolPosition = true;
        }
        mState = Wait;
        mTimerStart = mNow;
        // The wait length is random within the loaded range, for example between 3 and 5 seconds.
        mTimerDuration = KMath::RangeRandom(mWaitRange.x, mWaitRange.y);
    }
    // Walk set by the Wait branch above is handled in the same call, so the first walk order comes
    // in the frame the turn ends.
    if (mState == Walk) {
        const KVector2 target = mPatrolPath.GetPosition(mCurrentWaypoint);
        if (!mHasPatrolPosition) {
            mState = NextWaypoint;
            Play(IdleAnimation, 20.0f);
        } else if (mBody.IsNear(target, 10.0f)) {
            mBody.WalkTo(false, Origin);
            mState = NextWaypoint;
            Play(IdleAnimation, 20.0f);
        } else {
            mBody.WalkTo(true, target);
        }
    }
}

void EnemyPoliceDude::PursuitStep()
{
    // Either reason to give up the attack switches once, with one walk play.
    if (mState == Attack &&
        (mPlayerDistance > StrikeRange || !mBody.IsFacing(mLastSeen, mBody.GetViewAngle()))) {
        // The turn is cancelled, and the Chase branch below runs in the same call, so the walk
        // toward mLastSeen starts at once.
        mState = Chase;
        mBody.TurnTo(false, Origin);
        Play(WalkAnimation, 80.0f);
    }
    if (mState == Chase) {
        mBody.SetRunning(true);
        mBody.WalkTo(true, mLastSeen);
        const KVector2 position = mBody.GetPosition();
        // The first crumb is the spot where the chase began. A later crumb is laid only once the
        // body is more than 60 units from the last one: 61 away lays one, 59 does not.
        if (mTrail.IsEmpty())
            mTrail.Append(position);
        if ((mTrail.GetLastPosition() - position).SquaredLength() >
            BreadcrumbSpacing * BreadcrumbSpacing)
            mTrail.Append(position);
        // Coming within 15 of the last sighting with no new one ends the chase in a search lasting
        // 4 to 6 seconds.
        if (mBody.IsNear(mLastSeen, 15.0f)) {
            mState = Search;
            mTimerStart = mNow;
            mTimerDuration = KMath::RangeRandom(4.0f, 6.0f);
            mBody.SetRunning(false);
            mBody.WalkTo(false, Origin);
            Play(IdleAnimation, 20.0f);
        }
    }
    if (mState == Search) {
        if (mTimerStart + mTimerDuration <= mNow) {
            // When the search times out, the enemy heads back along its trail.
            StartWalkBack();
        } else {
            // Each time the current look point is faced within 10, a new one is picked up to 100
            // units away on each axis.
            if (mBody.IsFacing(mLookPoint, 10.0f)) {
                const float dx = KMath::RangeRandom(-100.0f, 100.0f);
                const float dy = KMath::RangeRandom(-100.0f, 100.0f);
                mLookPoint = mBody.GetPosition() + KVector2(dx, dy);
            }
            mBody.TurnTo(true, mLookPoint);
        }
    }
}

void EnemyPoliceDude::StartWalkBack()
{
    mState = Return;
    // The walk back starts from the newest crumb, the last one laid.
    mCurrentWaypoint = mTrail.Count() - 1;
    mBody.TurnTo(false, Origin);
    mBody.WalkTo(true, mTrail.GetPosition(mCurrentWaypoint));
    Play(WalkAnimation, 80.0f);
}

void EnemyPoliceDude::ReturnStep()
{
    if (mState != Return)
        return;
    // An empty trail (nothing laid) counts as used up, rather than a walk to
    // the origin.
    const KVector2 crumb = mTrail.GetPosition(mCurrentWaypoint);
    // Far from the crumb, the enemy walks only while facing it within 40; otherwise it stops and
    // turns on the spot first.
    if (!mTrail.IsEmpty() && !mBody.IsNear(crumb, 20.0f)) {
        if (mBody.IsFacing(crumb, 40.0f)) {
            mBody.WalkTo(true, crumb);
        } else {
            mBody.WalkTo(false, Origin);
            mBody.TurnTo(true, crumb);
        }
        return;
    }
    // Within 20 units the crumb is removed, and the index FirstLink gives for it becomes the next
    // target.
    const int before = mTrail.FirstLink(mCurrentWaypoint);
    mTrail.Remove(mCurrentWaypoint);
    mCurrentWaypoint = before;
    // Once the trail is used up, patrol resumes through NextWaypoint.
    if (mTrail.IsEmpty()) {
        mBody.WalkTo(false, Origin);
        mState = NextWaypoint;
        Play(IdleAnimation, 20.0f);
    }
}

void EnemyPoliceDude::AimRays()
{
    const KVector2 position = mBody.GetPosition();
    // The sight ray is enabled only while a player is found; with none, it is left as it was.
    if (const PhysicsCharacter* player = FindPlayerBody()) {
        mSightRay.SetDisabled(false);
        KVector2 towards = player->GetPosition() - position;
        // Standing on the same point there is no direction: keep the last.
        const float length = towards.Length();
        // Normalised by hand: a player 30 right and 40 up gives length 50 and direction (0.6,
        // 0.8). A zero or non-finite length keeps the old direction.
        if (length > 0.0f && std::isfinite(length))
            mSightRay.SetDirection(towards.x / length, towards.y / length);
        mSightRay.SetPosition(position.x, position.y);
    }
    // The facing ray follows the body's angle, converted from degrees.
    const float angle = DegreesToRadians(mBody.GetAngle());
    mFacingRay.SetDirection(std::cos(angle), std::sin(angle));
    mFacingRay.SetPosition(position.x, position.y);
}

bool EnemyPoliceDude::IsPlayerBody(const PhysicsObject* object)
{
    // Only character bodies owned by the player class count, so hits on any other object are
    // ignored.
    return object != nullptr && object->GetTypeId() == PhysicsCharacter::StaticTypeId() &&
           IsPlayer(object->GetOwner());
}

PhysicsCharacter* EnemyPoliceDude::FindPlayerBody() const
{
    // Looked up by name on each call and checked by type before the cast, so another entity with
    // that name gives null.
    Entity* player = FindEntity("main_player");
    if (!IsPlayer(player))
        return nullptr;
    return &static_cast<Player*>(player)->GetBody();
}

bool EnemyPoliceDude::OnCollision(GenericCollisionEvent* event)
{
    // Dead enemies and any contact other than the player body are ignored; t is the hit distance
    // along the reporting object.
    if (mState == Dead || !IsPlayerBody(event->other))
        return true;
    const PhysicsObject* self = event->self;
    const float t = event->t;
    // The first facing-ray hit within range only enters Attack. After that, a strike lands when
    // more than StrikeInterval has passed since the clock froze on entering Attack, and again
    // every StrikeInterval after each strike.
    if (self == &mFacingRay && t < StrikeRange) {
        if (mState != Attack) {
            mState = Attack;
            Play(AttackAnimation, 100.0f);
        } else if (mNow > mLastStrikeTime + StrikeInterval) {
            mLastStrikeTime = mNow;
            PostTo(new HurtEvent(StrikeDamage), event->other->GetOwner());
        }
    }
    if (self == &mFacingRay || self == &mSightRay) {
        // A hit from either ray within sight distance and inside the view cone is a sighting.
        // Otherwise, while already chasing or searching, a hit closer than the notice distance
        // keeps the chase going without restarting the run animation.
        if (t < mSightDistance && mBody.IsFacing(event->point, mBody.GetViewAngle())) {
            mLastSeen = event->point;
            if (mState != Chase && mState != Attack) {
                mState = Chase;
                Play(RunAnimation, 80.0f);
            }
        } else if ((mState == Chase || mState == Search) && t < mNoticeDistance) {
            mLastSeen = event->point;
            mState = Chase;
        }
        // During Attack the target point follows every ray hit, so PursuitStep's facing check uses
        // the latest position.
        if (mState == Attack)
            mLastSeen = event->point;
        // Keeps the distance from whichever ray reported last; PursuitStep compares it with
        // StrikeRange.
        mPlayerDistance = t;
    }
    // Touching the body alerts the enemy even from behind, but records no sighting point.
    if (self == &mBody && mState != Chase && mState != Attack) {
        mState = Chase;
        Play(RunAnimation, 80.0f);
    }
    return true;
}

bool EnemyPoliceDude::OnHurt(HurtEvent* event)
{
    float amount = event->amount;
    // Hits taken while not chasing or attacking count double: an amount of -5 becomes -10.
    if (mState != Chase && mState != Attack)
        amount *= 2.0f;
    bool died = false;
    // Health changes only while above zero, so later hits after death change nothing and post no
    // second death message.
    if (mHealth > 0.0f) {
        mHealth += amount;
        if (mHealth <= 0.0f) {
            mHealth = 0.0f;
            Enemy::SetDisabled(true);
            mState = Dead;
            died = true;
            // Started once: restarted every frame it would never get past
            // its cross-fade.
            Play(IdleAnimation, 5.0f);
        }
    }
    // Clamping keeps health between 0 and 100, so positive amounts heal up to full.
    mHealth = KMath::Clamp(mHealth, 0.0f, 100.0f);
    // A survivor posts its remaining health; only the killing hit posts the death message.
    if (mHealth > 0.0f)
        Post(new GameGUIMessageEvent("Hit " + GetName() + " -10 (" + FloatText(mHealth) + ")", 0));
    else if (died)
        Post(new GameGUIMessageEvent(GetName() + " died", 0));
    // Being hurt sends a living enemy straight to Attack, whatever it was doing.
    if (mState != Dead)
        mState = Attack;
    return true;
}

void EnemyPoliceDude::Render(RenderQueue* queue)
{
    Enemy::Render(queue);
    // Debug overlays draw only with r_debug_physics and come after the model; culling, depth,
    // texturing and fog are turned off first so they stay visible and untinted.
    if (!r_debug_physics)
        return;
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glPushMatrix();
    FontResource* font = &ResourceHandle<FontResource>::DefaultResource;
    mPatrolPath.DebugDraw(font);
    mTrail.DebugDraw(font);
    glPopMatrix();
    DrawViewCone();
}

void EnemyPoliceDude::DrawViewCone() const
{
    const KVector2 position = mBody.GetPosition();
    // Two 40-unit lines at plus and minus half the view angle around the heading: a view angle of
    // 70 gives 35 degrees each side.
    const float half = DegreesToRadians(mBody.GetViewAngle() / 2.0f);
    glPushMatrix();
    glTranslatef(position.x, position.y, 0.0f);
    glRotatef(mBody.GetAngle(), 0.0f, 0.0f, 1.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(40.0f * std::cos(-half), 40.0f * std::sin(-half));
    glVertex2f(0.0f, 0.0f);
    glVertex2f(40.0f * std::cos(half), 40.0f * std::sin(half));
    glEnd();
    glPopMatrix();
}
