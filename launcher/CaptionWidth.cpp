#include "CaptionWidth.h"

#include "DialogLayout.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <cmath>

namespace {

// Room between a caption and the edges of its control.
const int kMargin = 6;

int TextWidth(const char* caption)
{
    fl_font(FL_HELVETICA, DialogLayout::kFontSize);
    return static_cast<int>(std::ceil(fl_width(caption)));
}

}

int CheckBoxCaptionWidth(const char* caption)
{
    // FLTK draws the box as wide as the font is high, with a few pixels of
    // room on each side, then the caption.
    return DialogLayout::kFontSize + kMargin + TextWidth(caption) + kMargin / 2;
}

int ButtonCaptionWidth(const char* caption)
{
    return kMargin + TextWidth(caption) + kMargin;
}

int ReturnButtonCaptionWidth(const char* caption, int height)
{
    return ButtonCaptionWidth(caption) + height;
}
