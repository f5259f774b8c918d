/*
 * Keeps an axis-aligned box's extents and its eight cached corners in step: every setter clears
 * the null flag and recomputes the corners, while Merge grows the box to the per-axis floor and
 * ceiling of both extents.
 */
#include "math/kaxisalignedbox.h"

#include "base/Assert.h"

KAxisAlignedBox::KAxisAlignedBox()
    : mMinimum(-0.5f, -0.5f, -0.5f), mMaximum(0.5f, 0.5f, 0.5f), mNull(true)
{
    // The corners are filled even for the null default box, so the cache never holds uninitialised
    // values.
    UpdateCorners();
}

void KAxisAlignedBox::SetExtents(const KVector3& kMinimum, const KVector3& kMaximum)
{
    mMinimum = kMinimum;
    mMaximum = kMaximum;
    mNull = false;
    UpdateCorners();
}

void KAxisAlignedBox::SetMinimum(float fX, float fY, float fZ)
{
    mMinimum = KVector3(fX, fY, fZ);
    mNull = false;
    UpdateCorners();
}

void KAxisAlignedBox::SetMaximum(float fX, float fY, float fZ)
{
    mMaximum = KVector3(fX, fY, fZ);
    mNull = false;
    UpdateCorners();
}

const KVector3* KAxisAlignedBox::GetAllCorners() const
{
    K_ASSERT(!mNull && "Can't get corners of a null AAB");
    return mCorners;
}

void KAxisAlignedBox::Merge(const KAxisAlignedBox& kOther)
{
    if (kOther.mNull)
        return;
    if (mNull) {
        SetExtents(kOther.mMinimum, kOther.mMaximum);
        return;
    }
    // E.g. merging (0,0,0)-(1,1,1) with (-1,2,0)-(0,3,1) gives (-1,0,0)-(1,3,1).
    KVector3 kMinimum = mMinimum;
    KVector3 kMaximum = mMaximum;
    kMinimum.MakeFloor(kOther.mMinimum);
    kMaximum.MakeCeil(kOther.mMaximum);
    SetExtents(kMinimum, kMaximum);
}

bool KAxisAlignedBox::Contains(const KVector3& kPoint) const
{
    return mMinimum.x <= kPoint.x && kPoint.x <= mMaximum.x && mMinimum.y <= kPoint.y &&
           kPoint.y <= mMaximum.y && mMinimum.z <= kPoint.z && kPoint.z <= mMaximum.z;
}

void KAxisAlignedBox::UpdateCorners()
{
    const KVector3& m = mMinimum;
    const KVector3& M = mMaximum;
    mCorners[0] = KVector3(m.x, m.y, m.z);
    mCorners[1] = KVector3(m.x, M.y, m.z);
    mCorners[2] = KVector3(M.x, M.y, m.z);
    mCorners[3] = KVector3(M.x, m.y, m.z);
    // Corner 4 is the full maximum, diagonal from corner 0; corner 6 lies straight above corner 0
    // along z.
    mCorners[4] = KVector3(M.x, M.y, M.z);
    mCorners[5] = KVector3(m.x, M.y, M.z);
    mCorners[6] = KVector3(m.x, m.y, M.z);
    mCorners[7] = KVector3(M.x, m.y, M.z);
}
