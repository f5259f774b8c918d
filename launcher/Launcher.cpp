#include "Launcher.h"

#include "AtomicTextFile.h"
#include "LauncherConfiguration.h"
#include "LauncherUi.h"
#include "MainDialogModel.h"
#include "ProcessStarter.h"

#include <cstdio>

const char* const Launcher::kConfigurationPath = "bin/data/conf_pc.cfo";
const char* const Launcher::kGamePath = "bin/Tarnhal";
const char* const Launcher::kGameFolder = "bin";

Launcher::Launcher(LauncherUi& ui, const DisplayModeSource& modes, ProcessStarter& starter,
                   KeyBindingTable& bindings, const std::string& configurationPath)
    : mUi(ui), mModes(modes), mStarter(starter), mBindings(bindings),
      mConfigurationPath(configurationPath)
{}

void Launcher::Report(const std::string& message)
{
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    mUi.ShowMessage(message);
}

int Launcher::Run()
{
    std::string error;
    if (!mUi.CanShow(&error)) {
        std::printf("%s\n", error.c_str());
        std::fflush(stdout);
        return 1;
    }
    // A launcher killed while saving left its temporary file behind.
    AtomicTextFile(mConfigurationPath).RemoveLeftovers();

    LauncherConfiguration configuration(mConfigurationPath);
    // A file that did not load keeps the defaults in the dialogs and is never
    // saved over: the user's file stays as it is.
    if (!configuration.Load(&mSettings, &mBindings, &error))
        Report(error);

    MainDialogModel dialog(mSettings, mModes);
    dialog.Initialise();
    if (!mUi.RunMainDialog(dialog, mSettings, mBindings)) {
        Report("Could not show the launcher's dialog.");
        return 1;
    }
    if (!mSettings.playRequested)
        return configuration.IsLoaded() ? 0 : 1;

    // Saving an unchanged document would only drop the file's comments.
    bool changed = configuration.WriteBack(mSettings, mBindings);
    if (changed && configuration.IsLoaded() && !configuration.Save(&error)) {
        // The game is not started over a configuration that was not saved.
        Report(error);
        return 1;
    }
    if (!mStarter.Start(kGamePath, kGameFolder, &error)) {
        Report(error);
        return 1;
    }
    return configuration.IsLoaded() ? 0 : 1;
}
