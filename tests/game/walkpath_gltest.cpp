#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>

#include "core/CfoDocument.h"
#include "game/WalkPath.h"
#include "render/FontResource.h"

namespace {

using gltest::Picture;
using gltest::Rgb;

// A window with a pixel-unit view, y up, and the data folder's system font.
class WalkPathGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        font = new FontResource();
        ASSERT_TRUE(font->Load("system/tahoma2.glf"));
    }
    static void TearDownTestSuite()
    {
        delete font;
        font = nullptr;
        CloseWindow();
    }

    void SetUp() override
    {
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, ScreenWidth, 0, ScreenHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Pixel at (x, y) of the y-up view.
    static Rgb At(const Picture& picture, int x, int y)
    {
        return picture.At(x, picture.Height() - 1 - y);
    }

    static inline FontResource* font = nullptr;
};

int CountWhite(const Picture& picture, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Rgb c = picture.At(x, picture.Height() - 1 - y);
            count += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
        }
    return count;
}

}

TEST_F(WalkPathGL, GreyLinksWhiteCirclesAndLabelsAtEachWaypoint)
{
    CfoDocument document;
    // Waypoint 1 also links to 7, which does not exist: that line is skipped.
    ASSERT_TRUE(document.Parse("walk_path={{{1}100,200}{{0,7}400,200}{{}250,400}}"));
    WalkPath path;
    path.Load(document.FindChild("walk_path"));
    path.DebugDraw(font);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/walkpath_debug.ppm");

    // The link line, halfway between waypoints 0 and 1.
    const Rgb mid = At(picture, 250, 200);
    EXPECT_NEAR(mid.r, 102, 3);
    EXPECT_EQ(mid.r, mid.g);
    EXPECT_EQ(mid.g, mid.b);
    // Nothing toward the missing waypoint 7 or the origin, nor to the unlinked one.
    EXPECT_EQ(At(picture, 200, 100).r, 0);
    EXPECT_EQ(At(picture, 250, 300).r, 0);
    // A white circle of radius 2 around each waypoint, its centre open.
    for (int x : {100, 400, 250}) {
        const int y = x == 250 ? 400 : 200;
        EXPECT_GT(CountWhite(picture, x - 3, y - 3, x + 3, y + 3), 4) << x;
    }
    EXPECT_EQ(At(picture, 250, 400).r, 0);
    // The labels "#0", "#1", "#2" start at (x, -y) of the font's mirrored
    // frame, that is at the waypoint, and grow toward +y of this view.
    EXPECT_GT(CountWhite(picture, 103, 203, 140, 230), 5);
    EXPECT_GT(CountWhite(picture, 403, 203, 440, 230), 5);
    EXPECT_GT(CountWhite(picture, 253, 403, 290, 430), 5);
    EXPECT_EQ(CountWhite(picture, 103, 170, 140, 197), 0);
}
