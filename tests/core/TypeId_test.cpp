#include <gtest/gtest.h>

#include "core/TypeId.h"

namespace {

TEST(TypeIdTest, NumberedOnFirstRequestFromOneCounter)
{
    int first = 0, second = 0;
    const int before = TypeIdCounter;
    EXPECT_EQ(before + 1, RequestTypeId(first));
    EXPECT_EQ(before + 2, RequestTypeId(second));
    // Asked again, a class keeps its id and the counter does not move.
    EXPECT_EQ(before + 1, RequestTypeId(first));
    EXPECT_EQ(before + 2, TypeIdCounter);
}

} // namespace
