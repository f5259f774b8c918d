#pragma once

// What the dialogs edit, read from the configuration at start with these
// defaults for whatever the file lacks. Sizes are in pixels.
struct LauncherSettings
{
    bool fullscreen = false;
    int width = 800;
    int height = 600;
    bool advancedShading = false;
    bool particleRain = false;
    // Set by "Play": write the choices back and start the game.
    bool playRequested = false;
};
