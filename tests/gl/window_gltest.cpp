/*
 * Opens real SDL windows through Window::Init from a "Window" configuration node and checks the
 * resulting screen globals, the video surface, the GL state and the captured console output. Init
 * writes ScreenWidth, ScreenHeight, VirtualWidth and VirtualHeight, which are globals shared by
 * every test in the process. WindowNode therefore resets them before each Init so that no test
 * sees the values left by another. The node's children carry keys such as width, height,
 * multisample and fullscreen as text. The tests check that Init refuses a missing node and that it
 * falls back when a multisample request is refused. Methods such as PrintInfo, SetOrtho2D and the
 * extension check need a context, so each of those tests calls Init first.
 */
#include "GLTestSupport.h"

#include "core/CfoNode.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A "Window" node with the given keys. The screen globals go back to their
// initial values, as in a fresh process.
std::unique_ptr<CfoNode> WindowNode(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    // Without this reset, the 640 x 480 left by an earlier test would stand in for the initial
    // values.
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
    // These are the defaults before Init: a window that is not fullscreen with 32 bits per pixel.
    EXPECT_EQ(window.GetBitsPerPixel(), 32);
    std::unique_ptr<CfoNode> node = WindowNode({});
    ASSERT_TRUE(window.Init(node.get()));
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_EQ(ScreenHeight, 600);
    // The virtual screen stays 1024 x 768 whatever the window size is.
    EXPECT_EQ(VirtualWidth, 1024);
    EXPECT_EQ(VirtualHeight, 768);
    EXPECT_EQ(window.GetMultisample(), 0u);
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
    // Init hides the mouse cursor.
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
    // A null node is refused with a message and no window is opened.
    EXPECT_FALSE(window.Init(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Window configuration node not defined\n");
}

TEST(Window, ScreenSizeComesFromTheOpenedSurface)
{
    // Zero, negative and non-numeric sizes still give an opened surface. Because the globals are
    // read back from that surface, they are always positive and always match it, whatever was
    // asked for.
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
    // The last case, 640 x 480, is taken as given, so the loop ends with ScreenWidth equal to 640.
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
    // When the mode is granted, GL reports 4 samples and multisampling is enabled.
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
    // The refused 64-sample mode is reported on one line and the mode is opened again without
    // samples, which leaves GetMultisample at 0 and GL_SAMPLES_ARB at 0.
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
    // "true" is not a number, so fullscreen stays off.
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
    // Vendor comes first, and Renderer and Version each start on a later line.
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
    // The modelview is moved beforehand, so the zero translation afterwards shows that SetOrtho2D
    // resets it.
    glTranslatef(5.0f, 0.0f, 0.0f);
    window.SetOrtho2D();
    GLfloat projection[16] = {};
    GLfloat modelview[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // A scale of 2 / 1024 with a zero translation means the projection spans -512 to 512. An ortho
    // translation of -(right + left) / (right - left) is 0 only when left = -right, so the virtual
    // screen is centred on the origin.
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
    // "GL_ARB_multitex" is a prefix of GL_ARB_multitexture yet is reported missing, so names are
    // matched whole against the context's extension string.
    EXPECT_FALSE(IsExtensionSupported("GL_ARB_multitex"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "!OpenGL extension 'GL_ARB_multitex' not supported\n");
}

} // namespace
