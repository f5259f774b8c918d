/*
 * Draws a group box: an engraved frame starting half a text line down, broken under the caption by
 * a background strip.
 */
#include "GroupFrame.h"

#include "DialogLayout.h"

#include <FL/fl_draw.H>

GroupFrame::GroupFrame(int x, int y, int w, int h, const char* caption)
    : Fl_Box(FL_NO_BOX, x, y, w, h, caption)
{
    labelsize(DialogLayout::kFontSize);
}

void GroupFrame::draw()
{
    fl_font(labelfont(), labelsize());
    int textHeight = fl_height();
    // The frame's top line runs through the middle of the caption.
    int top = y() + textHeight / 2;
    // The height shrinks by the same offset so the bottom stays at y() + h(); for 13-pixel text,
    // top is y() + 6.
    fl_draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), color());
    if (label() == nullptr)
        return;
    int textWidth = static_cast<int>(fl_width(label()));
    int left = x() + 6;
    fl_color(color());
    fl_rectf(left, y(), textWidth + 4, textHeight);
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(label(), left + 2, y() + textHeight - fl_descent());
}
