/*
 * Collects the display sizes offered to the launcher once, at construction. With XRandR 1.2 or
 * later it reads the modes of one chosen output, looking each mode id up in the screen resources.
 * If that fails, or finds nothing, it falls back to the default screen's current size. EnumMode
 * then hands out the stored list by index, so the display is not needed afterwards.
 */
#include "XRandrDisplayModes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// The output whose modes the launcher offers: the primary one, else the first
// connected one that has modes.
RROutput ChooseOutput(Display* display, Window root, XRRScreenResources* resources)
{
    // XRRGetOutputPrimary returns None when no primary output is set.
    RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary != None)
        return primary;
    for (int i = 0; i < resources->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        // The info is freed before returning, so only this flag is kept from it.
        bool usable = info != nullptr && info->connection == RR_Connected && info->nmode > 0;
        if (info != nullptr)
            XRRFreeOutputInfo(info);
        if (usable)
            return resources->outputs[i];
    }
    return None;
}

const XRRModeInfo* FindMode(const XRRScreenResources* resources, RRMode id)
{
    for (int i = 0; i < resources->nmode; ++i) {
        // An output lists only mode ids; the sizes live in the mode table of the screen resources.
        if (resources->modes[i].id == id)
            return &resources->modes[i];
    }
    return nullptr;
}

void ReadOutputModes(Display* display, std::vector<DisplayMode>* modes)
{
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (resources == nullptr)
        return;
    RROutput output = ChooseOutput(display, root, resources);
    XRROutputInfo* info = output != None ? XRRGetOutputInfo(display, resources, output) : nullptr;
    if (info != nullptr) {
        // Sizes repeat here across refresh rates, and MainDialogModel later merges them by their
        // text.
        for (int i = 0; i < info->nmode; ++i) {
            const XRRModeInfo* mode = FindMode(resources, info->modes[i]);
            if (mode != nullptr)
                modes->push_back({static_cast<int>(mode->width), static_cast<int>(mode->height)});
        }
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
}

}

XRandrDisplayModes::XRandrDisplayModes(Display* display)
{
    if (display == nullptr)
        return;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Output modes need XRandR 1.2, and the && skips the version query when the extension is
    // missing. For example, version 1.1 gives false.
    bool randr12 = XRRQueryExtension(display, &eventBase, &errorBase) &&
                   XRRQueryVersion(display, &major, &minor) &&
                   (major > 1 || (major == 1 && minor >= 2));
    if (randr12)
        ReadOutputModes(display, &mModes);
    // This fallback also covers a primary output that has no modes, since ChooseOutput returns the
    // primary without checking.
    if (mModes.empty()) {
        int screen = DefaultScreen(display);
        mModes.push_back({DisplayWidth(display, screen), DisplayHeight(display, screen)});
    }
}

bool XRandrDisplayModes::EnumMode(int number, DisplayMode* mode) const
{
    // Any number outside the list ends enumeration.
    if (number < 0 || number >= static_cast<int>(mModes.size()))
        return false;
    *mode = mModes[number];
    return true;
}
