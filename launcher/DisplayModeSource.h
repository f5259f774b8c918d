#pragma once

// A display mode's size in pixels.
struct DisplayMode
{
    int width = 0;
    int height = 0;
};

// The display modes of the display the launcher runs on, numbered from 0.
// Modes may repeat a size (different depths or refresh rates).
class DisplayModeSource
{
public:
    virtual ~DisplayModeSource() = default;

    // Writes mode number `number` to `mode` and returns true; false (mode
    // untouched) once `number` is past the last mode or negative.
    virtual bool EnumMode(int number, DisplayMode* mode) const = 0;
};
