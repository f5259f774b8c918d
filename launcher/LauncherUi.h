#pragma once

#include <string>

class KeyBindingTable;
class MainDialogModel;
struct LauncherSettings;

// What the launcher needs from a user interface: the main dialog, which may
// open the configuration dialog any number of times, and message boxes.
class LauncherUi
{
public:
    virtual ~LauncherUi() = default;

    // False with a one-line reason in `reason` when no dialog can be shown at
    // all (no display); the launcher then ends before anything else.
    virtual bool CanShow(std::string* reason) const = 0;

    // Shows the main dialog for the initialised `model` and returns once the
    // model is finished. The configuration dialog edits `settings` and
    // `bindings`. Returns false when the dialog could not be shown.
    virtual bool RunMainDialog(MainDialogModel& model, LauncherSettings& settings,
                               KeyBindingTable& bindings) = 0;

    // Shows a one-line message and waits until the user has read it.
    virtual void ShowMessage(const std::string& text) = 0;
};
