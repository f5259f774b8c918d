#include "GLTestSupport.h"

#include "core/CfoNode.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "render/FontResource.h"
#include "resources/ResourceHandle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using gltest::Box;
using gltest::Picture;
using gltest::Rgb;

// A "Window" node with the given keys. The screen globals go back to their
// initial values, as in a fresh process.
std::unique_ptr<CfoNode> WindowNode(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    ScreenWidth = VirtualWidth = 800;
    ScreenHeight = VirtualHeight = 600;
    std::unique_ptr<CfoNode> node(new CfoNode("Window", "", nullptr));
    for (const auto& key : keys)
        node->CreateChild(key.first, key.second);
    return node;
}

TEST(Window, DefaultsOpen800x600WithA1024x768VirtualScreen)
{
    Window window;
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.GetBitsPerPixel(), 32);
    std::unique_ptr<CfoNode> node = WindowNode({});
    ASSERT_TRUE(window.Init(node.get()));
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_EQ(ScreenHeight, 600);
    EXPECT_EQ(VirtualWidth, 1024);
    EXPECT_EQ(VirtualHeight, 768);
    EXPECT_EQ(window.GetMultisample(), 0u);
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_STREQ(title, "Orlec");
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    // The entry points that start-up requires are there.
    EXPECT_TRUE(GLExt.HasTextureCompression);
    EXPECT_TRUE(GLExt.HasBufferObjects);
    EXPECT_TRUE(GLExt.HasMultitexture);
    EXPECT_TRUE(GLExt.HasPrograms);
}

TEST(Window, MissingNodeIsRefused)
{
    Window window;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(window.Init(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Window configuration node not defined\n");
}

TEST(Window, ScreenSizeComesFromTheOpenedSurface)
{
    const char* sizes[][2] = {{"0", "0"}, {"-5", "abc"}, {"640", "480"}};
    for (const auto& size : sizes) {
        Window window;
        std::unique_ptr<CfoNode> node = WindowNode({{"width", size[0]}, {"height", size[1]}});
        ASSERT_TRUE(window.Init(node.get())) << size[0] << "x" << size[1];
        EXPECT_GT(ScreenWidth, 0);
        EXPECT_GT(ScreenHeight, 0);
        EXPECT_EQ(ScreenWidth, SDL_GetVideoSurface()->w);
        EXPECT_EQ(ScreenHeight, SDL_GetVideoSurface()->h);
        EXPECT_EQ(VirtualWidth, 1024);
    }
    EXPECT_EQ(ScreenWidth, 640);
}

TEST(Window, MultisampleAsksForThatManySamples)
{
    Window window;
    std::unique_ptr<CfoNode> node = WindowNode({{"multisample", "4"}});
    ASSERT_TRUE(window.Init(node.get()));
    EXPECT_EQ(window.GetMultisample(), 4u);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES_ARB, &samples);
    EXPECT_EQ(samples, 4);
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE_ARB));
}

TEST(Window, RefusedMultisampleModeIsRetriedWithout)
{
    // Mesa's software renderer has no 64-sample visual.
    Window window;
    std::unique_ptr<CfoNode> node = WindowNode({{"multisample", "64"}});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(window.Init(node.get()));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("SDL Video mode with 64 samples failed, trying without multisampling: "), 0u)
        << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(window.GetMultisample(), 0u);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES_ARB, &samples);
    EXPECT_EQ(samples, 0);
}

TEST(Window, FullscreenReadsOnlyNumbers)
{
    Window window;
    std::unique_ptr<CfoNode> node = WindowNode({{"fullscreen", "true"}});
    ASSERT_TRUE(window.Init(node.get()));
    EXPECT_FALSE(window.IsFullscreen());
}

TEST(Window, PrintsTheGLStrings)
{
    Window window;
    std::unique_ptr<CfoNode> node = WindowNode({});
    ASSERT_TRUE(window.Init(node.get()));
    testing::internal::CaptureStdout();
    window.PrintInfo();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Vendor: "), 0u);
    EXPECT_NE(out.find("\nRenderer: "), std::string::npos);
    EXPECT_NE(out.find("\nVersion: "), std::string::npos);
}

TEST(Window, Ortho2DCentresTheVirtualScreen)
{
    Window window;
    std::unique_ptr<CfoNode> node = WindowNode({});
    ASSERT_TRUE(window.Init(node.get()));
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(5.0f, 0.0f, 0.0f);
    window.SetOrtho2D();
    GLfloat projection[16] = {};
    GLfloat modelview[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(projection[5], 2.0f / 768.0f);
    EXPECT_FLOAT_EQ(projection[12], 0.0f);
    EXPECT_FLOAT_EQ(projection[13], 0.0f);
    EXPECT_FLOAT_EQ(modelview[12], 0.0f);
}

TEST(IsExtensionSupported, ReadsTheContextsExtensionString)
{
    Window window;
    std::unique_ptr<CfoNode> node = WindowNode({});
    ASSERT_TRUE(window.Init(node.get()));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(IsExtensionSupported("GL_ARB_multitexture"));
    EXPECT_TRUE(IsExtensionSupported("GL_ARB_texture_compression"));
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multitex"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "!OpenGL extension 'GL_ARB_multitex' not supported\n");
}

class LoadingScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = WindowNode({});
        ASSERT_TRUE(window.Init(node.get()));
        gltest::MountData();
        ASSERT_TRUE(ResourceHandle<FontResource>::DefaultResource.Load("system/tahoma2.glf"));
    }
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
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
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
    const float right = 348.16f + size.width * 0.5f;
    const float bottom = 368.64f + size.height * 0.5f;
    const Box text = gltest::BrightBox(picture, 128, X(307.2f) + 2, Y(353.28f) + 2, X(716.8f) - 2,
                                       Y(414.72f) - 2);
    ASSERT_FALSE(text.empty);
    EXPECT_GE(text.x0, X(348.16f));
    EXPECT_LE(text.x0, X(348.16f) + 4);
    EXPECT_LE(text.x1, X(right) + 1);
    EXPECT_GE(text.x1, X(right) - 8);
    EXPECT_GE(text.y0, Y(368.64f));
    EXPECT_LE(text.y1, Y(bottom) + 1);
    EXPECT_LT(bottom, 414.72f);

    // The state it leaves.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
}

TEST_F(LoadingScreen, WithoutClearDrawsOverTheLastFrame)
{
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
