#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>
#include <physfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "GuiTestSupport.h"
#include "core/CfoDocument.h"
#include "core/EngineSettings.h"
#include "gl/Window.h"
#include "gui/GUIFileWindow.h"
#include "gui/GameGuiLayer.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "resources/ResourceManager.h"

namespace {

namespace fs = std::filesystem;
using gltest::Picture;
using gltest::Rgb;

const MiniMapSenders Senders{901, 902, 903};

// The display in an 800 x 600 window (one virtual unit is 0.78125 pixels).
// Its minimap picture is replaced by the four-quadrant test picture (red |
// green over blue | white), mounted ahead of the data.
class HudDrawing : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        const fs::path root =
            fs::path(TARNHAL_TEST_TMP) / ("hud_minimap_" + std::to_string(getpid()));
        fs::create_directories(root / "resources/textures/level1");
        fs::copy_file(fs::path(TARNHAL_SOURCE_DIR) / "data/resources/textures/test/quadrants.dds",
                      root / "resources/textures/level1/minimap.dds",
                      fs::copy_options::overwrite_existing);
        gltest::MountData();
        ASSERT_NE(PHYSFS_mount(root.string().c_str(), nullptr, 0), 0);
        resources = new ResourceManager();
        resources->RegisterConstructor<TextureDDS>("dds");
        resources->RegisterConstructor<FontResource>("glf");
    }
    static void TearDownTestSuite()
    {
        delete resources;
        resources = nullptr;
        CloseWindow();
    }
    void SetUp() override
    {
        r_debug = false;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        CfoDocument document;
        ASSERT_TRUE(document.Parse("GameGuiLayer={ pos=512,384; }"));
        layer.Load(document.FirstChild(), resources);
        layer.SetSenders(Senders);
    }
    void Draw(float time)
    {
        FrameEvent frame(0.01f, time, nullptr, nullptr);
        layer.OnFrameEvent(&frame);
        layer.Render(nullptr);
    }
    void Player(float x, float y, float angle)
    {
        MiniMapObjectEvent event(Senders.player, KVector2(x, y), angle, 30.0f, 0);
        layer.OnMiniMapObjectEvent(&event);
    }

    static bool Near(int value, int expected, int tolerance = 3)
    {
        return value >= expected - tolerance && value <= expected + tolerance;
    }
    static bool Is(const Rgb& c, int r, int g, int b, int tolerance = 12)
    {
        return Near(c.r, r, tolerance) && Near(c.g, g, tolerance) && Near(c.b, b, tolerance);
    }

    static ResourceManager* resources;
    GameGuiLayer layer;
};

ResourceManager* HudDrawing::resources = nullptr;

// Pixel of a virtual point.
int Px(float x)
{
    return static_cast<int>(x * 800.0f / 1024.0f);
}
int Py(float y)
{
    return static_cast<int>(y * 600.0f / 768.0f);
}

TEST_F(HudDrawing, BarsAndTheirRoundedNumbers)
{
    HUDEvent run(0, 42.3f), health(1, 75.0f);
    layer.OnHUDEvent(&run);
    layer.OnHUDEvent(&health);
    Draw(1.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/hud_bars.ppm");
    // Stamina: virtual x 18..118 at y 12..29, green up to 60.3, yellow after.
    EXPECT_TRUE(Is(picture.At(Px(56), Py(27)), 0, 178, 0)) << picture.At(Px(56), Py(27)).g;
    EXPECT_TRUE(Is(picture.At(Px(64), Py(27)), 255, 255, 0));
    EXPECT_TRUE(Is(picture.At(Px(116), Py(14)), 255, 255, 0));
    EXPECT_TRUE(Is(picture.At(Px(121), Py(20)), 0, 0, 0));
    // Health: y 35..52, dark red up to 93, pink after.
    EXPECT_TRUE(Is(picture.At(Px(90), Py(50)), 178, 0, 0));
    EXPECT_TRUE(Is(picture.At(Px(97), Py(50)), 255, 128, 128));
    EXPECT_TRUE(Is(picture.At(Px(116), Py(37)), 255, 128, 128));
    // The numbers start beside the bars' left ends, 10 and 32 units down.
    const gltest::Box runText = gltest::BrightBox(picture, 200, 0, 0, 200, Py(32));
    ASSERT_FALSE(runText.empty);
    EXPECT_TRUE(Near(runText.x0, Px(20), 3)) << runText.x0;
    EXPECT_GE(runText.y0, Py(10) - 1);
    const gltest::Box healthText = gltest::BrightBox(picture, 200, 0, Py(33), 200, Py(60));
    ASSERT_FALSE(healthText.empty);
    EXPECT_GE(healthText.y0, Py(32) - 1);
}

TEST_F(HudDrawing, AMessageShowsAtTheBottomAndFades)
{
    Draw(5.0f);
    GameGUIMessageEvent message("Dude, you are like hit", 0);
    layer.OnGameGUIMessageEvent(&message);
    Draw(5.6f);
    const Picture shown(GL_BACK, ScreenWidth, ScreenHeight);
    shown.Save(std::string(TARNHAL_TEST_TMP) + "/hud_message.ppm");
    // Centred at (512, 640).
    const gltest::Box text = gltest::BrightBox(shown, 200, 0, Py(560), 799, 599);
    ASSERT_FALSE(text.empty);
    EXPECT_TRUE(Near((text.x0 + text.x1) / 2, 400, 10)) << text.x0 << ".." << text.x1;
    EXPECT_TRUE(Near((text.y0 + text.y1) / 2, Py(640), 10)) << text.y0 << ".." << text.y1;

    // Far into its fade-out it is dim and lower; after it, gone.
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(5.0f + 0.286f + 0.5f + 0.6f);
    const Picture fading(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(gltest::BrightBox(fading, 200, 0, Py(560), 799, 599).empty);
    const gltest::Box dim = gltest::BrightBox(fading, 10, 0, Py(560), 799, 599);
    ASSERT_FALSE(dim.empty);
    EXPECT_GT(dim.y0, text.y0 + 40);
    Draw(5.0f + 0.286f + 1.2f + 0.01f);
    EXPECT_TRUE(layer.GetMessages().empty());
}

// The disc's centre in pixels and a point at (dx, dy) virtual units from it.
Rgb DiscAt(const Picture& picture, float dx, float dy)
{
    return picture.At(Px(910.0f + dx), Py(108.0f + dy));
}

TEST_F(HudDrawing, MinimapTurnsWithThePlayer)
{
    // At the picture's centre, where its four quadrants meet.
    Player(921.5f, -890.0f, 90.0f);
    Draw(1.0f);
    const Picture north(GL_BACK, ScreenWidth, ScreenHeight);
    north.Save(std::string(TARNHAL_TEST_TMP) + "/hud_minimap_90.ppm");
    EXPECT_TRUE(Is(DiscAt(north, -50, -50), 255, 0, 0));
    EXPECT_TRUE(Is(DiscAt(north, 50, -50), 0, 255, 0));
    EXPECT_TRUE(Is(DiscAt(north, -50, 50), 0, 0, 255));
    EXPECT_TRUE(Is(DiscAt(north, 50, 50), 255, 255, 255));
    // Outside the disc's radius of 95, nothing.
    EXPECT_TRUE(Is(DiscAt(north, 80, 80), 0, 0, 0));
    // The player's ring of radius 6 at the centre.
    EXPECT_TRUE(Is(DiscAt(north, 6, 0), 255, 255, 255, 60));

    glClear(GL_COLOR_BUFFER_BIT);
    Player(921.5f, -890.0f, 0.0f);
    Draw(1.1f);
    const Picture east(GL_BACK, ScreenWidth, ScreenHeight);
    east.Save(std::string(TARNHAL_TEST_TMP) + "/hud_minimap_0.ppm");
    EXPECT_TRUE(Is(DiscAt(east, -50, -50), 0, 255, 0));
    EXPECT_TRUE(Is(DiscAt(east, 50, -50), 255, 255, 255));
    EXPECT_TRUE(Is(DiscAt(east, -50, 50), 255, 0, 0));
    EXPECT_TRUE(Is(DiscAt(east, 50, 50), 0, 0, 255));
}

TEST_F(HudDrawing, IconInsideTheDiscArrowOnTheRim)
{
    // Facing north over the middle of the white quadrant: the disc is white.
    const KVector2 player(921.5f + 0.25f * 4653.0f, -890.0f - 0.25f * 4228.0f);
    Player(player.x, player.y, 90.0f);
    // A chasing enemy 250 east (50 units right), an item 1000 north (an
    // arrow at the top of the rim).
    MiniMapObjectEvent enemy(Senders.enemy, player + KVector2(250.0f, 0.0f), 0.0f, 30.0f, 2);
    MiniMapObjectEvent item(Senders.item, player + KVector2(0.0f, 1000.0f), 0.0f, 30.0f, 1);
    layer.OnMiniMapObjectEvent(&enemy);
    layer.OnMiniMapObjectEvent(&item);
    Draw(1.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/hud_symbols.ppm");
    EXPECT_TRUE(Is(DiscAt(picture, 30, 30), 255, 255, 255));
    const Rgb icon = DiscAt(picture, 50, -2);
    EXPECT_GT(icon.r, 180);
    EXPECT_LT(icon.g + icon.b, 60) << icon.g << " " << icon.b;
    const Rgb arrow = DiscAt(picture, 0, -85);
    EXPECT_GT(arrow.r, 200);
    EXPECT_GT(arrow.g, 160);
    EXPECT_LT(arrow.b, 80);
    // Drawing forgets the frame's symbols.
    EXPECT_TRUE(layer.GetMapObjects().empty());
}

// A file window drawn alone, in the HUD's projection.
TEST_F(HudDrawing, FileWindowFrameStripAndTitle)
{
    Draw(1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Entity root;
    GUIFileWindow window;
    window.SetParent(&root);
    root.AddChild(&window);
    CfoDocument document;
    ASSERT_TRUE(document.Parse("W={ pos=512,384; size=400,300; }"));
    window.Load(document.FirstChild(), resources);
    window.Render(nullptr);
    root.RemoveChild(&window);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/file_window.ppm");
    // Box x 243..556, y 183..417 pixels; the black strip its top 15 units.
    const Rgb inside = picture.At(400, 330);
    EXPECT_EQ(inside.r + inside.g, 0);
    EXPECT_TRUE(Near(inside.b, 54)) << inside.b;
    EXPECT_TRUE(Is(picture.At(500, 190), 0, 0, 0, 0));
    const gltest::Box frame = gltest::BrightBox(picture, 200, 200, 300, 600, 300);
    ASSERT_FALSE(frame.empty);
    EXPECT_TRUE(Near(frame.x0, 244, 2)) << frame.x0;
    EXPECT_TRUE(Near(frame.x1, 556, 2)) << frame.x1;
    // "File open dialog: " in the strip, from the left edge.
    const gltest::Box title = gltest::BrightBox(picture, 150, 246, 185, 500, 194);
    ASSERT_FALSE(title.empty);
    EXPECT_TRUE(Near(title.x0, 248, 4)) << title.x0;
    EXPECT_GT(title.x1 - title.x0, 40);
}

} // namespace
