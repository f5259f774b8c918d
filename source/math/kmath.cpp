/*
 * Scalar maths for the engine: optional lookup tables for sine and tangent, clamped inverse
 * trigonometry, a repeatable random generator, and ray, sphere, plane and box intersection tests.
 * The tables are static and shared: constructing a KMath rebuilds them, destroying one frees them,
 * and Sin, Cos and Tan fall back to the C library while none exist. The random state is one global
 * value, so every caller draws from the same sequence and RestartRandom replays it from the start.
 */
#include "math/kmath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "math/kaxisalignedbox.h"
#include "math/kplane.h"
#include "math/kray.h"
#include "math/ksphere.h"

// Angle units are read as degrees until SetAngleUnit changes it.
KMath::AngleUnit KMath::msAngleUnit = KMath::AU_DEGREE;
int KMath::mTrigTableSize = 0;
float KMath::mTrigTableFactor = 0.0f;
float* KMath::mSinTable = nullptr;
float* KMath::mTanTable = nullptr;

namespace {

// State of the game's generator; starts at 1 as an unseeded C library rand.
uint32_t gRandomState = 1;

}

// Freeing first lets a second KMath replace the tables; a size below 1 leaves no tables at all.
KMath::KMath(int iTableSize)
{
    FreeTables();
    if (iTableSize < 1)
        return;
    mTrigTableSize = iTableSize;
    // Converts radians to a table index: with 360 entries it is about 57.3, so pi/2 lands on index
    // 90.
    mTrigTableFactor = static_cast<float>(iTableSize) / TWO_PI;
    mSinTable = new float[iTableSize];
    mTanTable = new float[iTableSize];
    for (int i = 0; i < iTableSize; ++i) {
        float fAngle = TWO_PI * static_cast<float>(i) / static_cast<float>(iTableSize);
        mSinTable[i] = std::sin(fAngle);
        mTanTable[i] = std::tan(fAngle);
    }
}

KMath::~KMath()
{
    FreeTables();
}

void KMath::FreeTables()
{
    delete[] mSinTable;
    delete[] mTanTable;
    mSinTable = nullptr;
    mTanTable = nullptr;
    mTrigTableSize = 0;
    mTrigTableFactor = 0.0f;
}

float KMath::TableLookup(const float* pfTable, float fRadians)
{
    // Wrapped into one turn first: negative and huge angles must not index
    // outside the table (nor overflow the conversion to int).
    double dIndex = std::fmod(static_cast<double>(fRadians) * mTrigTableFactor, mTrigTableSize);
    // E.g. with 360 entries, -pi/2 gives fmod(-90, 360) = -90, shifted to 270, which holds
    // sin(3pi/2) = -1.
    if (dIndex < 0.0)
        dIndex += mTrigTableSize;
    // Truncation picks the entry at or below the angle; there is no interpolation between entries.
    int iIndex = static_cast<int>(dIndex);
    // Catches rounding that lands exactly on mTrigTableSize after the shift, as a tiny negative
    // angle can.
    if (iIndex < 0 || iIndex >= mTrigTableSize)
        iIndex = 0;
    return pfTable[iIndex];
}

float KMath::Sin(float fRadians, bool bUseTables)
{
    // Non-finite angles skip the table, where fmod would give NaN, and go to std::sin.
    if (bUseTables && mSinTable && std::isfinite(fRadians))
        return TableLookup(mSinTable, fRadians);
    return std::sin(fRadians);
}

float KMath::Cos(float fRadians, bool bUseTables)
{
    // Cosine reuses the sine table through cos x = sin(x + pi/2), so it tests mSinTable; there is
    // no cosine table.
    if (bUseTables && mSinTable && std::isfinite(fRadians))
        return TableLookup(mSinTable, fRadians + HALF_PI);
    return std::cos(fRadians);
}

float KMath::Tan(float fRadians, bool bUseTables)
{
    if (bUseTables && mTanTable && std::isfinite(fRadians))
        return TableLookup(mTanTable, fRadians);
    return std::tan(fRadians);
}

float KMath::ATan2(float fY, float fX)
{
    return std::atan2(fY, fX);
}

float KMath::ACos(float fValue)
{
    // Out-of-range inputs clamp to the ends instead of giving NaN: 1.0001 from rounding in a dot
    // product gives 0.
    if (fValue <= -1.0f)
        return PI;
    if (fValue >= 1.0f)
        return 0.0f;
    return std::acos(fValue);
}

float KMath::UnclampedACos(float fValue)
{
    // Outside -1..1 this yields NaN, unlike ACos.
    return std::acos(fValue);
}

float KMath::ASin(float fValue)
{
    if (fValue <= -1.0f)
        return -HALF_PI;
    if (fValue >= 1.0f)
        return HALF_PI;
    return std::asin(fValue);
}

float KMath::Sqrt(float fValue)
{
    return std::sqrt(fValue);
}

float KMath::InvSqrt(float fValue)
{
    return 1.0f / std::sqrt(fValue);
}

float KMath::Abs(float fValue)
{
    return std::fabs(fValue);
}

float KMath::Sign(float fValue)
{
    if (fValue > 0.0f)
        return 1.0f;
    if (fValue < 0.0f)
        return -1.0f;
    return 0.0f;
}

int KMath::Sign(int iValue)
{
    return iValue > 0 ? 1 : (iValue < 0 ? -1 : 0);
}

float KMath::Clamp(float fValue, float fLow, float fHigh)
{
    // std::min/std::max keep their first argument on ties and against NaN,
    // so a NaN value clamps to fLow.
    return std::max(fLow, std::min(fValue, fHigh));
}

KVector3 KMath::Clamp(const KVector3& kValue, float fLow, float fHigh)
{
    return KVector3(Clamp(kValue.x, fLow, fHigh), Clamp(kValue.y, fLow, fHigh),
                    Clamp(kValue.z, fLow, fHigh));
}

void KMath::SnapToZero(float& rfValue)
{
    // Magnitudes below 1e-6 become exactly 0, e.g. 5e-7; 1e-6 itself stays.
    if (rfValue > -1e-6f && rfValue < 1e-6f)
        rfValue = 0.0f;
}

bool KMath::RealEqual(float fA, float fB, float fTolerance)
{
    // Inclusive: a difference equal to the tolerance counts as equal.
    return std::fabs(fB - fA) <= fTolerance;
}

void KMath::SetAngleUnit(AngleUnit eUnit)
{
    msAngleUnit = eUnit;
}

KMath::AngleUnit KMath::GetAngleUnit()
{
    return msAngleUnit;
}

float KMath::AngleUnitsToRadians(float fUnits)
{
    // Only AU_RADIAN skips conversion; any other unit is taken as degrees.
    return msAngleUnit == AU_RADIAN ? fUnits : fUnits * DEG_TO_RAD;
}

float KMath::RadiansToAngleUnits(float fRadians)
{
    return msAngleUnit == AU_RADIAN ? fRadians : fRadians * RAD_TO_DEG;
}

int KMath::Random()
{
    // The classic C library generator: same constants, same 15 bits.
    gRandomState = gRandomState * 1103515245u + 12345u;
    // Unsigned arithmetic wraps at 2^32, and bits 16 to 30 of the state give 0..32767.
    return static_cast<int>((gRandomState / 65536u) % 32768u);
}

void KMath::RestartRandom()
{
    // Back to the initial state, so the sequence repeats from its first value.
    gRandomState = 1;
}

float KMath::UnitRandom()
{
    // Dividing by 32767 makes both 0 and 1 reachable.
    return static_cast<float>(Random() / 32767.0);
}

float KMath::RangeRandom(float fLow, float fHigh)
{
    // E.g. RangeRandom(2, 6) with Random() at 16383 gives about 2 + 4 * 0.5 = 4.
    return fLow + (fHigh - fLow) * UnitRandom();
}

float KMath::SymmetricRandom()
{
    // Spans -1..1, both ends included.
    return 2.0f * UnitRandom() - 1.0f;
}

bool KMath::PointInTri2D(const KVector2& kPoint, const KVector2& kA, const KVector2& kB,
                         const KVector2& kC)
{
    // The point is inside when it lies on the same side of all three edges.
    KVector2 kEdges[3] = {kB - kA, kC - kB, kA - kC};
    KVector2 kToPoint[3] = {kPoint - kA, kPoint - kB, kPoint - kC};
    bool bAnyPositive = false;
    bool bAnyNegative = false;
    for (int i = 0; i < 3; ++i) {
        // A zero cross product, the point on an edge's line, counts for neither side, so points on
        // the boundary are inside and either winding works.
        float fCross = kEdges[i].x * kToPoint[i].y - kEdges[i].y * kToPoint[i].x;
        bAnyPositive = bAnyPositive || fCross > 0.0f;
        bAnyNegative = bAnyNegative || fCross < 0.0f;
    }
    return !(bAnyPositive && bAnyNegative);
}

std::pair<bool, float> KMath::Intersects(const KRay& kRay, const KPlane& kPlane)
{
    float fDenominator = kPlane.normal.DotProduct(kRay.GetDirection());
    // Rays parallel or nearly parallel to the plane report no hit.
    if (std::fabs(fDenominator) < FLT_EPSILON)
        return std::pair<bool, float>(false, 0.0f);
    // With the plane as n·p + d = 0, t solves n·(origin + t·direction) + d = 0.
    float fNumerator = kPlane.normal.DotProduct(kRay.GetOrigin()) + kPlane.d;
    float fT = -(fNumerator / fDenominator);
    // A plane behind the origin still returns its negative t, with false.
    return std::pair<bool, float>(fT >= 0.0f, fT);
}

std::pair<bool, float> KMath::Intersects(const KRay& kRay, const KSphere& kSphere)
{
    KVector3 kOffset = kRay.GetOrigin() - kSphere.GetCenter();
    float fRadius = kSphere.GetRadius();
    float fC = kOffset.SquaredLength() - fRadius * fRadius;
    // An origin inside or on the sphere counts as a hit at distance 0.
    if (fC <= 0.0f)
        return std::pair<bool, float>(true, 0.0f);

    const KVector3& kDir = kRay.GetDirection();
    float fA = kDir.SquaredLength();
    float fB = 2.0f * kOffset.DotProduct(kDir);
    // E.g. origin (0,0,-5), direction (0,0,1), unit sphere at the origin: C = 24, A = 1, B = -10,
    // discriminant 4, t = (10 - 2) / 2 = 4.
    float fDiscriminant = fB * fB - 4.0f * fA * fC;
    // fA at 0 means a zero direction, which would divide by zero below.
    if (fA <= 0.0f || fDiscriminant < 0.0f)
        return std::pair<bool, float>(false, 0.0f);
    // Outside the sphere both roots share a sign: the nearer one decides.
    float fT = (-fB - std::sqrt(fDiscriminant)) / (2.0f * fA);
    if (fT < 0.0f)
        return std::pair<bool, float>(false, 0.0f);
    return std::pair<bool, float>(true, fT);
}

std::pair<bool, float> KMath::Intersects(const KRay& kRay, const KAxisAlignedBox& kBox)
{
    if (kBox.IsNull())
        return std::pair<bool, float>(false, 0.0f);
    const KVector3& kOrigin = kRay.GetOrigin();
    const KVector3& kDir = kRay.GetDirection();
    const KVector3& kMin = kBox.GetMinimum();
    const KVector3& kMax = kBox.GetMaximum();
    // An inside origin returns 0 before any face test; the null check above is needed because
    // Contains ignores the flag.
    if (kBox.Contains(kOrigin))
        return std::pair<bool, float>(true, 0.0f);

    bool bHit = false;
    float fNearest = 0.0f;
    for (size_t iAxis = 0; iAxis < 3; ++iAxis) {
        // Only the face turned towards the origin can be entered.
        float fFace;
        // An origin within the slab, or moving away on this axis, has no entering face there; the
        // sign test also keeps the division below away from zero.
        if (kOrigin[iAxis] < kMin[iAxis] && kDir[iAxis] > 0.0f)
            fFace = kMin[iAxis];
        else if (kOrigin[iAxis] > kMax[iAxis] && kDir[iAxis] < 0.0f)
            fFace = kMax[iAxis];
        else
            continue;
        float fT = (fFace - kOrigin[iAxis]) / kDir[iAxis];
        KVector3 kPoint = kOrigin + kDir * fT;
        // The other two axes check that the hit point lies within the face's rectangle, bounds
        // included.
        size_t iU = (iAxis + 1) % 3;
        size_t iV = (iAxis + 2) % 3;
        bool bOnFace = kPoint[iU] >= kMin[iU] && kPoint[iU] <= kMax[iU] && kPoint[iV] >= kMin[iV] &&
                       kPoint[iV] <= kMax[iV];
        // Keeps the smallest t among the faces that report a point on the box.
        if (bOnFace && (!bHit || fT < fNearest)) {
            bHit = true;
            fNearest = fT;
        }
    }
    return std::pair<bool, float>(bHit, fNearest);
}

bool KMath::Intersects(const KSphere& kSphere, const KAxisAlignedBox& kBox)
{
    if (kBox.IsNull())
        return false;
    const KVector3& kCenter = kSphere.GetCenter();
    const KVector3& kMin = kBox.GetMinimum();
    const KVector3& kMax = kBox.GetMaximum();
    // Squared distance from the centre to the nearest point of the box.
    float fDistance = 0.0f;
    for (size_t i = 0; i < 3; ++i) {
        float fGap = 0.0f;
        // Per axis the gap is 0 within the slab, else the distance to the nearer bound; centre
        // (3,0,0) against a 0..1 box gives gap 2, squared 4, a hit for radius 2 or more.
        if (kCenter[i] < kMin[i])
            fGap = kMin[i] - kCenter[i];
        else if (kCenter[i] > kMax[i])
            fGap = kCenter[i] - kMax[i];
        fDistance += fGap * fGap;
    }
    float fRadius = kSphere.GetRadius();
    // Touching counts as intersecting.
    return fDistance <= fRadius * fRadius;
}

bool KMath::Intersects(const KPlane& kPlane, const KAxisAlignedBox& kBox)
{
    if (kBox.IsNull())
        return false;
    const KVector3* pkCorners = kBox.GetAllCorners();
    bool bAnyPositive = false;
    bool bAnyNegative = false;
    for (int i = 0; i < 8; ++i) {
        KPlane::Side eSide = kPlane.GetSide(pkCorners[i]);
        // A corner on the plane counts as intersecting at once.
        if (eSide == KPlane::NO_SIDE)
            return true;
        bAnyPositive = bAnyPositive || eSide == KPlane::POSITIVE_SIDE;
        bAnyNegative = bAnyNegative || eSide == KPlane::NEGATIVE_SIDE;
    }
    // Otherwise the plane cuts the box only when corners lie on both sides.
    return bAnyPositive && bAnyNegative;
}

bool KMath::Intersects(const KSphere& kSphere, const KPlane& kPlane)
{
    // GetDistance is signed, hence fabs; touching counts.
    return std::fabs(kPlane.GetDistance(kSphere.GetCenter())) <= kSphere.GetRadius();
}

KVector3 KMath::CalculateTangentSpaceVector(const KVector3& kPosition1, const KVector3& kPosition2,
                                            const KVector3& kPosition3, float fU1, float fV1,
                                            float fU2, float fV2, float fU3, float fV3)
{
    // Solve edge = du · T + dv · B for T over the two edges from vertex 1.
    KVector3 kEdge1 = kPosition2 - kPosition1;
    KVector3 kEdge2 = kPosition3 - kPosition1;
    float fDU1 = fU2 - fU1;
    float fDV1 = fV2 - fV1;
    float fDU2 = fU3 - fU1;
    float fDV2 = fV3 - fV1;
    // A zero determinant means the texture coordinates give no usable basis, and ZERO comes back
    // instead of a unit vector.
    float fDeterminant = fDU1 * fDV2 - fDU2 * fDV1;
    if (fDeterminant == 0.0f)
        return KVector3::ZERO;
    // Cramer's rule for T: with UVs (0,0), (1,0), (0,1) the determinant is 1 and T equals edge 1.
    KVector3 kTangent = (kEdge1 * fDV2 - kEdge2 * fDV1) * (1.0f / fDeterminant);
    // Normalizing drops the scale, so only the tangent's direction is returned.
    kTangent.Normalize();
    return kTangent;
}
