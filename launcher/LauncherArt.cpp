/*
 * Decodes the two embedded PNG pictures once at construction; a picture that fails to decode or
 * has no size is kept as null, so callers must check Banner() and Icon().
 */
#include "LauncherArt.h"

#include "art/BannerPng.h"
#include "art/IconPng.h"

#include <FL/Fl_PNG_Image.H>

namespace {

std::unique_ptr<Fl_RGB_Image> Decode(const char* name, const unsigned char* bytes, int size)
{
    std::unique_ptr<Fl_RGB_Image> image(new Fl_PNG_Image(name, bytes, size));
    if (image->fail() != 0 || image->w() <= 0 || image->h() <= 0)
        return nullptr;
    return image;
}

}

LauncherArt::LauncherArt()
    : mBanner(Decode("banner", kBannerPng, static_cast<int>(sizeof(kBannerPng)))),
      mIcon(Decode("icon", kIconPng, static_cast<int>(sizeof(kIconPng))))
{}

LauncherArt::~LauncherArt() = default;
