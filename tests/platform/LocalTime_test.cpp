/*
 * Compares LocalTime::Now with the C library's broken-down local time taken just before it,
 * checking that year and month agree and that the other fields stay in range.
 */
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(LocalTime, MatchesTheCalendarOfNow)
{
    std::time_t before = std::time(nullptr);
    LocalTime now = LocalTime::Now();
    std::tm parts;
    localtime_r(&before, &parts);
    EXPECT_EQ(now.year, parts.tm_year + 1900);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_EQ(now.month, parts.tm_mon + 1);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.milliseconds, 0);
    EXPECT_LE(now.milliseconds, 999);
}
