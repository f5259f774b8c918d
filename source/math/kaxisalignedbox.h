#ifndef TARNHAL_MATH_KAXISALIGNEDBOX_H
#define TARNHAL_MATH_KAXISALIGNEDBOX_H

#include "math/kvector3.h"

// An axis-aligned box with its eight corners cached. A null box holds no
// space for Merge and the intersection tests; its stored extents still
// answer Contains, GetCenter and GetSize. Default construction gives a null
// box whose extents are ±0.5.
class KAxisAlignedBox
{
public:
    KAxisAlignedBox();

    // Set extents, clear the null flag and recompute the corners.
    void SetExtents(const KVector3& kMinimum, const KVector3& kMaximum);
    void SetMinimum(float fX, float fY, float fZ);
    void SetMaximum(float fX, float fY, float fZ);

    // Sets only the flag; extents and corners stay as they are.
    void SetNull() { mNull = true; }
    bool IsNull() const { return mNull; }

    const KVector3& GetMinimum() const { return mMinimum; }
    const KVector3& GetMaximum() const { return mMaximum; }
    KVector3 GetCenter() const { return (mMaximum + mMinimum) * 0.5f; }
    KVector3 GetSize() const { return mMaximum - mMinimum; }

    // The eight corners: 0 to 3 around the minimum-z face, 4 to 7 around the
    // maximum-z face, corner 4 opposite corner 0. A null box has none
    // (asserted in the debug configuration; the stale cache otherwise).
    const KVector3* GetAllCorners() const;

    // Grows this box to hold kOther. A null kOther changes nothing; a null
    // box takes kOther's extents.
    void Merge(const KAxisAlignedBox& kOther);

    // True when kPoint lies within the extents, bounds included. The null
    // flag is not consulted.
    bool Contains(const KVector3& kPoint) const;

private:
    void UpdateCorners();

    KVector3 mMinimum;
    KVector3 mMaximum;
    bool mNull;
    KVector3 mCorners[8];
};

#endif
