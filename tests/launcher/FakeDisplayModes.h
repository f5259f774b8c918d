/*
 * Serves a fixed list of display modes through DisplayModeSource. EnumMode copies the mode at that
 * number and returns false for any number outside the list, which ends enumeration.
 */
#pragma once

#include "DisplayModeSource.h"

#include <vector>

// Display modes given by the test, in enumeration order.
class FakeDisplayModes : public DisplayModeSource
{
public:
    FakeDisplayModes() = default;
    explicit FakeDisplayModes(std::vector<DisplayMode> modes) : mModes(std::move(modes)) {}

    bool EnumMode(int number, DisplayMode* mode) const override
    {
        if (number < 0 || number >= static_cast<int>(mModes.size()))
            return false;
        *mode = mModes[number];
        return true;
    }

private:
    std::vector<DisplayMode> mModes;
};
