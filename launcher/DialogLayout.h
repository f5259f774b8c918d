#pragma once

// The dialogs are laid out in dialog units of an 8-point dialog font: a
// horizontal unit is a quarter of the font's average character width (6
// pixels), a vertical one an eighth of its height (13 pixels).
namespace DialogLayout {

inline int X(int units)
{
    return units * 3 / 2;
}
inline int Y(int units)
{
    return units * 13 / 8;
}

// Pixel size of the dialogs' text.
const int kFontSize = 11;

// A control's place in its window, in pixels from the window's top left.
struct Rect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
};

}
