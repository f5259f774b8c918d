/*
 * Checks the GL state and pixels left by ParticleRain and StaticGeometry rendering in one shared
 * window. The suite opens a window, mounts the data and starts Cg once, then closes the window at
 * the end. Each test gets a new SceneManager and a black, cleared frame with depth writes and fill
 * mode on. The camera is a 90° view from (900, -900, 250) looking along +y. The rain count comes
 * from the global r_particle_rain_size, reset to 10000 around every test. Tests call Render
 * directly and read the back buffer.
 */
#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/EngineSettings.h"
#include "core/SceneManager.h"
#include "game/ParticleRain.h"
#include "game/StaticGeometry.h"
#include "gl/Window.h"
#include "render/CgRuntime.h"
#include "render/Frustum.h"

namespace {

using gltest::Picture;
using gltest::Rgb;

// One window and shader context for the program; each test starts from a
// black picture seen by a camera standing in the rain.
class GameGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        ASSERT_TRUE(InitCg("arbvp1", "arbfp1"));
    }
    static void TearDownTestSuite() { CloseWindow(); }

    void SetUp() override
    {
        // ParticleRain takes its particle count from this global, as the 10000-particle check
        // confirms.
        r_particle_rain_size = 10000;
        r_debug_physics = false;
        manager.reset(new SceneManager());
        RegisterTypes(manager.get());
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Depth writes and fill mode are restored here because tests change them, for example the
        // StaticGeometry test sets line mode.
        glDepthMask(GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        camera.eye = KVector3(900.0f, -900.0f, 250.0f);
        camera.target = KVector3(900.0f, 0.0f, 250.0f);
        camera.up = KVector3(0.0f, 0.0f, 1.0f);
        camera.fov = 90.0f;
        camera.Apply();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        manager.reset();
        r_particle_rain_size = 10000;
        r_debug_physics = false;
    }

    static int Lit(const Picture& picture)
    {
        int lit = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const Rgb c = picture.At(x, y);
                // A channel sum above 30 counts a pixel as lit.
                lit += c.r + c.g + c.b > 30 ? 1 : 0;
            }
        return lit;
    }

    std::unique_ptr<SceneManager> manager;
    Frustum camera;
    // An empty Scene node, so the rain loads with no keys of its own.
    CfoNode node{"Scene", "", nullptr};
};

}

TEST_F(GameGL, RainSpritesChangePixelsAndDepthWritesComeBack)
{
    ParticleRain rain;
    rain.Load(&node, manager->GetResourceManager());
    ASSERT_EQ(rain.GetParticles().size(), 10000u);
    rain.Render(manager->GetRenderQueue());
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/rain.ppm");
    EXPECT_GT(Lit(picture), 200);
    // After rendering, depth writes must be on again and vertex arrays, the vertex program, point
    // sprites and fog off, with blending still on.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(0x8861)); // point sprites
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(GameGL, RainWritesNoDepth)
{
    ParticleRain rain;
    rain.Load(&node, manager->GetResourceManager());
    // Clearing depth to 1 means any fragment that wrote depth would read back below 1.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    rain.Render(manager->GetRenderQueue());
    float depth = 0.0f;
    int written = 0;
    // Every seventh pixel in each direction, one depth value per glReadPixels call.
    for (int y = 0; y < ScreenHeight; y += 7)
        for (int x = 0; x < ScreenWidth; x += 7) {
            glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
            written += depth < 1.0f ? 1 : 0;
        }
    EXPECT_EQ(written, 0);
}

TEST_F(GameGL, NoParticlesDrawNothing)
{
    r_particle_rain_size = 0;
    ParticleRain rain;
    rain.Load(&node, manager->GetResourceManager());
    rain.Render(manager->GetRenderQueue());
    // A rain that was never loaded must also draw nothing.
    ParticleRain unloaded;
    unloaded.Render(manager->GetRenderQueue());
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(Lit(picture), 0);
}

TEST_F(GameGL, StaticGeometryDrawsNothingAndLeavesFillMode)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("StaticGeometry={mesh=resources/meshes/sky.vxs;"
                               "texture=resources/textures/chek.dds;}"));
    StaticGeometry prop;
    prop.Load(document.FindChild("StaticGeometry"), manager->GetResourceManager());
    ASSERT_TRUE(prop.HasMesh());
    // Line mode, texturing and lighting are set first so the test can see which of them Render
    // changes.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    prop.Render(manager->GetRenderQueue());
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    // Without the debug view, polygon mode stays as it was, while depth testing and colour
    // material are on afterwards.
    EXPECT_EQ(mode[0], GL_LINE); // untouched without the debug view
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    r_debug_physics = true;
    // With the debug view, both faces end in fill mode and texturing, lighting and culling are
    // off.
    prop.Render(manager->GetRenderQueue());
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_EQ(mode[1], GL_FILL);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    // In neither pass does anything reach the picture.
    EXPECT_EQ(Lit(picture), 0);
}
