/*
 * Holds the main dialog's state apart from any toolkit and turns its buttons into changes to the
 * shared LauncherSettings. Only Play writes to the settings; Exit and the setters change the model
 * alone.
 */
#include "MainDialogModel.h"

#include "IntToText.h"

#include <map>

MainDialogModel::MainDialogModel(LauncherSettings& settings, const DisplayModeSource& modes)
    : mSettings(settings), mSource(modes)
{}

void MainDialogModel::Initialise()
{
    mFullscreenChecked = mSettings.fullscreen;

    // Modes differing only in depth or refresh rate share their text; the
    // first one of a text stays.
    std::map<std::string, DisplayMode> byText;
    DisplayMode mode;
    // Asks the source for numbers from 0 upward until it refuses one.
    for (int number = 0; mSource.EnumMode(number, &mode); ++number)
        byText.emplace(IntToText(mode.width) + " x " + IntToText(mode.height), mode);

    mModes.clear();
    mSelectedMode = -1;
    for (const auto& [text, size] : byText) {
        // If no size matches the configured one, the selection stays -1.
        if (size.width == mSettings.width && size.height == mSettings.height)
            mSelectedMode = static_cast<int>(mModes.size());
        mModes.push_back({text, size});
    }
    mFinished = false;
}

void MainDialogModel::SelectMode(int index)
{
    bool inside = index >= 0 && index < static_cast<int>(mModes.size());
    mSelectedMode = inside ? index : -1;
}

void MainDialogModel::Play()
{
    mSettings.playRequested = true;
    mSettings.fullscreen = mFullscreenChecked;
    // With no selection, the configured size stays as it was.
    if (mSelectedMode >= 0) {
        mSettings.width = mModes[mSelectedMode].mode.width;
        mSettings.height = mModes[mSelectedMode].mode.height;
    }
    mFinished = true;
}

void MainDialogModel::Exit()
{
    mFinished = true;
}

MainDialogControl MainDialogModel::Enter(MainDialogControl focused)
{
    switch (focused) {
    case MainDialogControl::Exit: Exit(); return focused;
    case MainDialogControl::Configuration: return focused;
    default: Play(); return MainDialogControl::Play;
    }
}
