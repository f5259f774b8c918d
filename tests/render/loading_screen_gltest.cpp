/*
 * Checks on an 800x600 window that ShowLoadingScreen paints a dark blue bar with a white frame and
 * the message inside it, prints nothing, and leaves depth testing and blending off. Before each
 * test the fixture opens the window, mounts the test data and loads the default font, and it
 * unloads the font afterwards. Expected positions are written on the virtual screen and turned
 * into window pixels by X and Y. The second test clears to red first and checks that drawing
 * without a clear keeps that red outside the bar.
 */
#include "../gl/GLTestSupport.h"

#include "core/CfoNode.h"
#include "gl/Window.h"
#include "render/FontResource.h"
#include "render/LoadingScreen.h"
#include "resources/ResourceHandle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using gltest::Box;
using gltest::Picture;
using gltest::Rgb;

class LoadingScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Screen and virtual sizes match here, so X and Y map one to one: X(690) = 690 * 800 / 800
        // = 690.
        ScreenWidth = VirtualWidth = 800;
        ScreenHeight = VirtualHeight = 600;
        node.reset(new CfoNode("Window", "", nullptr));
        ASSERT_TRUE(window.Init(node.get()));
        gltest::MountData();
        // The test measures the message with this default font, so it has to be loaded before
        // anything is drawn.
        ASSERT_TRUE(ResourceHandle<FontResource>::DefaultResource.Load("system/tahoma2.glf"));
    }
    // The default resource is shared by every test, so unloading it makes the next SetUp load it
    // again from scratch.
    void TearDown() override { ResourceHandle<FontResource>::DefaultResource.Unload(); }

    // Virtual screen to window pixels.
    static int X(float v) { return static_cast<int>(v * ScreenWidth / VirtualWidth); }
    static int Y(float v) { return static_cast<int>(v * ScreenHeight / VirtualHeight); }

    std::unique_ptr<CfoNode> node;
    Window window;
};

TEST_F(LoadingScreen, DrawsAFramedBarWithTheMessageInside)
{
    testing::internal::CaptureStdout();
    ShowLoadingScreen("Loading...", true);
    // The captured output must be empty: drawing the screen writes nothing to stdout.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    // The saved picture is only kept for inspection; no check reads it back.
    picture.Save(TARNHAL_TEST_TMP "/loading_screen.ppm");

    // The bar spans (307.2, 353.28) to (716.8, 414.72) on the virtual screen.
    const Rgb fill = picture.At(X(690), Y(400));
    EXPECT_EQ(fill.r, 0);
    EXPECT_EQ(fill.g, 0);
    EXPECT_NEAR(fill.b, 77, 2);
    const Rgb outside = picture.At(X(250), Y(384));
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
    const Rgb above = picture.At(X(512), Y(340));
    EXPECT_EQ(above.r + above.g + above.b, 0);
    // The white frame: on each edge of the bar, within a pixel of it.
    const Box frame = gltest::BrightBox(picture, 200, X(290), Y(340), X(730), Y(430));
    ASSERT_FALSE(frame.empty);
    EXPECT_NEAR(frame.x0, X(307.2f), 1);
    EXPECT_NEAR(frame.x1, X(716.8f), 1);
    EXPECT_NEAR(frame.y0, Y(353.28f), 1);
    EXPECT_NEAR(frame.y1, Y(414.72f), 1);

    // The message, inside the frame: from x = 348.16 and y = 368.64 down.
    TextSize size;
    ResourceHandle<FontResource>::DefaultResource.GetFont().GetStringSize("Loading...", &size);
    // The message is expected at half its measured size, so its right edge lies at 348.16 + width
    // * 0.5.
    const float right = 348.16f + size.width * 0.5f;
    const float bottom = 368.64f + size.height * 0.5f;
    // The region is inset 2 pixels from the frame so the white frame is not taken for text, and
    // the lower threshold of 128 also catches softer glyph pixels.
    const Box text = gltest::BrightBox(picture, 128, X(307.2f) + 2, Y(353.28f) + 2, X(716.8f) - 2,
                                       Y(414.72f) - 2);
    ASSERT_FALSE(text.empty);
    EXPECT_GE(text.x0, X(348.16f));
    EXPECT_LE(text.x0, X(348.16f) + 4);
    EXPECT_LE(text.x1, X(right) + 1);
    // The last glyph may end up to 8 pixels short of the measured width, but not more than a pixel
    // past it.
    EXPECT_GE(text.x1, X(right) - 8);
    EXPECT_GE(text.y0, Y(368.64f));
    EXPECT_LE(text.y1, Y(bottom) + 1);
    // The message's bottom edge must stay above the bar's lower edge at 414.72.
    EXPECT_LT(bottom, 414.72f);

    // The state it leaves.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // The current colour's four components must add up to 4, as they do for opaque white.
    EXPECT_FLOAT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
}

TEST_F(LoadingScreen, WithoutClearDrawsOverTheLastFrame)
{
    // The red background stands in for the last frame and must survive because the call below does
    // not clear.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ShowLoadingScreen("Loading...", false);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const Rgb outside = picture.At(X(100), Y(100));
    EXPECT_EQ(outside.r, 255);
    EXPECT_EQ(outside.g, 0);
    const Rgb fill = picture.At(X(690), Y(400));
    EXPECT_NEAR(fill.b, 77, 2);
}

} // namespace
