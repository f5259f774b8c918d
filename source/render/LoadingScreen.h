#ifndef TARNHAL_RENDER_LOADINGSCREEN_H
#define TARNHAL_RENDER_LOADINGSCREEN_H

#include <string>

// The screen shown while levels and resources load, called by start-up, the
// scene switch and the loaders of levels, enemies, GUI images and videos.
//
// Clears to black when `clear` is set (else draws over the last frame), draws
// a framed bar centred on the virtual screen with `message` inside it in the
// system font (the default FontResource), and swaps buffers. Leaves depth
// testing off, 2D texturing on, the colour white and the loading screen's
// y-down projection loaded. Prints nothing.
//
// Without a GL window (SDL video not started, no video surface, or one without
// OpenGL) it draws nothing and returns, so loaders also run in data tools and
// tests.
void ShowLoadingScreen(const std::string& message, bool clear);

#endif
