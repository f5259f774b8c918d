/*
 * Exercises the scrolling list widget: its scroll range as rows change, which row or scroll button
 * is under the pointer, what a button release reports, scrolling with the held buttons and the
 * wheel, and the scissor rectangle used to clip it. The fixture feeds input straight into the
 * list's input handler. The list's own reports go through the scene's event manager. Posted
 * delivers them and returns the probe's log, emptying it so that each check sees only new posts.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "gui/GUIList.h"

namespace {

// A list 200 x 100 centred at (500, 400): x 400..600, y 350..450; the
// scroll column is x > 585, the up button y < 365, the down button y > 435.
class ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene.Build("GUIList={ name=\"files\"; pos=500,400; size=200,100; }");
        list = scene.Find<GUIList>("files");
        ASSERT_NE(list, nullptr);
        probe.reset(new EventProbe(scene.Events()));
    }
    void TearDown() override { probe.reset(); }

    // Clear runs before the rows are added, so every call starts from an empty list with its
    // scroll reset.
    void Fill(int rows)
    {
        list->Clear();
        for (int i = 0; i < rows; ++i)
            list->AddItem("row" + std::to_string(i));
    }
    // Bypasses the event manager, so the list reacts before the next line.
    void Input(std::unique_ptr<InputEvent> event) { list->OnInputEvent(event.get()); }
    std::vector<std::string> Posted()
    {
        scene.Deliver();
        std::vector<std::string> log = probe->log;
        probe->log.clear();
        return log;
    }

    GuiScene scene;
    GUIList* list = nullptr;
    std::unique_ptr<EventProbe> probe;
};

// Each row adds 13 to the range: 8 rows give 7, 10 give 33 and 20 give 163, while 7 or fewer rows
// fit and give 0.
TEST_F(ListTest, MaxScrollFromRowsAndHeight)
{
    const struct
    {
        int rows, maxScroll;
    } cases[] = {{0, 0}, {7, 0}, {8, 7}, {10, 33}, {20, 163}};
    for (const auto& c : cases) {
        Fill(c.rows);
        EXPECT_EQ(list->GetMaxScroll(), c.maxScroll) << c.rows << " rows";
    }
    // Going from 20 rows to 21 by adding at the front raises the range from 163 to 176.
    list->InsertItemFront("first");
    EXPECT_EQ(list->GetItems().front(), "first");
    EXPECT_EQ(list->GetMaxScroll(), 176);
}

TEST_F(ListTest, ScrollStaysWithinRangeWhenRowsChange)
{
    Fill(20);
    list->SetScroll(150);
    // Adding a row only widens the range to 176, so a scroll of 150 is kept.
    list->AddItem("more");
    EXPECT_EQ(list->GetScroll(), 150);
    // Refilled with fewer rows: back at the top, every row in reach.
    Fill(10);
    EXPECT_EQ(list->GetScroll(), 0);
    list->SetScroll(100);
    // At 11 rows the range is 11 × 13 − 97 = 46. The earlier scroll of 100 is pulled down to it
    // when the rows change.
    list->AddItem("eleventh");
    EXPECT_EQ(list->GetMaxScroll(), 46);
    EXPECT_EQ(list->GetScroll(), 46);
    list->SetScroll(-5);
    list->InsertItemFront("first");
    // A negative scroll is raised to 0 when the rows change.
    EXPECT_EQ(list->GetScroll(), 0);
}

TEST_F(ListTest, HoverPicksTheRowUnderThePointerAndKeepsItBetweenRows)
{
    Fill(5);
    // The list's top edge is y 350, so y 356 is 6 into row 0, and y 370 is 20 in, which is row 1
    // at 13 per row.
    Input(Motion(450, 356));
    EXPECT_EQ(list->GetHoveredRow(), 0);
    EXPECT_TRUE(list->IsMouseInside());
    Input(Motion(450, 370));
    EXPECT_EQ(list->GetHoveredRow(), 1);
    // Exactly on a boundary and below the last row: unchanged.
    Input(Motion(450, 363));
    EXPECT_EQ(list->GetHoveredRow(), 1);
    // Five rows end at 350 + 65 = 415, so y 440 falls on no row.
    Input(Motion(450, 440));
    EXPECT_EQ(list->GetHoveredRow(), 1);
    // Scrolled by 13, the first visible row is row 1.
    Fill(10);
    list->SetScroll(13);
    // With scroll 13 the same y reads as 6 + 13 = 19 units down, which is row 1.
    Input(Motion(450, 356));
    EXPECT_EQ(list->GetHoveredRow(), 1);
}

TEST_F(ListTest, ScrollColumnAndOutside)
{
    Fill(10);
    Input(Motion(450, 356));
    const struct
    {
        float x, y;
        int button;
        bool inside;
    } cases[] = {
        {590, 355, 1, true},   {590, 445, 2, true},   {590, 400, -1, true},
        {300, 300, -1, false}, {601, 360, -1, false},
    };
    for (const auto& c : cases) {
        // Starting every case from the up button makes each case a real move, and the hovered row,
        // set to 0 before the loop, must survive it.
        Input(Motion(590, 355));
        Input(Motion(c.x, c.y));
        // 1 is the up button, 2 the down button, and −1 anywhere else. x 601 is just past the
        // right edge, so it counts as outside.
        EXPECT_EQ(list->GetHoveredButton(), c.button) << c.x << "," << c.y;
        EXPECT_EQ(list->IsMouseInside(), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(list->GetHoveredRow(), 0);
    }
}

TEST_F(ListTest, ReleaseReportsTheHoveredRowFromAnyButton)
{
    Fill(10);
    Input(Motion(450, 370));
    // Any button, not only 1, is held on press; nothing is posted until release.
    Input(Press(3));
    EXPECT_TRUE(list->IsButtonHeld());
    EXPECT_TRUE(Posted().empty());
    Input(Release(3));
    EXPECT_FALSE(list->IsButtonHeld());
    // A post reads "list <sender> <row> <text>", with the hovered row 1 and its text.
    EXPECT_EQ(Posted(), std::vector<std::string>{"list files 1 row1"});
}

TEST_F(ListTest, ReleaseOverScrollButtonsOrOutsidePostsNothing)
{
    Fill(10);
    Input(Motion(450, 370));
    for (KVector2 p : {KVector2(590, 355), KVector2(590, 445), KVector2(300, 300)}) {
        Input(Motion(p.x, p.y));
        Input(Press(1));
        Input(Release(1));
    }
    EXPECT_TRUE(Posted().empty());
    // The track between the buttons reports the row hovered last.
    Input(Motion(590, 400));
    Input(Release(1));
    EXPECT_EQ(Posted(), std::vector<std::string>{"list files 1 row1"});
}

TEST_F(ListTest, ReleaseWithNoRowHoveredPostsNothing)
{
    Fill(2);
    // Two rows end at y 376, so y 440 hovers nothing; the hovered row is still unset.
    Input(Motion(450, 440));
    Input(Release(1));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ListTest, AClickOnARowThatIsGoneReportsRowZeroWithNoText)
{
    Fill(10);
    // 70 units down is row 5.
    Input(Motion(450, 420));
    EXPECT_EQ(list->GetHoveredRow(), 5);
    // Refilling with 2 rows leaves row 5 out of range. The release then reports row 0 with empty
    // text and resets the hover to 0.
    Fill(2);
    Input(Release(1));
    EXPECT_EQ(Posted(), std::vector<std::string>{"list files 0 "});
    EXPECT_EQ(list->GetHoveredRow(), 0);
}

TEST_F(ListTest, HoldingAScrollButtonScrollsOneUnitPerFrameWithinRange)
{
    Fill(10);
    FrameEvent frame(0.01f, 1.0f, nullptr, nullptr);
    Input(Motion(590, 445));
    Input(Press(1));
    for (int i = 0; i < 5; ++i)
        list->OnFrameEvent(&frame);
    EXPECT_EQ(list->GetScroll(), 5);
    for (int i = 0; i < 40; ++i)
        list->OnFrameEvent(&frame);
    // Forty more frames would reach 45, but the scroll stops at the range of 33 for 10 rows.
    EXPECT_EQ(list->GetScroll(), 33);
    // Off the button: no more scrolling.
    Input(Motion(590, 355));
    Input(Motion(450, 400));
    list->OnFrameEvent(&frame);
    EXPECT_EQ(list->GetScroll(), 33);
    // Back on the up button with the button still held, the list scrolls down to 0.
    Input(Motion(590, 355));
    for (int i = 0; i < 40; ++i)
        list->OnFrameEvent(&frame);
    EXPECT_EQ(list->GetScroll(), 0);
    // Released: nothing moves.
    Input(Release(1));
    Input(Motion(590, 445));
    list->OnFrameEvent(&frame);
    EXPECT_EQ(list->GetScroll(), 0);
}

// One notch is a press and a release of button 4 (up) or 5 (down).
TEST_F(ListTest, TheWheelScrollsOneRowPerNotchAndNeverClicks)
{
    // A wheel press never holds the button, and the release posts no row.
    auto notch = [this](int button) {
        Input(Press(button));
        EXPECT_FALSE(list->IsButtonHeld());
        Input(Release(button));
    };
    Fill(20);
    Input(Motion(450, 360));
    ASSERT_EQ(list->GetHoveredRow(), 0);
    const struct
    {
        int startScroll, button, scroll, hoveredRow;
    } cases[] = {
        {0, 5, 13, 1}, {13, 5, 26, 2},    {26, 4, 13, 1},
        {0, 4, 0, 0},  {160, 5, 163, 13}, {163, 5, 163, 13},
    };
    for (const auto& c : cases) {
        list->SetScroll(c.startScroll);
        notch(c.button);
        EXPECT_EQ(list->GetScroll(), c.scroll) << c.startScroll << " " << c.button;
        EXPECT_EQ(list->GetHoveredRow(), c.hoveredRow) << c.startScroll << " " << c.button;
    }
    EXPECT_TRUE(Posted().empty());

    // A list whose rows all fit, and a pointer outside the list, do not scroll.
    Fill(5);
    Input(Motion(450, 356));
    notch(5);
    EXPECT_EQ(list->GetScroll(), 0);
    Fill(20);
    list->SetScroll(0);
    Input(Motion(300, 300));
    notch(5);
    EXPECT_EQ(list->GetScroll(), 0);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ListTest, HiddenListIgnoresTheMouse)
{
    Fill(10);
    list->SetVisible(false);
    Input(Motion(450, 356));
    Input(Press(1));
    // −1 here shows that a hidden list took no hover, not even row 0.
    EXPECT_EQ(list->GetHoveredRow(), -1);
    EXPECT_FALSE(list->IsButtonHeld());
}

TEST(ListClip, ScissorRectangleInWindowPixels)
{
    const struct
    {
        int screenWidth, screenHeight;
        float x, y, w, h;
        ScissorBox expected;
    } cases[] = {
        {800, 600, 512, 384, 200, 100, {322, 261, 157, 79}},
        {1024, 768, 512, 384, 200, 100, {412, 334, 201, 101}},
        {800, 600, 100, 700, 301, 51, {-39, 35, 236, 40}},
    };
    for (const auto& c : cases) {
        const ScissorBox box = GUIList::ClipRect(KVector2(c.x, c.y), KVector2(c.w, c.h),
                                                 c.screenWidth, c.screenHeight, 1024, 768);
        EXPECT_EQ(box.x, c.expected.x) << c.screenWidth;
        EXPECT_EQ(box.y, c.expected.y) << c.screenWidth;
        EXPECT_EQ(box.width, c.expected.width) << c.screenWidth;
        EXPECT_EQ(box.height, c.expected.height) << c.screenWidth;
    }
    // When the last two arguments are zero, the box's width plus height is zero.
    const ScissorBox none = GUIList::ClipRect(KVector2(1, 1), KVector2(1, 1), 800, 600, 0, 0);
    EXPECT_EQ(none.width + none.height, 0);
}

} // namespace
