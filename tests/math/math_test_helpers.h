/*
 * Gives gtest assertion predicates that compare 3-vectors, 3x3 and 4x4 matrices, and quaternions
 * component by component within an absolute tolerance. They are meant for use inside EXPECT_TRUE.
 * Each returns success only when every component differs by at most fTol. Otherwise the failure
 * message shows both operands, or for matrices the first mismatching element in row-major scan
 * order. Passing a tolerance of 0 turns them into exact comparisons.
 */
#ifndef TARNHAL_TESTS_MATH_HELPERS_H
#define TARNHAL_TESTS_MATH_HELPERS_H

#include <gtest/gtest.h>

#include "math/kmatrix3.h"
#include "math/kmatrix4.h"
#include "math/kquaternion.h"
#include "math/kvector3.h"

// Element-wise comparisons within a tolerance, naming the first mismatch.
inline testing::AssertionResult Near3(const KVector3& a, const KVector3& b, float fTol = 1e-5f)
{
    // The check is written as !(diff <= tol) so that a NaN difference, for which every comparison
    // is false, counts as a mismatch instead of passing.
    for (size_t i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) <= fTol))
            return testing::AssertionFailure()
                   << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                   << ", " << b.z << ")";
    return testing::AssertionSuccess();
}

inline testing::AssertionResult NearM3(const KMatrix3& a, const KMatrix3& b, float fTol = 1e-5f)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(a.m[r][c] - b.m[r][c]) <= fTol))
                return testing::AssertionFailure() << "element [" << r << "][" << c
                                                   << "]: " << a.m[r][c] << " vs " << b.m[r][c];
    return testing::AssertionSuccess();
}

inline testing::AssertionResult NearM4(const KMatrix4& a, const KMatrix4& b, float fTol = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(a.m[r][c] - b.m[r][c]) <= fTol))
                return testing::AssertionFailure() << "element [" << r << "][" << c
                                                   << "]: " << a.m[r][c] << " vs " << b.m[r][c];
    return testing::AssertionSuccess();
}

inline testing::AssertionResult NearQ(const KQuaternion& a, const KQuaternion& b,
                                      float fTol = 1e-5f)
{
    // A NaN in any component makes one of these comparisons false, so the result falls through to
    // the failure branch.
    if (std::fabs(a.w - b.w) <= fTol && std::fabs(a.x - b.x) <= fTol &&
        std::fabs(a.y - b.y) <= fTol && std::fabs(a.z - b.z) <= fTol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.w << ", "
           << b.x << ", " << b.y << ", " << b.z << ")";
}

#endif
