/*
 * Draws with the debug-drawing helpers into the back buffer, reads the frame back as a Picture and
 * checks which pixels are lit and in which colour. The fixture's SetUp clears to black and turns
 * off depth testing and texturing. It maps one unit to one window pixel with y up, so a coordinate
 * such as 100.5 falls on the centre of pixel 100. At flips rows so that tests can use the same
 * y-up coordinates they drew with. Each test draws first and reads the picture afterwards, because
 * later drawing calls would not appear in a picture that has already been read.
 */
#include "GLTestSupport.h"

#include "core/CfoNode.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "math/kaxisalignedbox.h"
#include "math/kvector2.h"
#include "math/kvector3.h"

#include <gtest/gtest.h>

namespace {

using gltest::Picture;
using gltest::Rgb;

// A window with a y-up projection in window pixels and a clear black frame.
class DebugDrawing : public gltest::WindowTest
{
protected:
    void SetUp() override
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The near and far planes at -1000 and 1000 keep shapes with small z values, such as the
        // box's -1 to 1, from being clipped.
        glOrtho(0.0, ScreenWidth, 0.0, ScreenHeight, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1.0f, 1.0f, 1.0f);
        glLineWidth(1.0f);
    }

    // The pixel at (x, y) with y counted from the bottom, as drawn.
    static Rgb At(const Picture& picture, int x, int y)
    {
        // Picture rows count from the top, so y drawn from the bottom becomes row ScreenHeight - 1
        // - y; y = 0 reads the last row.
        return picture.At(x, ScreenHeight - 1 - y);
    }
    // The frame is cleared to black, so any non-zero channel means something was drawn there.
    static bool Lit(const Rgb& c) { return c.r + c.g + c.b > 0; }
};

TEST_F(DebugDrawing, ArrowPointsAlongItsDirectionInItsColour)
{
    // The packed colour is red 0xFF, green 0, blue 0 and alpha 0x80, read in the same channel
    // order that the Colour test in glutils_test checks.
    DrawArrow(KVector2(100.5f, 100.5f), KVector2(0.0f, 3.0f), 50.0f, 0xFF000080u);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const Rgb shaft = At(picture, 100, 130);
    EXPECT_EQ(shaft.r, 255);
    EXPECT_EQ(shaft.g + shaft.b, 0);
    // Nothing at (130, 100) shows that the arrow follows its direction (0, 3) up the y axis rather
    // than along x.
    EXPECT_FALSE(Lit(At(picture, 130, 100)));
    // The pixel 60 above the start is dark, so the arrow stops at its length of 50 and is not
    // stretched by the direction's magnitude of 3.
    EXPECT_FALSE(Lit(At(picture, 100, 160)));
}

TEST_F(DebugDrawing, CircleOutlineAroundItsCentre)
{
    DrawCircle(50.0f, 200.5f, 200.5f, 36);
    // Zero and negative segment counts are drawn over a second centre so that any stray output
    // would show near (500, 200).
    DrawCircle(50.0f, 500.5f, 200.5f, 0);
    DrawCircle(50.0f, 500.5f, 200.5f, -3);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(Lit(At(picture, 250, 200)));
    EXPECT_TRUE(Lit(At(picture, 200, 250)));
    EXPECT_TRUE(Lit(At(picture, 150, 200)));
    // The centre is unlit, so only the outline is drawn and the circle is not filled.
    EXPECT_FALSE(Lit(At(picture, 200, 200)));
    // No segments, nothing drawn.
    EXPECT_FALSE(Lit(At(picture, 550, 200)));
    EXPECT_FALSE(Lit(At(picture, 500, 200)));
}

TEST_F(DebugDrawing, BoxEdgesAtItsCornersAroundItsCentre)
{
    KAxisAlignedBox box;
    // The corners give edges at x = 300 and 400 and at y = 300 and 350, and a centre at (350,
    // 325).
    box.SetExtents(KVector3(300.5f, 300.5f, -1.0f), KVector3(400.5f, 350.5f, 1.0f));
    DrawBox(box);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(Lit(At(picture, 300, 325)));
    EXPECT_TRUE(Lit(At(picture, 400, 325)));
    EXPECT_TRUE(Lit(At(picture, 350, 300)));
    EXPECT_TRUE(Lit(At(picture, 350, 350)));
    EXPECT_FALSE(Lit(At(picture, 350, 325)));
    // x = 420 is 20 pixels outside the right edge, so the box does not extend past its extents.
    EXPECT_FALSE(Lit(At(picture, 420, 325)));
}

TEST_F(DebugDrawing, AxesInTheirColoursWithConesAtTheTips)
{
    // Texturing is enabled before the call so that the check afterwards shows DrawAxes turns it
    // off.
    glEnable(GL_TEXTURE_2D);
    glTranslatef(200.5f, 200.5f, 0.0f);
    DrawAxes(100.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const Rgb xAxis = At(picture, 250, 200);
    EXPECT_EQ(xAxis.r, 255);
    EXPECT_EQ(xAxis.g + xAxis.b, 0);
    const Rgb yAxis = At(picture, 200, 250);
    EXPECT_EQ(yAxis.g, 255);
    EXPECT_EQ(yAxis.r + yAxis.b, 0);
    // The x cone runs from 300 to 350 with a base 10 wide either side.
    const Rgb cone = At(picture, 310, 206);
    EXPECT_EQ(cone.r, 255);
    EXPECT_FALSE(Lit(At(picture, 310, 214)));
    // x = 360 is past the cone's tip at 350.
    EXPECT_FALSE(Lit(At(picture, 360, 200)));
    // The y cone, likewise, above the y axis.
    EXPECT_EQ(At(picture, 206, 310).g, 255);
    // DrawAxes leaves texturing disabled and the current colour pure blue, and later drawing in
    // the same context inherits that state.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[2], 1.0f);
}

TEST_F(DebugDrawing, GridLinesThroughTheCentreAndItsHalves)
{
    glTranslatef(400.5f, 300.5f, 0.0f);
    // By the GridLines rules tested in glutils_test, spacing 100 with 2 levels gives lines at
    // offsets 0 (width 4), ±25 (width 2) and ±12.5 and ±37.5 (width 1). Each line reaches half of
    // the 200 extent, which is 100, either side of the centre.
    DrawGrid(0.0f, 100.0f, 2, 200.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    // Lines through the centre, 4 wide; at +-25, 2 wide; at +-12.5 and +-37.5
    // from those, 1 wide.
    int centreWidth = 0;
    int quarterWidth = 0;
    int eighthWidth = 0;
    // Columns 390 to 409 straddle the centre line at x = 400, 420 to 430 straddle x = 425, and 432
    // to 442 straddle x = 437.5. Counting the lit pixels in each range measures the width of each
    // line.
    for (int x = 390; x < 410; ++x)
        centreWidth += Lit(At(picture, x, 350));
    for (int x = 420; x < 431; ++x)
        quarterWidth += Lit(At(picture, x, 350));
    for (int x = 432; x < 443; ++x)
        eighthWidth += Lit(At(picture, x, 350));
    EXPECT_EQ(centreWidth, 4);
    EXPECT_EQ(quarterWidth, 2);
    EXPECT_EQ(eighthWidth, 1);
    EXPECT_TRUE(Lit(At(picture, 375, 350)));
    // (450, 325) lies on the horizontal line at y offset +25, which spans x from 300 to 500.
    EXPECT_TRUE(Lit(At(picture, 450, 325)));
    // x = 418 lies between the lines at 412.5 and 425, so it stays dark.
    EXPECT_FALSE(Lit(At(picture, 418, 350)));
    // Nothing beyond half the extent.
    EXPECT_FALSE(Lit(At(picture, 400, 410)));
}

} // namespace
