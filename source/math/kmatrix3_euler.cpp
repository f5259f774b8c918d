// Euler-angle conversions of KMatrix3 in the six axis orders.
//
// All six come from one factorisation. For the order (i, j, k) of axes,
// M = Ri(a) · Rj(b) · Rk(c), and with s = +1 for a cyclic order (XYZ, YZX,
// ZXY) and −1 otherwise:
//   M[i][k] = s·sin b,
//   M[j][k] = −s·sin a·cos b,  M[k][k] = cos a·cos b,
//   M[i][j] = −s·cos b·sin c,  M[i][i] = cos b·cos c.
// When cos b = 0, only a ± c is fixed; then c = 0 and
//   M[k][j] = s·sin a, M[j][j] = cos a.

#include "math/kmatrix3.h"

#include "math/kmath.h"

namespace {

struct AxisOrder
{
    int i, j, k;
    float s;
};

const AxisOrder kOrderXYZ = {0, 1, 2, 1.0f};
const AxisOrder kOrderXZY = {0, 2, 1, -1.0f};
const AxisOrder kOrderYXZ = {1, 0, 2, -1.0f};
const AxisOrder kOrderYZX = {1, 2, 0, 1.0f};
const AxisOrder kOrderZXY = {2, 0, 1, 1.0f};
const AxisOrder kOrderZYX = {2, 1, 0, -1.0f};

// Rotation about one coordinate axis, built element by element so that the
// untouched row and column stay exactly 0 and 1.
KMatrix3 AxisRotation(int iAxis, float fRadians)
{
    float fCos = KMath::Cos(fRadians);
    float fSin = KMath::Sin(fRadians);
    int j = (iAxis + 1) % 3;
    int k = (iAxis + 2) % 3;
    KMatrix3 kRotation = KMatrix3::IDENTITY;
    kRotation.m[j][j] = fCos;
    kRotation.m[k][k] = fCos;
    kRotation.m[j][k] = -fSin;
    kRotation.m[k][j] = fSin;
    return kRotation;
}

KMatrix3 FromEuler(const AxisOrder& o, float fA, float fB, float fC)
{
    return AxisRotation(o.i, fA) * AxisRotation(o.j, fB) * AxisRotation(o.k, fC);
}

bool ToEuler(const KMatrix3& kM, const AxisOrder& o, float& rfA, float& rfB, float& rfC)
{
    const float(*m)[3] = kM.m;
    float fSinB = o.s * m[o.i][o.k];
    rfB = KMath::ASin(fSinB);
    if (fSinB < 1.0f && fSinB > -1.0f) {
        rfA = KMath::ATan2(-o.s * m[o.j][o.k], m[o.k][o.k]);
        rfC = KMath::ATan2(-o.s * m[o.i][o.j], m[o.i][o.i]);
        return true;
    }
    // Gimbal lock: the first and last axes coincide.
    rfA = KMath::ATan2(o.s * m[o.k][o.j], m[o.j][o.j]);
    rfC = 0.0f;
    return false;
}

}

bool KMatrix3::ToEulerAnglesXYZ(float& rfYAngle, float& rfPAngle, float& rfRAngle) const
{
    return ToEuler(*this, kOrderXYZ, rfYAngle, rfPAngle, rfRAngle);
}

bool KMatrix3::ToEulerAnglesXZY(float& rfYAngle, float& rfPAngle, float& rfRAngle) const
{
    return ToEuler(*this, kOrderXZY, rfYAngle, rfPAngle, rfRAngle);
}

bool KMatrix3::ToEulerAnglesYXZ(float& rfYAngle, float& rfPAngle, float& rfRAngle) const
{
    return ToEuler(*this, kOrderYXZ, rfYAngle, rfPAngle, rfRAngle);
}

bool KMatrix3::ToEulerAnglesYZX(float& rfYAngle, float& rfPAngle, float& rfRAngle) const
{
    return ToEuler(*this, kOrderYZX, rfYAngle, rfPAngle, rfRAngle);
}

bool KMatrix3::ToEulerAnglesZXY(float& rfYAngle, float& rfPAngle, float& rfRAngle) const
{
    return ToEuler(*this, kOrderZXY, rfYAngle, rfPAngle, rfRAngle);
}

bool KMatrix3::ToEulerAnglesZYX(float& rfYAngle, float& rfPAngle, float& rfRAngle) const
{
    return ToEuler(*this, kOrderZYX, rfYAngle, rfPAngle, rfRAngle);
}

void KMatrix3::FromEulerAnglesXYZ(float fYAngle, float fPAngle, float fRAngle)
{
    *this = FromEuler(kOrderXYZ, fYAngle, fPAngle, fRAngle);
}

void KMatrix3::FromEulerAnglesXZY(float fYAngle, float fPAngle, float fRAngle)
{
    *this = FromEuler(kOrderXZY, fYAngle, fPAngle, fRAngle);
}

void KMatrix3::FromEulerAnglesYXZ(float fYAngle, float fPAngle, float fRAngle)
{
    *this = FromEuler(kOrderYXZ, fYAngle, fPAngle, fRAngle);
}

void KMatrix3::FromEulerAnglesYZX(float fYAngle, float fPAngle, float fRAngle)
{
    *this = FromEuler(kOrderYZX, fYAngle, fPAngle, fRAngle);
}

void KMatrix3::FromEulerAnglesZXY(float fYAngle, float fPAngle, float fRAngle)
{
    *this = FromEuler(kOrderZXY, fYAngle, fPAngle, fRAngle);
}

void KMatrix3::FromEulerAnglesZYX(float fYAngle, float fPAngle, float fRAngle)
{
    *this = FromEuler(kOrderZYX, fYAngle, fPAngle, fRAngle);
}
