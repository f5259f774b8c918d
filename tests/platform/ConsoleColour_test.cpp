/*
 * Checks which ANSI escape each console attribute maps to, and that a string stream receives only
 * the text.
 */
#include "platform/ConsoleColour.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ConsoleColour, MapsTheThreeAttributes)
{
    EXPECT_EQ(ConsoleColour::EscapeFor(0x0C), "\033[1;31m");
    EXPECT_EQ(ConsoleColour::EscapeFor(0x0A), "\033[1;32m");
    EXPECT_EQ(ConsoleColour::EscapeFor(0x07), "\033[0m");
    EXPECT_EQ(ConsoleColour::EscapeFor(0x1F), "");
}

TEST(ConsoleColour, WritesNothingToOtherStreams)
{
    std::ostringstream out;
    // Apply returns the stream, so text can be chained onto it; only that text reaches the string.
    ConsoleColour::Apply(out, 0x0C) << "Tarnhal";
    ConsoleColour::Apply(out, 0x07);
    EXPECT_EQ(out.str(), "Tarnhal");
}
