#pragma once

#include "LauncherSettings.h"

#include <string>

class DisplayModeSource;
class KeyBindingTable;
class LauncherUi;
class ProcessStarter;

// The launcher's run from start to end: read the configuration, show the main
// dialog, then either write the choices back, save and start the game
// ("Play"), or leave the file as it is ("Exit"). The file is rewritten only
// when a value in it changes, so an unchanged file keeps its comments.
class Launcher
{
public:
    // The configuration the launcher edits and the game it starts, relative to
    // the launcher's folder; the game runs in its own folder "bin".
    static const char* const kConfigurationPath;
    static const char* const kGamePath;
    static const char* const kGameFolder;

    // None of the arguments is owned; all must outlive the launcher.
    Launcher(LauncherUi& ui, const DisplayModeSource& modes, ProcessStarter& starter,
             KeyBindingTable& bindings, const std::string& configurationPath = kConfigurationPath);

    // Returns the process's exit status: 0 when everything went as the user
    // asked, 1 when the configuration could not be read or saved, the dialog
    // not shown or the game not started. Every failure is shown as a message
    // and printed on standard output. Without a display the launcher prints
    // the one line why and ends with 1, before it touches any file.
    int Run();

    // The values as the dialogs left them.
    const LauncherSettings& Settings() const { return mSettings; }

private:
    void Report(const std::string& message);

    LauncherUi& mUi;
    const DisplayModeSource& mModes;
    ProcessStarter& mStarter;
    KeyBindingTable& mBindings;
    std::string mConfigurationPath;
    LauncherSettings mSettings;
};
