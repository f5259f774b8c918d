#pragma once

#include "LauncherUi.h"

#include <memory>

class LauncherArt;
typedef struct _XDisplay Display;

// The launcher's user interface on FLTK and X11.
class FltkLauncherUi : public LauncherUi
{
public:
    // Opens the X display named by DISPLAY; without one, no dialog or
    // message box can be shown and CanShow says why. Prints nothing.
    FltkLauncherUi();
    ~FltkLauncherUi() override;

    // The open display, or null. Owned by this object (and FLTK).
    Display* XDisplay() const { return mDisplay; }

    bool CanShow(std::string* reason) const override;
    bool RunMainDialog(MainDialogModel& model, LauncherSettings& settings,
                       KeyBindingTable& bindings) override;
    void ShowMessage(const std::string& text) override;

private:
    Display* mDisplay = nullptr;
    std::unique_ptr<LauncherArt> mArt;
};
