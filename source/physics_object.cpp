/*
 * Provides angle and colour helpers, the neutral defaults of the base physics object, and the
 * loading and setup of rays and static geometry. The base object's virtual methods return empty
 * values (false, 0, an empty name, a zero position), and its destructor takes the object out of
 * its manager. A static body is loaded first (hull, then offset) and then set up by InitBody,
 * which needs the final position. Its Update reports true once after its moved flag is set.
 */
#include "physics.h"

#include <cmath>

#include "core/CfoNode.h"
#include "math/kmath.h"

float DegreesToRadians(float degrees)
{
    return degrees * KMath::DEG_TO_RAD;
}

float WrapDegrees(float degrees)
{
    // std::fmod keeps the sign of degrees, so the result lies in (-360, 360) before folding; for
    // example -540 gives -180, which becomes 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f)
        wrapped -= 360.0f;
    else if (wrapped <= -180.0f)
        wrapped += 360.0f;
    return wrapped;
}

unsigned int PackColour(int r, int g, int b, int a)
{
    // Each channel is masked to its low 8 bits, so 256 packs as 0; (255, 128, 0, 255) gives
    // 0xFF8000FF.
    return (static_cast<unsigned int>(r & 0xff) << 24) |
           (static_cast<unsigned int>(g & 0xff) << 16) |
           (static_cast<unsigned int>(b & 0xff) << 8) | static_cast<unsigned int>(a & 0xff);
}

unsigned int MakeColour(float r, float g, float b, float a)
{
    // The casts truncate, so 0.5 becomes 127, not 128.
    return PackColour(static_cast<int>(r * 255.0f), static_cast<int>(g * 255.0f),
                      static_cast<int>(b * 255.0f), static_cast<int>(a * 255.0f));
}

PhysicsObject::PhysicsObject()
    : mBoundingCircle(), mDisabled(false), mOwner(nullptr), mManager(nullptr), mTreeNode(nullptr),
      mCollisionRange(0.0f, 1000.0f), mCollisionMode(0), mNearestHit()
{}

PhysicsObject::~PhysicsObject()
{
    // Leaves the manager without a pointer to a destroyed object.
    if (mManager)
        mManager->RemoveObject(this);
}

void PhysicsObject::Load(const CfoNode*) {}

bool PhysicsObject::Update(float)
{
    return false;
}

bool PhysicsObject::ReservedFlag()
{
    return false;
}

float PhysicsObject::ReservedValue()
{
    return 0.0f;
}

std::string PhysicsObject::GetTypeName() const
{
    return "";
}

int PhysicsObject::GetTypeId() const
{
    return 0;
}

void PhysicsObject::SetDisabled(bool disabled)
{
    mDisabled = disabled;
}

void PhysicsObject::DebugDraw() {}

KVector2 PhysicsObject::GetPosition() const
{
    return KVector2();
}

void PhysicsObject::SetCollisionMode(int mode, float minimum, float maximum)
{
    mCollisionMode = mode;
    mCollisionRange = KVector2(minimum, maximum);
}

PhysicsRayCast::PhysicsRayCast() : mPosition(), mDirection(1.0f, 0.0f) {}

PhysicsRayCast::~PhysicsRayCast() {}

void PhysicsRayCast::Load(const CfoNode* node)
{
    if (!node)
        return;
    node->ReadVector2("position", &mPosition);
    node->ReadVector2("direction", &mDirection);
    // The stored direction has unit length unless it is zero.
    mDirection.Normalize();
}

bool PhysicsRayCast::Update(float)
{
    return false;
}

PhysicsStaticGeometry::PhysicsStaticGeometry() : mBody(), mMoved(false) {}

PhysicsStaticGeometry::~PhysicsStaticGeometry() {}

void PhysicsStaticGeometry::Load(const CfoNode* node)
{
    if (!node)
        return;
    // Centring moves the body origin to the mean of the hull points, so "pos" is then added as an
    // offset from that mean.
    mBody.LoadHull(node->FindChild("hull"), true);
    KVector2 pos;
    if (node->ReadVector2("pos", &pos))
        mBody.position += pos;
}

bool PhysicsStaticGeometry::Update(float)
{
    if (!mMoved)
        return false;
    // Clearing the flag here makes each setting of it report only one movement.
    mMoved = false;
    return true;
}

void PhysicsStaticGeometry::InitBody()
{
    mBody.SetMass(0.0f);
    mBoundingCircle = mBody.ComputeBoundingCircle();
    // ComputeBoundingCircle returns a body-space centre (0, 0); the world centre comes from the
    // current position, so call this after Load.
    mBoundingCircle.centre = mBody.position;
}

void PhysicsStaticGeometry::ScaleHull(float sx, float sy)
{
    // Not-a-number fails both bounds and is refused like any other out-of-range factor.
    if (mBody.hull.empty() || !(sx > 0.0f && sx < 5000.0f) || !(sy > 0.0f && sy < 500.0f))
        return;
    for (KVector2& p : mBody.hull) {
        p.x *= sx;
        p.y *= sy;
    }
}
