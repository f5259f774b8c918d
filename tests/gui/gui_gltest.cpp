/*
 * Draws GUI elements into an 800 x 600 window and reads back the back buffer to check where pixels
 * land and what colour they are. Each test loads an element from scene text under a
 * CustomGuiLayer, renders it, and samples a Picture of the back buffer. It often uses BrightBox,
 * which gives the bounds of the pixels above a threshold inside a region. Pictures are saved as
 * PPM files under the test temp directory. The window, the data and the resources last for the
 * whole suite, while the fixture's root and layer are new for each test.
 */
#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"
#include "core/CfoDocument.h"
#include "core/EngineSettings.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "gui/CustomGuiLayer.h"
#include "gui/GUIButton.h"
#include "gui/GUICursor.h"
#include "gui/GUIList.h"
#include "gui/GUIWindow.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "resources/ResourceManager.h"

namespace {

using gltest::Picture;
using gltest::Rgb;

// An 800 x 600 window; elements are loaded under a layer at the centre of the
// virtual screen, (512, 384), which is pixel (400, 300). One virtual unit is
// 0.78125 pixels.
class GuiDrawing : public gltest::WindowTest
{
protected:
    // Opened once per suite; every test shares the window, the mounted data and the resource
    // manager with its DDS and GLF loaders.
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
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
    // Each test starts from a black buffer and an identity modelview, with the layer attached and
    // loaded at the virtual centre. The layer's frame event and render come before any element is
    // drawn.
    void SetUp() override
    {
        r_debug = false;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        layer.SetParent(&root);
        root.AddChild(&layer);
        Load(&layer, "L={ pos=512,384; }");
        FrameEvent frame(0.01f, 1.0f, nullptr, nullptr);
        layer.OnFrameEvent(&frame);
        layer.Render(nullptr);
    }
    void TearDown() override
    {
        // Iterates over a copy because RemoveChild changes the list. The elements are test locals,
        // so they are only unlinked here, not deleted.
        for (Entity* child : std::vector<Entity*>(layer.GetChildren()))
            layer.RemoveChild(child);
        r_debug = false;
    }

    void Load(GUIElement* element, const std::string& text)
    {
        // The layer is loaded in place. Any other element is attached under the layer first, so
        // pos=0,0 puts it at the layer's centre.
        if (element != &layer) {
            element->SetParent(&layer);
            layer.AddChild(element);
        }
        CfoDocument document;
        ASSERT_TRUE(document.Parse(text));
        element->Load(document.FirstChild(), resources);
    }

    // Inclusive on both ends: Near(v, 3) holds for v from 0 to 6.
    static bool Near(int value, int expected, int tolerance = 3)
    {
        return value >= expected - tolerance && value <= expected + tolerance;
    }
    static bool Bright(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool Black(const Rgb& c) { return c.r + c.g + c.b == 0; }

    static ResourceManager* resources;
    Entity root;
    CustomGuiLayer layer;
};

ResourceManager* GuiDrawing::resources = nullptr;

TEST_F(GuiDrawing, LayerProjectionPutsTheOriginTopLeft)
{
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    // A 64 x 48 unit quad at the virtual origin covers pixels 0..50 x 0..37.5 only if the origin
    // is at the top left. That gives bright at (48, 35) and black at (52, 2), (2, 40) and near the
    // bottom.
    DrawQuad(0.0f, 48.0f, 64.0f, 0.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(Bright(picture.At(2, 2)));
    EXPECT_TRUE(Bright(picture.At(48, 35)));
    EXPECT_TRUE(Black(picture.At(52, 2)));
    EXPECT_TRUE(Black(picture.At(2, 40)));
    EXPECT_TRUE(Black(picture.At(2, 597)));
}

TEST_F(GuiDrawing, WindowWithoutImageIsAFramedTranslucentBox)
{
    GUIWindow box;
    Load(&box, "W={ pos=0,0; size=200,100; }");
    box.Render(nullptr);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/gui_window_box.ppm");
    // Box: x 322..478, y 261..339 in pixels; strip down to y 273.
    const Rgb inside = picture.At(400, 320);
    EXPECT_EQ(inside.r + inside.g, 0);
    EXPECT_TRUE(Near(inside.b, 54)) << inside.b; // 0.3 at alpha 0.7 over black
    EXPECT_TRUE(Black(picture.At(400, 266)));
    EXPECT_TRUE(Black(picture.At(330, 266)));
    // The region x 300..500, y 240..360 contains the whole box. At threshold 200, only the white
    // frame lines count, so the bounds must match 322..478 x 261..339 within a pixel.
    const gltest::Box frame = gltest::BrightBox(picture, 200, 300, 240, 500, 360);
    ASSERT_FALSE(frame.empty);
    EXPECT_TRUE(Near(frame.x0, 322, 1)) << frame.x0;
    EXPECT_TRUE(Near(frame.x1, 478, 1)) << frame.x1;
    EXPECT_TRUE(Near(frame.y0, 261, 1)) << frame.y0;
    EXPECT_TRUE(Near(frame.y1, 339, 1)) << frame.y1;
    EXPECT_TRUE(Bright(picture.At(frame.x0, 300)));
    // (310, 300) lies twelve pixels left of the frame, outside the box.
    EXPECT_TRUE(Black(picture.At(310, 300)));
}

TEST_F(GuiDrawing, ButtonShowsItsPicturesAndItsCentredLabel)
{
    GUIButton button;
    Load(&button, "B={ pos=0,0; size=200,100; text=\"Play\"; "
                  "image_normal=\"resources/textures/test/quadrants.dds\"; "
                  "image_selected=\"system/white.dds\"; }");
    button.Render(nullptr);
    Picture normal(GL_BACK, ScreenWidth, ScreenHeight);
    normal.Save(std::string(TARNHAL_TEST_TMP) + "/gui_button_normal.ppm");
    // The picture's first rows (red | green) at the top.
    const Rgb topLeft = normal.At(330, 265);
    // The test picture has red | green over blue | white, so each sample lies in its own quadrant
    // of the 200 x 100 unit button.
    const Rgb topRight = normal.At(470, 265);
    const Rgb bottomLeft = normal.At(330, 335);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.g + topLeft.b, 40);
    EXPECT_GT(topRight.g, 200);
    EXPECT_GT(bottomLeft.b, 200);
    EXPECT_TRUE(Bright(normal.At(470, 335)));
    // The label: white pixels over the red and green half, around the centre.
    const gltest::Box label = gltest::BrightBox(normal, 200, 322, 262, 478, 299);
    ASSERT_FALSE(label.empty);
    EXPECT_TRUE(Near((label.x0 + label.x1) / 2, 400, 8)) << label.x0 << ".." << label.x1;
    EXPECT_GT(label.x1 - label.x0, 20);
    // The label stays below the strip's top rows, beyond pixel 275.
    EXPECT_GT(label.y0, 275);

    glClear(GL_COLOR_BUFFER_BIT);
    // The layer is rendered again before the second drawing, as in SetUp.
    layer.Render(nullptr);
    // Virtual (512, 384) is the button's centre, so the motion hovers it and the next render uses
    // image_selected.
    std::unique_ptr<InputEvent> over = Motion(512.0f, 384.0f);
    button.OnInputEvent(over.get());
    ASSERT_TRUE(button.IsHovered());
    button.Render(nullptr);
    const Picture selected(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(Bright(selected.At(330, 265)));
    EXPECT_TRUE(Bright(selected.At(330, 335)));
    // (320, 300) is two pixels left of the box edge at 322.
    EXPECT_TRUE(Black(selected.At(320, 300)));
}

TEST_F(GuiDrawing, ListRowsHighlightClipAndScrollColumn)
{
    GUIList list;
    Load(&list, "List={ pos=0,0; size=200,100; "
                "image=\"resources/textures/test/quadrants.dds\"; }");
    list.AddItem("first");
    list.AddItem(std::string(60, 'W'));
    for (int i = 2; i < 10; ++i)
        list.AddItem("row " + std::to_string(i));
    // The list spans virtual x 412..612 and y 334..434. Point (450, 340) falls inside row 0, which
    // covers 334..349.
    std::unique_ptr<InputEvent> over = Motion(450.0f, 340.0f);
    list.OnInputEvent(over.get());
    ASSERT_EQ(list.GetHoveredRow(), 0);
    list.Render(nullptr);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(std::string(TARNHAL_TEST_TMP) + "/gui_list.ppm");

    // Row 0 (virtual y 334..349) is a white band with dark text.
    EXPECT_TRUE(Bright(picture.At(440, 264)));
    // Row 0's pixels run y 261..272; the region stops at x 465, before the scroll column.
    const gltest::Box band = gltest::BrightBox(picture, 200, 323, 262, 465, 272);
    EXPECT_FALSE(band.empty);
    bool darkText = false;
    // Looks for any low-red pixel in the row's left part, which is text drawn dark over the white
    // band.
    for (int x = 326; x < 360 && !darkText; ++x)
        for (int y = 263; y < 272 && !darkText; ++y)
            darkText = picture.At(x, y).r < 100;
    EXPECT_TRUE(darkText);
    // Row 4 and below lie over the blue quadrant: white text on blue.
    const gltest::Box text = gltest::BrightBox(picture, 200, 323, 302, 399, 338);
    EXPECT_FALSE(text.empty);
    // The long row stops at the list's edge; rows below the list are cut.
    EXPECT_EQ(gltest::BrightBox(picture, 60, 481, 262, 560, 290).empty, true);
    EXPECT_EQ(gltest::BrightBox(picture, 60, 323, 341, 478, 380).empty, true);
    // Ten rows need scrolling: the dark blue track in the right column.
    const Rgb track = picture.At(473, 300);
    EXPECT_EQ(track.r + track.g, 0);
    EXPECT_TRUE(Near(track.b, 76)) << track.b;
    // The up button's picture above it, lighter than the track.
    EXPECT_FALSE(gltest::BrightBox(picture, 100, 467, 262, 477, 272).empty);

    glClear(GL_COLOR_BUFFER_BIT);
    layer.Render(nullptr);
    // A single row needs no scrolling, so the right column shows the background picture instead of
    // the track.
    list.Clear();
    list.AddItem("only");
    list.Render(nullptr);
    const Picture few(GL_BACK, ScreenWidth, ScreenHeight);
    few.Save(std::string(TARNHAL_TEST_TMP) + "/gui_list_few.ppm");
    // No track: the background's white quadrant (with a filtered edge).
    const Rgb background = few.At(473, 320);
    EXPECT_GT(background.r + background.g, 300);
}

TEST_F(GuiDrawing, CursorDrawsAtThePointerAndTintsInDebugMode)
{
    GUICursor cursor;
    CfoDocument document;
    ASSERT_TRUE(
        document.Parse("GUICursor={ size=32,32; image=\"resources/textures/gui/cursor.dds\"; }"));
    cursor.Load(document.FirstChild(), resources);
    // Loaded on its own, not under the layer, and placed at the virtual centre, which is pixel
    // (400, 300).
    cursor.SetPosition(512.0f, 384.0f);
    cursor.Render(nullptr);
    const Picture plain(GL_BACK, ScreenWidth, ScreenHeight);
    plain.Save(std::string(TARNHAL_TEST_TMP) + "/gui_cursor.ppm");
    // A 32-unit image is 25 pixels wide. Drawn from the hot spot toward the lower right, it must
    // stay within 400..425 x 300..325.
    const gltest::Box arrow = gltest::BrightBox(plain, 150, 380, 280, 440, 340);
    ASSERT_FALSE(arrow.empty);
    EXPECT_GE(arrow.x0, 400);
    EXPECT_GE(arrow.y0, 300);
    EXPECT_LE(arrow.x1, 425);
    EXPECT_LE(arrow.y1, 325);
    // The tip at the hot spot: the top bright row starts at the left edge.
    EXPECT_LE(arrow.y0, 305);
    EXPECT_LE(arrow.x0, 403);
    bool tip = false;
    for (int x = 400; x <= 404; ++x)
        tip = tip || Bright(plain.At(x, arrow.y0 + 1));
    EXPECT_TRUE(tip);

    glClear(GL_COLOR_BUFFER_BIT);
    layer.Render(nullptr);
    // In debug mode the same region has nothing above 150. A reddish pixel must appear instead:
    // red above 90 and above green, and not far below twice the blue.
    r_debug = true;
    cursor.Render(nullptr);
    const Picture debug(GL_BACK, ScreenWidth, ScreenHeight);
    debug.Save(std::string(TARNHAL_TEST_TMP) + "/gui_cursor_debug.ppm");
    EXPECT_TRUE(gltest::BrightBox(debug, 150, 380, 280, 440, 340).empty);
    bool tinted = false;
    for (int x = 400; x < 425 && !tinted; ++x)
        for (int y = 300; y < 325 && !tinted; ++y) {
            const Rgb c = debug.At(x, y);
            tinted = c.r > 90 && c.r > 2 * c.b - 10 && c.g < c.r;
        }
    EXPECT_TRUE(tinted);
    // The yellow circle, radius 24 units (18.75 pixels) around the hot spot.
    bool yellow = false;
    // The hot spot's x plus 18.75 is about 418.75, so the search covers x 416..421 around y 300.
    for (int x = 416; x <= 421 && !yellow; ++x)
        for (int y = 297; y <= 302 && !yellow; ++y) {
            const Rgb c = debug.At(x, y);
            yellow = c.r > 200 && c.g > 200 && c.b < 60;
        }
    EXPECT_TRUE(yellow);
    const Rgb left = debug.At(381, 300);
    bool leftYellow = false;
    // The same radius to the left, 400 - 18.75 = 381.25, searched over x 379..384.
    for (int x = 379; x <= 384; ++x) {
        const Rgb c = debug.At(x, 300);
        leftYellow = leftYellow || (c.r > 200 && c.g > 200 && c.b < 60);
    }
    EXPECT_TRUE(leftYellow) << left.r;
}

} // namespace
