#include "FltkLauncherUi.h"

#include "DialogLayout.h"
#include "LauncherArt.h"
#include "MainDialog.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

// Opens the X display before FLTK does and hands it over, so a missing display becomes a reported
// reason rather than an exit; each entry point then does nothing or returns false while the
// display is null.
FltkLauncherUi::FltkLauncherUi()
{
    // FLTK ends the process when it cannot open a display itself; opening it
    // here lets the launcher report the failure instead.
    mDisplay = XOpenDisplay(nullptr);
    if (mDisplay == nullptr)
        return;
    fl_open_display(mDisplay);
    // Message boxes use a font one pixel larger than the dialogs, 12 for a kFontSize of 11.
    fl_message_font(FL_HELVETICA, DialogLayout::kFontSize + 1);
    mArt.reset(new LauncherArt());
}

FltkLauncherUi::~FltkLauncherUi() = default;

bool FltkLauncherUi::CanShow(std::string* reason) const
{
    if (mDisplay != nullptr)
        return true;
    if (reason != nullptr) {
        // XDisplayName(nullptr) yields the DISPLAY value, so an empty or unset one gets the second
        // message.
        const char* name = XDisplayName(nullptr);
        *reason = name != nullptr && name[0] != '\0'
                      ? std::string("Could not open the display '") + name + "'."
                      : std::string("Could not open a display: DISPLAY is not set.");
    }
    return false;
}

bool FltkLauncherUi::RunMainDialog(MainDialogModel& model, LauncherSettings& settings,
                                   KeyBindingTable& bindings)
{
    if (mDisplay == nullptr)
        return false;
    MainDialog dialog(model, settings, bindings, *mArt);
    return dialog.Run();
}

void FltkLauncherUi::ShowMessage(const std::string& text)
{
    if (mDisplay == nullptr)
        return;
    fl_message_title("Tarnhal");
    fl_alert("%s", text.c_str());
}
