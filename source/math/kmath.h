#ifndef TARNHAL_MATH_KMATH_H
#define TARNHAL_MATH_KMATH_H

#include <utility>

#include "math/kvector2.h"
#include "math/kvector3.h"

class KAxisAlignedBox;
class KPlane;
class KRay;
class KSphere;

// Scalar functions, the game's random numbers, angle conversion and the
// intersection tests. Everything is static. Constructing a KMath builds the
// optional sine and tangent lookup tables (shared by all callers, freed by
// the destructor); without them the table flag of Sin/Cos/Tan falls back to
// the direct call.
class KMath
{
public:
    enum AngleUnit
    {
        AU_DEGREE = 0,
        AU_RADIAN = 1
    };

    // Constant-initialised, so other files' static initialisers may use them.
    // PI is atan(1) · 4 in double precision, stored as a float; the others are
    // computed from that float.
    static constexpr float PI = static_cast<float>(3.14159265358979323846);
    static constexpr float TWO_PI = PI + PI;
    static constexpr float HALF_PI = PI * 0.5f;
    static constexpr float DEG_TO_RAD = PI / 180.0f;
    static constexpr float RAD_TO_DEG = 180.0f / PI;

    // Largest value of Random().
    static constexpr int RANDOM_MAX = 32767;

    // Builds both lookup tables with iTableSize entries over one turn
    // (replacing tables built before). A size below 1 builds none.
    explicit KMath(int iTableSize = 4096);
    ~KMath();
    KMath(const KMath&) = delete;
    KMath& operator=(const KMath&) = delete;

    // Angles in radians. With bUseTables and tables built, the value comes
    // from the nearest lower table entry instead of the direct call.
    static float Sin(float fRadians, bool bUseTables = false);
    static float Cos(float fRadians, bool bUseTables = false);
    static float Tan(float fRadians, bool bUseTables = false);

    static float ATan2(float fY, float fX);
    // Clamped: PI at or below −1, 0 at or above 1.
    static float ACos(float fValue);
    static float UnclampedACos(float fValue);
    // Clamped: −HALF_PI at or below −1, HALF_PI at or above 1.
    static float ASin(float fValue);

    static float Sqrt(float fValue);
    static float InvSqrt(float fValue);
    static float Abs(float fValue);
    // 1, −1 or 0.
    static float Sign(float fValue);
    static int Sign(int iValue);

    // max(fLow, min(fValue, fHigh)): fLow wins when fLow > fHigh.
    static float Clamp(float fValue, float fLow, float fHigh);
    static KVector3 Clamp(const KVector3& kValue, float fLow, float fHigh);

    // Sets rfValue to exactly 0 when it lies strictly within ±1e-6.
    static void SnapToZero(float& rfValue);

    // True when |fA − fB| <= fTolerance.
    static bool RealEqual(float fA, float fB, float fTolerance = 1.1920929e-7f);

    static void SetAngleUnit(AngleUnit eUnit);
    static AngleUnit GetAngleUnit();
    static float RadiansToDegrees(float fRadians) { return fRadians * RAD_TO_DEG; }
    // Converts from / to the current angle unit (degrees unless set).
    static float AngleUnitsToRadians(float fUnits);
    static float RadiansToAngleUnits(float fRadians);

    // The game's one source of random integers, used everywhere in place of
    // the C library's rand: 0 to RANDOM_MAX from a 15-bit linear
    // congruential generator that is never seeded, so every run draws the
    // same sequence.
    static int Random();
    // Starts the sequence again from its first number, as at program start
    // (for tests that replay the game's draws).
    static void RestartRandom();
    // Random() / 32767: a float in [0, 1].
    static float UnitRandom();
    // fLow + (fHigh − fLow) · UnitRandom().
    static float RangeRandom(float fLow, float fHigh);
    // In [−1, 1].
    static float SymmetricRandom();

    // True when kPoint lies inside triangle (kA, kB, kC) or on its edges,
    // for either winding.
    static bool PointInTri2D(const KVector2& kPoint, const KVector2& kA, const KVector2& kB,
                             const KVector2& kC);

    // Ray against plane: (hit, distance along the ray in direction units).
    // A ray parallel to the plane gives (false, 0); a plane behind the origin
    // gives false with its negative distance.
    static std::pair<bool, float> Intersects(const KRay& kRay, const KPlane& kPlane);
    // Ray against sphere: the nearest hit ahead; an origin inside counts as a
    // hit at distance 0. A miss gives (false, 0).
    static std::pair<bool, float> Intersects(const KRay& kRay, const KSphere& kSphere);
    // Ray against box, face by face: the nearest face hit ahead; an origin
    // inside the box is a hit at distance 0. A null box is never hit.
    static std::pair<bool, float> Intersects(const KRay& kRay, const KAxisAlignedBox& kBox);
    // True when the sphere touches or overlaps the box (a null box: false).
    static bool Intersects(const KSphere& kSphere, const KAxisAlignedBox& kBox);
    // True when the box's corners are not all strictly on one side of the
    // plane (a null box: false).
    static bool Intersects(const KPlane& kPlane, const KAxisAlignedBox& kBox);
    // True when the sphere's centre lies within its radius of the plane.
    static bool Intersects(const KSphere& kSphere, const KPlane& kPlane);

    // The unit tangent (direction of increasing u) of a textured triangle,
    // from its three positions and texture coordinates. Degenerate texture
    // coordinates (no u direction) give KVector3::ZERO.
    static KVector3 CalculateTangentSpaceVector(const KVector3& kPosition1,
                                                const KVector3& kPosition2,
                                                const KVector3& kPosition3, float fU1, float fV1,
                                                float fU2, float fV2, float fU3, float fV3);

private:
    static float TableLookup(const float* pfTable, float fRadians);
    static void FreeTables();

    static AngleUnit msAngleUnit;
    static int mTrigTableSize;
    static float mTrigTableFactor;
    static float* mSinTable;
    static float* mTanTable;
};

#endif
