/*
 * Implements quaternion algebra and its conversions: products, rotation of vectors, angle–axis and
 * matrix forms, exp/log and the interpolators. FromAxes, ToAxes and the axis getters all go
 * through a KMatrix3 whose columns are the rotated axes. Intermediate builds the control points
 * that Squad blends, and both rest on Log, Exp and Slerp. Nothing here normalises its input, so
 * unit length for rotation work is up to the caller.
 */
#include "math/kquaternion.h"

#include <cmath>

#include "math/kmath.h"

namespace {

// Below this the sine of an angle is treated as zero.
const float kEpsilon = 1e-03f;

}

KQuaternion KQuaternion::operator*(const KQuaternion& q) const
{
    // Each component follows from i² = j² = k² = ijk = −1; the order of the cross terms is why the
    // product does not commute.
    return KQuaternion(w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                       w * q.y + y * q.w + z * q.x - x * q.z,
                       w * q.z + z * q.w + x * q.y - y * q.x);
}

KVector3 KQuaternion::operator*(const KVector3& kVector) const
{
    // Uses v + 2w(u×v) + 2u×(u×v) with u the vector part: two cross products instead of forming
    // q·v·q⁻¹.
    KVector3 kQVec(x, y, z);
    KVector3 kUV = kQVec.CrossProduct(kVector);
    KVector3 kUUV = kQVec.CrossProduct(kUV);
    kUV *= 2.0f * w;
    kUUV *= 2.0f;
    return kVector + kUV + kUUV;
}

float KQuaternion::Normalize()
{
    float fNorm = Norm();
    // Norm is the squared length, so the scale is its reciprocal square root; e.g. Norm 4 gives
    // the factor 0.5.
    if (fNorm > 0.0f)
        *this = *this * (1.0f / std::sqrt(fNorm));
    return fNorm;
}

KQuaternion KQuaternion::Inverse() const
{
    float fNorm = Norm();
    if (fNorm > 0.0f)
        return KQuaternion(w / fNorm, -x / fNorm, -y / fNorm, -z / fNorm);
    return ZERO;
}

void KQuaternion::FromAngleAxis(float fRadians, const KVector3& kAxis)
{
    float fHalf = 0.5f * fRadians;
    float fSin = KMath::Sin(fHalf);
    w = KMath::Cos(fHalf);
    x = fSin * kAxis.x;
    y = fSin * kAxis.y;
    z = fSin * kAxis.z;
}

void KQuaternion::ToAngleAxis(float& rfRadians, KVector3& rkAxis) const
{
    float fSquaredLength = x * x + y * y + z * z;
    if (fSquaredLength > 0.0f) {
        // ACos of w gives half the angle only when the quaternion has unit length.
        rfRadians = 2.0f * KMath::ACos(w);
        float fInvLength = KMath::InvSqrt(fSquaredLength);
        rkAxis = KVector3(x * fInvLength, y * fInvLength, z * fInvLength);
        return;
    }
    rfRadians = 0.0f;
    rkAxis = KVector3::UNIT_X;
}

void KQuaternion::FromRotationMatrix(const KMatrix3& kRotation)
{
    const float(*m)[3] = kRotation.m;
    float fTrace = m[0][0] + m[1][1] + m[2][2];
    // With a positive trace, 4w² = trace + 1 stays well away from zero. For the identity: trace 3,
    // root 2, w = 1, divisor 0.25 and x = y = z = 0.
    if (fTrace > 0.0f) {
        float fRoot = std::sqrt(fTrace + 1.0f);
        w = 0.5f * fRoot;
        fRoot = 0.5f / fRoot;
        x = (m[2][1] - m[1][2]) * fRoot;
        y = (m[0][2] - m[2][0]) * fRoot;
        z = (m[1][0] - m[0][1]) * fRoot;
        return;
    }
    // Start from the largest diagonal element, where the root is largest
    // and the divisions are accurate.
    static const int kNext[3] = {1, 2, 0};
    int i = 0;
    if (m[1][1] > m[0][0])
        i = 1;
    // Picks the index of the largest diagonal element; ties keep the lower index.
    if (m[2][2] > m[i][i])
        i = 2;
    int j = kNext[i];
    int k = kNext[j];
    float* apfVector[3] = {&x, &y, &z};
    float fRoot = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    *apfVector[i] = 0.5f * fRoot;
    fRoot = 0.5f / fRoot;
    // The off-diagonal differences give w and the sums give the other two components, each divided
    // by four times the largest component.
    w = (m[k][j] - m[j][k]) * fRoot;
    *apfVector[j] = (m[j][i] + m[i][j]) * fRoot;
    *apfVector[k] = (m[k][i] + m[i][k]) * fRoot;
}

void KQuaternion::ToRotationMatrix(KMatrix3& rkRotation) const
{
    float fTx = 2.0f * x, fTy = 2.0f * y, fTz = 2.0f * z;
    float(*m)[3] = rkRotation.m;
    m[0][0] = 1.0f - (fTy * y + fTz * z);
    m[0][1] = fTy * x - fTz * w;
    m[0][2] = fTz * x + fTy * w;
    m[1][0] = fTy * x + fTz * w;
    m[1][1] = 1.0f - (fTx * x + fTz * z);
    m[1][2] = fTz * y - fTx * w;
    m[2][0] = fTz * x - fTy * w;
    m[2][1] = fTz * y + fTx * w;
    m[2][2] = 1.0f - (fTx * x + fTy * y);
}

void KQuaternion::FromAxes(const KVector3& kXAxis, const KVector3& kYAxis, const KVector3& kZAxis)
{
    KMatrix3 kRotation;
    kRotation.FromAxes(kXAxis, kYAxis, kZAxis);
    FromRotationMatrix(kRotation);
}

void KQuaternion::ToAxes(KVector3& rkXAxis, KVector3& rkYAxis, KVector3& rkZAxis) const
{
    KMatrix3 kRotation;
    ToRotationMatrix(kRotation);
    rkXAxis = kRotation.GetColumn(0);
    rkYAxis = kRotation.GetColumn(1);
    rkZAxis = kRotation.GetColumn(2);
}

KVector3 KQuaternion::XAxis() const
{
    KMatrix3 kRotation;
    ToRotationMatrix(kRotation);
    return kRotation.GetColumn(0);
}

KVector3 KQuaternion::YAxis() const
{
    KMatrix3 kRotation;
    ToRotationMatrix(kRotation);
    return kRotation.GetColumn(1);
}

KVector3 KQuaternion::ZAxis() const
{
    KMatrix3 kRotation;
    ToRotationMatrix(kRotation);
    return kRotation.GetColumn(2);
}

KQuaternion KQuaternion::Exp() const
{
    // exp(0, θ·u) = (cos θ, sin θ · u); sin θ / θ tends to 1 for small θ.
    float fAngle = std::sqrt(x * x + y * y + z * z);
    float fSin = KMath::Sin(fAngle);
    // The 0.001 cutoff also keeps a zero vector part, θ = 0, away from the 0/0 division.
    float fCoeff = std::fabs(fSin) >= kEpsilon ? fSin / fAngle : 1.0f;
    return KQuaternion(KMath::Cos(fAngle), fCoeff * x, fCoeff * y, fCoeff * z);
}

KQuaternion KQuaternion::Log() const
{
    // log(cos θ, sin θ · u) = (0, θ · u); θ / sin θ tends to 1 for small θ.
    float fCoeff = 1.0f;
    // |w| ≥ 1 means a zero angle, or rounding past one where ACos is undefined; the vector part is
    // then kept as it is.
    if (std::fabs(w) < 1.0f) {
        float fAngle = KMath::ACos(w);
        float fSin = KMath::Sin(fAngle);
        if (std::fabs(fSin) >= kEpsilon)
            fCoeff = fAngle / fSin;
    }
    return KQuaternion(0.0f, fCoeff * x, fCoeff * y, fCoeff * z);
}

KQuaternion KQuaternion::Slerp(float fT, const KQuaternion& rkP, const KQuaternion& rkQ,
                               bool bShortestPath)
{
    float fCos = rkP.Dot(rkQ);
    float fAngle = KMath::ACos(fCos);
    if (std::fabs(fAngle) < kEpsilon)
        return rkP;
    float fInvSin = 1.0f / KMath::Sin(fAngle);
    float fCoeff0 = KMath::Sin((1.0f - fT) * fAngle) * fInvSin;
    float fCoeff1 = KMath::Sin(fT * fAngle) * fInvSin;
    // With a negative dot product the first coefficient is negated; the sum is then no longer unit
    // length, hence the normalisation.
    if (fCos < 0.0f && bShortestPath) {
        fCoeff0 = -fCoeff0;
        KQuaternion kResult = fCoeff0 * rkP + fCoeff1 * rkQ;
        kResult.Normalize();
        return kResult;
    }
    return fCoeff0 * rkP + fCoeff1 * rkQ;
}

KQuaternion KQuaternion::SlerpExtraSpins(float fT, const KQuaternion& rkP, const KQuaternion& rkQ,
                                         int iExtraSpins)
{
    float fAngle = KMath::ACos(rkP.Dot(rkQ));
    if (std::fabs(fAngle) < kEpsilon)
        return rkP;
    // Each extra spin adds π to the angle swept, phased in linearly with t; at t = 1 the phase is
    // π·iExtraSpins.
    float fPhase = KMath::PI * static_cast<float>(iExtraSpins) * fT;
    float fInvSin = 1.0f / KMath::Sin(fAngle);
    float fCoeff0 = KMath::Sin((1.0f - fT) * fAngle - fPhase) * fInvSin;
    float fCoeff1 = KMath::Sin(fT * fAngle + fPhase) * fInvSin;
    return fCoeff0 * rkP + fCoeff1 * rkQ;
}

void KQuaternion::Intermediate(const KQuaternion& rkQ0, const KQuaternion& rkQ1,
                               const KQuaternion& rkQ2, const KQuaternion& rkQ3, KQuaternion& rkA,
                               KQuaternion& rkB)
{
    // s_i = q_i · exp(−(log(q_i⁻¹·q_{i−1}) + log(q_i⁻¹·q_{i+1})) / 4).
    KQuaternion kQ1Inv = rkQ1.UnitInverse();
    KQuaternion kQ2Inv = rkQ2.UnitInverse();
    // Each sum adds the logs of the neighbours as seen from the middle quaternion; unit inputs let
    // the conjugate stand for the inverse.
    KQuaternion kSumA = (kQ1Inv * rkQ0).Log() + (kQ1Inv * rkQ2).Log();
    KQuaternion kSumB = (kQ2Inv * rkQ1).Log() + (kQ2Inv * rkQ3).Log();
    rkA = rkQ1 * (kSumA * -0.25f).Exp();
    rkB = rkQ2 * (kSumB * -0.25f).Exp();
}

KQuaternion KQuaternion::Squad(float fT, const KQuaternion& rkP, const KQuaternion& rkA,
                               const KQuaternion& rkB, const KQuaternion& rkQ, bool bShortestPath)
{
    // The inner blend's weight is 2t(1 − t): 0 at both ends, so the curve passes through rkP and
    // rkQ, and 0.5 at t = 0.5.
    float fSlerpT = 2.0f * fT * (1.0f - fT);
    KQuaternion kOuter = Slerp(fT, rkP, rkQ, bShortestPath);
    KQuaternion kInner = Slerp(fT, rkA, rkB);
    return Slerp(fSlerpT, kOuter, kInner);
}

KQuaternion KQuaternion::Nlerp(float fT, const KQuaternion& rkP, const KQuaternion& rkQ)
{
    // The linear blend of two unit quaternions is shorter than unit length between the ends, hence
    // the normalisation.
    KQuaternion kResult = rkP * (1.0f - fT) + rkQ * fT;
    kResult.Normalize();
    return kResult;
}
