#pragma once

#include "DisplayModeSource.h"

#include <vector>

typedef struct _XDisplay Display;

// The display modes of an X display's primary output (or, without a primary,
// of its first connected output), read once through XRandR. Without the
// XRandR extension the screen's current size is the one mode.
class XRandrDisplayModes : public DisplayModeSource
{
public:
    // `display` is not owned; it is only used inside the constructor.
    explicit XRandrDisplayModes(Display* display);

    bool EnumMode(int number, DisplayMode* mode) const override;

private:
    std::vector<DisplayMode> mModes;
};
