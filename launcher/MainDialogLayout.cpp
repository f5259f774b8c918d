#include "MainDialogLayout.h"

#include <algorithm>

using DialogLayout::X;
using DialogLayout::Y;

MainDialogLayout MainDialogLayout::For(const MainDialogCaptions& captions)
{
    MainDialogLayout layout;
    layout.window = {0, 0, X(207), Y(95)};
    layout.banner = {X(4), Y(3), X(200), Y(52)};
    layout.modes = {X(6), Y(59), X(99), Y(14)};
    // The check box is a little higher than its 8 units, so that its box and
    // caption are not cut.
    layout.fullscreen = {X(6), Y(79) - 2, X(46), Y(8) + 4};
    layout.play = {X(112), Y(58), X(91), Y(14)};
    layout.exit = {X(112), Y(77), X(51), Y(14)};
    layout.configuration = {X(55), Y(77), X(50), Y(14)};
    const int rightMargin = layout.window.w - layout.play.Right();

    // The bottom row from the left: each control that grows pushes the next.
    int grown = std::max(0, captions.fullscreen - layout.fullscreen.w);
    layout.fullscreen.w += grown;
    layout.configuration.x += grown;
    int more = std::max(0, captions.configuration - layout.configuration.w);
    layout.configuration.w += more;
    grown += more;

    layout.modes.w += grown;
    layout.play.x += grown;
    layout.exit.x += grown;
    layout.exit.w = std::max(layout.exit.w, captions.exit);
    layout.play.w = std::max({layout.play.w, captions.play, layout.exit.w});
    layout.window.w = std::max(layout.window.w + grown, layout.play.Right() + rightMargin);
    layout.banner.x += (layout.window.w - X(207)) / 2;
    return layout;
}
