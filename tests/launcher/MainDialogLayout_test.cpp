/*
 * Checks that MainDialogLayout::For, given caption widths, returns controls wide enough for every
 * caption, all inside the window and none overlapping. It also checks the banner is centred, the
 * mode list ends where Configuration ends, and Exit lines up with Play. The second test pins exact
 * positions when the captions fit.
 */
#include "MainDialogLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using DialogLayout::Rect;

// Rectangles that only share an edge, where a.Right() equals b.x, do not count as overlapping, so
// controls may sit side by side.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// Only the window's size is used, not its position, so control rectangles are read as relative to
// the window's top-left corner.
bool Inside(const Rect& r, const Rect& window)
{
    return r.x >= 0 && r.y >= 0 && r.Right() <= window.w && r.Bottom() <= window.h;
}

}

TEST(MainDialogLayout, EveryCaptionFitsAndNoControlsOverlap)
{
    struct Case
    {
        const char* name;
        MainDialogCaptions captions;
    };
    const Case cases[] = {
        {"narrow font", {40, 40, 30, 60}},
        // The widths of the test screen's font, which cut "Configuration".
        {"usual font", {77, 62, 33, 88}},
        {"wide font", {150, 260, 190, 210}},
        {"only Exit wide", {10, 10, 200, 10}},
    };
    for (const Case& c : cases) {
        const MainDialogLayout l = MainDialogLayout::For(c.captions);
        EXPECT_GE(l.fullscreen.w, c.captions.fullscreen) << c.name;
        EXPECT_GE(l.play.w, c.captions.play) << c.name;
        EXPECT_GE(l.exit.w, c.captions.exit) << c.name;
        EXPECT_GE(l.configuration.w, c.captions.configuration) << c.name;

        // Each rectangle is paired with a name so that a failure says which controls clash.
        const std::vector<std::pair<const char*, Rect>> controls = {
            {"banner", l.banner}, {"modes", l.modes}, {"fullscreen", l.fullscreen},
            {"play", l.play},     {"exit", l.exit},   {"configuration", l.configuration}};
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(Inside(controls[i].second, l.window))
                << c.name << ": " << controls[i].first;
            // Starting at i + 1 checks each unordered pair once and never compares a control with
            // itself.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
                    << c.name << ": " << controls[i].first << " and " << controls[j].first;
            }
        }
        // The banner keeps equal margins; the mode list lines up with "Configuration".
        EXPECT_LE(std::abs(l.banner.x - (l.window.w - l.banner.Right())), 4) << c.name;
        EXPECT_EQ(l.modes.Right(), l.configuration.Right()) << c.name;
        EXPECT_EQ(l.exit.x, l.play.x) << c.name;
    }
}

TEST(MainDialogLayout, CaptionsThatFitKeepTheLayoutInDialogUnits)
{
    using DialogLayout::X;
    using DialogLayout::Y;
    const MainDialogLayout l = MainDialogLayout::For({40, 40, 30, 60});
    EXPECT_EQ(l.window.w, X(207));
    EXPECT_EQ(l.window.h, Y(95));
    EXPECT_EQ(l.banner.x, X(4));
    EXPECT_EQ(l.configuration.x, X(55));
    EXPECT_EQ(l.configuration.w, X(50));
    EXPECT_EQ(l.play.x, X(112));
    EXPECT_EQ(l.play.w, X(91));
}
