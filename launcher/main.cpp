// Game: the launcher. It runs in the folder that holds the game's folder
// "bin", edits "bin/data/conf_pc.cfo" and starts "bin/Tarnhal".

#include "FltkLauncherUi.h"
#include "KeyBindingTable.h"
#include "Launcher.h"
#include "SpawnProcessStarter.h"
#include "XRandrDisplayModes.h"

// The one key-binding table, built before the launcher starts.
static KeyBindingTable gKeyBindings;

static int LauncherMain()
{
    FltkLauncherUi ui;
    XRandrDisplayModes modes(ui.XDisplay());
    SpawnProcessStarter starter;
    Launcher launcher(ui, modes, starter, gKeyBindings);
    return launcher.Run();
}

int main()
{
    return LauncherMain();
}
