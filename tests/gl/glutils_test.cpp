/*
 * Tests the GLUtils helpers that need no GL context: the extension check without a context, the
 * circle outline points, the recursive grid-line layout and reading channels from a packed colour.
 * The grid cases show that each GridLines call appends its own two lines and then recurses into
 * the positive child before the negative one.
 */
#include "gl/GLUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IsExtensionSupported, EmptyOrBlankNamesAreFalseWithoutAMessage)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(IsExtensionSupported(""));
    // A name containing a space is rejected before any lookup, and no message is printed for it.
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multitexture GL_ARB_vertex_program"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(IsExtensionSupported, NoContextMeansNotSupported)
{
    testing::internal::CaptureStdout();
    // With no current context the check reports the extension as missing and prints a line for it.
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multitexture"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "!OpenGL extension 'GL_ARB_multitexture' not supported\n");
}

TEST(CircleOutline, ThirtySixSegmentsGiveThirtySevenPointsAndTheClosingOne)
{
    const std::vector<float> points = CircleOutline(2.0f, 36);
    // 36 segments give 37 points from 0 to 360 degrees plus one closing point, with two floats per
    // point: 38 * 2 = 76.
    ASSERT_EQ(points.size(), 38u * 2u);
    EXPECT_FLOAT_EQ(points[0], 2.0f);
    EXPECT_FLOAT_EQ(points[1], 0.0f);
    // 90 degrees after 9 steps.
    EXPECT_NEAR(points[18], 0.0f, 1e-5f);
    EXPECT_NEAR(points[19], 2.0f, 1e-5f);
    // 360 degrees, then the closing point.
    EXPECT_NEAR(points[72], 2.0f, 1e-5f);
    EXPECT_NEAR(points[73], 0.0f, 1e-5f);
    // The closing point, point 37, repeats point 0 exactly, whereas point 36 at 360 degrees only
    // matches within rounding.
    EXPECT_FLOAT_EQ(points[74], 2.0f);
    EXPECT_FLOAT_EQ(points[75], 0.0f);
}

TEST(CircleOutline, NoSegmentsNoPoints)
{
    EXPECT_TRUE(CircleOutline(1.0f, 0).empty());
    EXPECT_TRUE(CircleOutline(1.0f, -5).empty());
}

TEST(GridLines, WidthsAndCentresOfTwoLevels)
{
    std::vector<GridLine> lines;
    // Lines are appended in pre-order. The centre's own pair comes first, then the subtree at c +
    // spacing / 4 = 2, which holds 2 and its children at 3 and 1. The subtree at -2 follows at
    // index 8.
    GridLines(0.0f, 8.0f, 2, 10.0f, lines);
    // 1 + 2 + 4 calls, two lines each.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_FLOAT_EQ(lines[0].width, 4.0f);
    EXPECT_FLOAT_EQ(lines[0].x0, 0.0f);
    EXPECT_FLOAT_EQ(lines[0].y0, 5.0f);
    // The centre's first line is vertical at x = 0 and runs from +extent / 2 to -extent / 2, that
    // is from 5 to -5.
    EXPECT_FLOAT_EQ(lines[0].y1, -5.0f);
    EXPECT_FLOAT_EQ(lines[1].x0, 5.0f);
    EXPECT_FLOAT_EQ(lines[1].y0, 0.0f);
    // c + spacing / 4 with levels 1: width 2; its children at 2 +- 1: width 1.
    EXPECT_FLOAT_EQ(lines[2].x0, 2.0f);
    EXPECT_FLOAT_EQ(lines[2].width, 2.0f);
    EXPECT_FLOAT_EQ(lines[4].x0, 3.0f);
    EXPECT_FLOAT_EQ(lines[4].width, 1.0f);
    EXPECT_FLOAT_EQ(lines[6].x0, 1.0f);
    EXPECT_FLOAT_EQ(lines[8].x0, -2.0f);
}

TEST(GridLines, OffCentreGridKeepsWidthOneAtLevelZero)
{
    std::vector<GridLine> lines;
    // An off-centre grid with 0 levels appends a single pair, and its width is 1.
    GridLines(3.0f, 4.0f, 0, 2.0f, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 1.0f);
}

TEST(Colour, ChannelsOfAPackedColour)
{
    const unsigned int colour = 0x11223344u;
    // A packed colour is read as 0xRRGGBBAA, with red in the top byte and alpha in the bottom
    // byte.
    EXPECT_EQ(ColourRed(colour), 0x11);
    EXPECT_EQ(ColourGreen(colour), 0x22);
    EXPECT_EQ(ColourBlue(colour), 0x33);
    EXPECT_EQ(ColourAlpha(colour), 0x44);
    EXPECT_EQ(ColourRed(0xFF000000u), 255);
    EXPECT_EQ(ColourAlpha(0x000000FFu), 255);
}

} // namespace
