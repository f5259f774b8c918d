/*
 * Drives a GUIButton directly with mouse events inside a layer and window built from text, and
 * checks the hover state and the "gui ok 1" click event that the probe records. A click needs a
 * left press (button 1) while the pointer hovers over the button and its parent chain is visible.
 * Other buttons, releases and presses while hidden do nothing. The button's screen centre comes
 * from the chain of positions: 512 + 0 + 20 = 532 and 384 - 100 + 30 = 314.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/GUIButton.h"
#include "gui/GUIWindow.h"

namespace {

// A button 100 x 40 centred at (532, 314), in a window in a layer.
const char* const Menu = "CustomGuiLayer={ name=\"layer\"; pos=512,384;"
                         "  GUIWindow={ name=\"window\"; pos=0,-100; size=300,200;"
                         "    GUIButton={ name=\"ok\"; pos=20,30; size=100,40; text=\"OK\"; } } }";

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene.Build(Menu);
        button = scene.Find<GUIButton>("ok");
        ASSERT_NE(button, nullptr);
        probe.reset(new EventProbe(scene.Events()));
    }
    void TearDown() override { probe.reset(); }

    GuiScene scene;
    GUIButton* button = nullptr;
    std::unique_ptr<EventProbe> probe;
};

TEST_F(ButtonTest, ALeftPressOnTheEdgeClicks)
{
    // The right edge is 532 + 100 / 2 = 582 and the bottom edge is 314 + 40 / 2 = 334, so this
    // corner counts as inside.
    button->OnInputEvent(Motion(582.0f, 334.0f).get());
    EXPECT_TRUE(button->IsHovered());
    button->OnInputEvent(Press(1).get());
    scene.Deliver();
    EXPECT_EQ(probe->log, std::vector<std::string>{"gui ok 1"});
}

TEST_F(ButtonTest, OnlyALeftPressWhileHoveredClicks)
{
    // x = 583 is one pixel past the right edge, so the button is not hovered and the left press
    // does nothing.
    button->OnInputEvent(Motion(583.0f, 314.0f).get());
    EXPECT_FALSE(button->IsHovered());
    button->OnInputEvent(Press(1).get());
    button->OnInputEvent(Motion(532.0f, 314.0f).get());
    // Button 3 is not the left button, and a release of button 1 does not click either.
    button->OnInputEvent(Press(3).get());
    button->OnInputEvent(Release(1).get());
    scene.Deliver();
    EXPECT_TRUE(probe->log.empty());
}

TEST_F(ButtonTest, UnderAHiddenParentItIgnoresTheMouse)
{
    scene.Find<GUIWindow>("window")->SetVisible(false);
    // Visibility follows the parent chain, so motion over the button does not hover it while the
    // window is hidden.
    button->OnInputEvent(Motion(532.0f, 314.0f).get());
    EXPECT_FALSE(button->IsHovered());
    button->OnInputEvent(Press(1).get());
    scene.Deliver();
    EXPECT_TRUE(probe->log.empty());
}

TEST_F(ButtonTest, HoveredBeforeHidingStillClicksNothingWhileHidden)
{
    button->OnInputEvent(Motion(532.0f, 314.0f).get());
    scene.Find<GUIWindow>("window")->SetVisible(false);
    // Hover set before the window was hidden is not enough for a click, because visibility is
    // checked at the press.
    button->OnInputEvent(Press(1).get());
    scene.Deliver();
    EXPECT_TRUE(probe->log.empty());
}

TEST_F(ButtonTest, KeysAndDefaultsAndSubscriptions)
{
    EXPECT_EQ(button->GetText(), "OK");
    // A button with no font size key gets 0.6.
    EXPECT_FLOAT_EQ(button->GetFontSize(), 0.6f);
    EXPECT_EQ(button->GetTypeName(), "GUIButton");
    // Layer 4, window 2, button 3, probe 5.
    EXPECT_EQ(scene.Events()->GetHandlerCount(), 14u);
}

TEST_F(ButtonTest, WithoutBothPicturesItIsNeverQueued)
{
    FrameEvent frame(0.01f, 1.0f, scene.manager.get(), nullptr);
    // A button with neither picture is never queued, while its window is queued once.
    button->OnFrameEvent(&frame);
    EXPECT_EQ(scene.manager->GetRenderQueue()->GetCount(), 0u);
    scene.Find<GUIWindow>("window")->OnFrameEvent(&frame);
    EXPECT_EQ(scene.manager->GetRenderQueue()->GetCount(), 1u);
}

} // namespace
