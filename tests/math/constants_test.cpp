// The math constants must be usable while other files' statics are built.

#include <cmath>

#include <gtest/gtest.h>

#include "math/kmath.h"
#include "math/kmatrix3.h"
#include "math/kmatrix4.h"
#include "math/kquaternion.h"
#include "math/kvector3.h"

// Constant initialisation is proven at compile time...
static_assert(KMath::HALF_PI == KMath::PI * 0.5f, "constants are compile-time values");
static_assert(KMatrix4::IDENTITY.m[3][3] == 1.0f && KMatrix4::ZERO.m[3][3] == 0.0f, "");
static_assert(KMatrix3::IDENTITY.m[2][2] == 1.0f && KQuaternion::IDENTITY.w == 1.0f, "");
static_assert(KVector3::UNIT_SCALE.z == 1.0f && KVector3::UNIT_Y.y == 1.0f, "");

namespace {

// ...and these copies run as dynamic initialisers of this file, in an order
// unrelated to the math sources.
struct StaticCopies
{
    float fTwoPi = KMath::TWO_PI;
    float fDegToRad = KMath::DEG_TO_RAD;
    KVector3 kUnitZ = KVector3::UNIT_Z;
    KMatrix3 kIdentity3 = KMatrix3::IDENTITY;
    KMatrix4 kIdentity4 = KMatrix4::IDENTITY;
    KQuaternion kIdentityQ = KQuaternion::IDENTITY;
    KQuaternion kZeroQ = KQuaternion::ZERO;
};
const StaticCopies gCopies;

}

TEST(MathConstants, ReadyForOtherStaticInitialisers)
{
    EXPECT_EQ(gCopies.fTwoPi, KMath::PI + KMath::PI);
    EXPECT_EQ(gCopies.fDegToRad, KMath::PI / 180.0f);
    EXPECT_EQ(gCopies.kUnitZ.z, 1.0f);
    EXPECT_EQ(gCopies.kIdentity3, KMatrix3::IDENTITY);
    EXPECT_EQ(gCopies.kIdentity4.m[0][0], 1.0f);
    EXPECT_EQ(gCopies.kIdentity4.m[0][3], 0.0f);
    EXPECT_EQ(gCopies.kIdentityQ, KQuaternion(1, 0, 0, 0));
    EXPECT_EQ(gCopies.kZeroQ, KQuaternion(0, 0, 0, 0));
}

TEST(MathConstants, AngleConstantsFollowFromTheFloatPi)
{
    EXPECT_EQ(KMath::PI, static_cast<float>(std::atan(1.0) * 4.0));
    EXPECT_EQ(KMath::TWO_PI, 6.2831855f);
    EXPECT_EQ(KMath::HALF_PI, 1.5707964f);
    EXPECT_EQ(KMath::RAD_TO_DEG, 180.0f / KMath::PI);
    EXPECT_EQ(KMatrix4::ZERO.m[1][2], 0.0f);
    EXPECT_EQ(KMatrix3::ZERO, KMatrix3(0, 0, 0, 0, 0, 0, 0, 0, 0));
}
