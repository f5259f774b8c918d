#pragma once

#include <memory>

class Fl_RGB_Image;

// The pictures built into the program: the main dialog's banner (300 x 84
// pixels) and the window icon (48 x 48 pixels with alpha).
class LauncherArt
{
public:
    LauncherArt();
    ~LauncherArt();

    // Owned by this object; null when a picture could not be decoded.
    Fl_RGB_Image* Banner() const { return mBanner.get(); }
    Fl_RGB_Image* Icon() const { return mIcon.get(); }

private:
    std::unique_ptr<Fl_RGB_Image> mBanner;
    std::unique_ptr<Fl_RGB_Image> mIcon;
};
