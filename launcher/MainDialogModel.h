#pragma once

#include "DisplayModeSource.h"
#include "LauncherSettings.h"

#include <string>
#include <vector>

// One entry of the display-mode list: its text ("1024 x 768") and the size it
// stands for.
struct DisplayModeEntry
{
    std::string text;
    DisplayMode mode;
};

// The main dialog's controls that can hold the keyboard focus.
enum class MainDialogControl
{
    None,
    Fullscreen,
    Play,
    Exit,
    Configuration,
    ModeList
};

// The main dialog without a toolkit: the state of its controls and what its
// buttons do. A view mirrors this state and passes on what the user does.
class MainDialogModel
{
public:
    // Neither argument is owned; both must outlive the model.
    MainDialogModel(LauncherSettings& settings, const DisplayModeSource& modes);

    // Sets the check box from the settings and fills the mode list: one entry
    // per distinct size, in byte order of the texts, with the configured size
    // selected when the list has it.
    void Initialise();

    bool IsFullscreenChecked() const { return mFullscreenChecked; }
    void SetFullscreenChecked(bool checked) { mFullscreenChecked = checked; }

    const std::vector<DisplayModeEntry>& Modes() const { return mModes; }
    // Index into Modes(), or -1 for no selection.
    int SelectedMode() const { return mSelectedMode; }
    // A user selection; an index outside the list clears the selection.
    void SelectMode(int index);

    // "Play" or Enter: takes the check box and the selected size into the
    // settings, requests play and ends the dialog.
    void Play();
    // "Exit", Esc or the window's close request: ends the dialog.
    void Exit();
    // Enter with `focused` holding the focus: presses the focused push button,
    // or "Play", the default button, when the focus is elsewhere. Carries out
    // "Play" and "Exit" and returns the button pressed; for "Configuration"
    // the view opens the configuration dialog.
    MainDialogControl Enter(MainDialogControl focused);

    bool IsFinished() const { return mFinished; }

private:
    LauncherSettings& mSettings;
    const DisplayModeSource& mSource;
    bool mFullscreenChecked = false;
    std::vector<DisplayModeEntry> mModes;
    int mSelectedMode = -1;
    bool mFinished = false;
};
