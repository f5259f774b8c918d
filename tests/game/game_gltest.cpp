#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/CollisionEvents.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/RenderQueue.h"
#include "core/SceneManager.h"
#include "game/Doors.h"
#include "game/Item.h"
#include "game/ParticleRain.h"
#include "game/Player.h"
#include "game/StaticGeometry.h"
#include "game/Trigger.h"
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
        r_particle_rain_size = 10000;
        r_debug_physics = false;
        manager.reset(new SceneManager());
        RegisterTypes(manager.get());
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
                lit += c.r + c.g + c.b > 30 ? 1 : 0;
            }
        return lit;
    }

    std::unique_ptr<SceneManager> manager;
    Frustum camera;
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
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    rain.Render(manager->GetRenderQueue());
    float depth = 0.0f;
    int written = 0;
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
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    prop.Render(manager->GetRenderQueue());
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE); // untouched without the debug view
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    r_debug_physics = true;
    prop.Render(manager->GetRenderQueue());
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_EQ(mode[1], GL_FILL);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(Lit(picture), 0);
}

namespace {

// A camera 500 units above the origin looking straight down, +y up on the
// screen: a point (x, y) at height z lands (x, y) * 384 / (500 - z) pixels
// from the window's centre.
void TopDown()
{
    Frustum camera;
    camera.eye = KVector3(0.0f, 0.0f, 500.0f);
    camera.target = KVector3(0.0f, 0.0f, 0.0f);
    camera.up = KVector3(0.0f, 1.0f, 0.0f);
    camera.fov = 90.0f;
    camera.Apply();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Rgb Seen(float x, float y, float z)
{
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const float scale = (ScreenHeight / 2.0f) / (500.0f - z);
    return picture.At(static_cast<int>(ScreenWidth / 2 + x * scale),
                      static_cast<int>(ScreenHeight / 2 - y * scale));
}

bool Brown(const Rgb& c)
{
    // The top face lies above the light, so only the ambient share lights it.
    return c.r > c.b + 15 && c.g > c.b && c.r > 40;
}

template <class T>
std::unique_ptr<T> Loaded(SceneManager* manager, const std::string& text, const char* type)
{
    CfoDocument document;
    EXPECT_TRUE(document.Parse(text));
    std::unique_ptr<T> entity(new T());
    entity->Load(document.FindChild(type), manager->GetResourceManager());
    return entity;
}

GLint FogSource()
{
    GLint source = 0;
    glGetIntegerv(GL_FOG_COORDINATE_SOURCE, &source);
    return source;
}

}

TEST_F(GameGL, ADoorIsDrawnAtItsBodysPlaceAndAngle)
{
    auto door = Loaded<Doors>(manager.get(),
                              "Doors={model=resources/meshes/door.vxs;texture=resources/textures/"
                              "door.dds;PhysicsCharacter={pos=100,0;}}",
                              "Doors");
    TopDown();
    door->Render(manager->GetRenderQueue());
    // 120 wide along x: seen left and right of its centre, not above it.
    EXPECT_TRUE(Brown(Seen(100.0f, 0.0f, 160.0f)));
    EXPECT_TRUE(Brown(Seen(140.0f, 0.0f, 160.0f)));
    EXPECT_FALSE(Brown(Seen(100.0f, 40.0f, 160.0f)));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(FogSource(), GL_FOG_COORDINATE);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    door->GetBody().GetBody().angle = 90.0f;
    r_debug_physics = true;
    door->Render(manager->GetRenderQueue());
    EXPECT_TRUE(Brown(Seen(100.0f, 40.0f, 160.0f)));
    EXPECT_FALSE(Brown(Seen(140.0f, 0.0f, 160.0f)));
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(GameGL, ASwitchShowsItsLookByState)
{
    auto lever = Loaded<Trigger>(
        manager.get(),
        "Trigger={open_model=resources/meshes/switch_open.vxs;closed_model=resources/meshes/"
        "switch_closed.vxs;open_texture=resources/textures/switch_open.dds;closed_texture="
        "resources/textures/switch_closed.dds;PhysicsRayCast={position=-50,20;}}",
        "Trigger");
    TopDown();
    lever->Render(manager->GetRenderQueue());
    Rgb closed = Seen(-70.0f, 20.0f, 56.0f); // the lever to -x, red
    EXPECT_GT(closed.r, closed.g + 40);
    EXPECT_LT(Seen(-30.0f, 20.0f, 56.0f).r, 5); // nothing to +x yet

    PlayerActionEvent action(0, nullptr);
    lever->OnPlayerActionEvent(&action);
    FrameEvent later(0.0f, 5.0f, nullptr, nullptr);
    lever->OnFrameEvent(&later);
    ASSERT_EQ(lever->GetState(), Trigger::OpenState);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lever->Render(manager->GetRenderQueue());
    Rgb open = Seen(-30.0f, 20.0f, 56.0f);
    EXPECT_GT(open.g, open.r + 40);
    EXPECT_EQ(FogSource(), GL_FOG_COORDINATE);
}

TEST_F(GameGL, AnItemIsDrawnUntilPickedUp)
{
    GameWorld world;
    world.Build("Item={name=pack;model=resources/meshes/item.vxs;texture=resources/textures/"
                "item_health.dds;PhysicsStaticGeometry={hull={{-16,-16}{16,-16}{16,16}{-16,16}}"
                "pos=60,-40;}}Player={name=main_player;PhysicsCharacter={pos=300,300;}}");
    Item* item = world.Find<Item>("pack");
    TopDown();
    FrameEvent frame(0.0f, 1.0f, world.manager.get(), nullptr);
    item->OnFrameEvent(&frame);
    world.manager->GetRenderQueue()->Flush();
    const Rgb white = Seen(54.0f, -34.0f, 32.0f); // the label's white corner
    EXPECT_GT(white.r, 120);
    EXPECT_GT(white.b, 120);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(FogSource(), GL_FRAGMENT_DEPTH);

    GenericCollisionEvent contact;
    contact.self = &item->GetBody();
    contact.other = &world.Find<Player>("main_player")->GetBody();
    item->OnCollisionEvent(&contact);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    item->OnFrameEvent(&frame);
    world.manager->GetRenderQueue()->Flush();
    EXPECT_LT(Seen(54.0f, -34.0f, 32.0f).r, 5);
    r_debug_physics = true;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    item->Render(world.manager->GetRenderQueue());
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
}

TEST_F(GameGL, ThePlayerIsDrawnOnBothPaths)
{
    for (bool advanced : {false, true}) {
        r_advanced_shading = advanced;
        GameWorld world;
        world.Build("Player={name=main_player;PhysicsCharacter={pos=0,0;}}");
        Player* player = world.Find<Player>("main_player");
        world.Run(0.1f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Seen from the side, 300 units off along -y, at chest height.
        Frustum side;
        side.eye = KVector3(0.0f, -300.0f, 90.0f);
        side.target = KVector3(0.0f, 0.0f, 90.0f);
        side.up = KVector3(0.0f, 0.0f, 1.0f);
        side.fov = 70.0f;
        side.Apply();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        player->Render(world.manager->GetRenderQueue());
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        picture.Save(std::string(TARNHAL_TEST_TMP) + "/player_" + (advanced ? "adv" : "simple") +
                     ".ppm");
        EXPECT_GT(Lit(picture), 500) << advanced;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
        EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    }
    r_advanced_shading = false;
}
