#pragma once

#include "DialogLayout.h"

// The widths in pixels that the main dialog's captions need inside their
// controls, in the font the dialog is drawn with.
struct MainDialogCaptions
{
    int fullscreen = 0;
    int play = 0;
    int exit = 0;
    int configuration = 0;
};

// Where the main dialog's controls go, in pixels: the layout in dialog units,
// widened where a caption needs more room than its control has there (a font
// wider than the one the units were made for). A wider "Fullscreen" or
// "Configuration" pushes the controls right of it along and the window wider;
// the mode list keeps its right edge with "Configuration", the banner stays
// centred.
struct MainDialogLayout
{
    static MainDialogLayout For(const MainDialogCaptions& captions);

    DialogLayout::Rect window; // x and y are 0
    DialogLayout::Rect banner;
    DialogLayout::Rect modes;
    DialogLayout::Rect fullscreen;
    DialogLayout::Rect play;
    DialogLayout::Rect exit;
    DialogLayout::Rect configuration;
};
