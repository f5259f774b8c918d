#pragma once

#include <memory>

class DialogWindow;
class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Widget;
class Fl_Window;
class KeyBindingTable;
class LauncherArt;
class MainDialogModel;
struct LauncherSettings;

// The main dialog "Tarnhal" on FLTK: banner, display-mode list, "Fullscreen",
// "Configuration", "Play" and "Exit" (Esc, the close request), in the tab
// order "Fullscreen", "Play", "Exit", "Configuration", the mode list. Enter
// presses the focused push button, elsewhere "Play".
class MainDialog
{
public:
    // None of the arguments is owned; all must outlive the dialog. The model
    // must be initialised.
    MainDialog(MainDialogModel& model, LauncherSettings& settings, KeyBindingTable& bindings,
               const LauncherArt& art);
    ~MainDialog();

    // Shows the dialog centred on the screen and handles events until the
    // model is finished. Returns false when the window could not be shown.
    bool Run();

private:
    void Build(const LauncherArt& art);
    void ShowModel();
    void OpenConfiguration();
    bool PressEnter();

    static void OnFullscreen(Fl_Widget* widget, void* self);
    static void OnMode(Fl_Widget* widget, void* self);
    static void OnPlay(Fl_Widget* widget, void* self);
    static void OnExit(Fl_Widget* widget, void* self);
    static void OnConfiguration(Fl_Widget* widget, void* self);

    MainDialogModel& mModel;
    LauncherSettings& mSettings;
    KeyBindingTable& mBindings;
    std::unique_ptr<DialogWindow> mWindow;
    Fl_Check_Button* mFullscreen = nullptr;
    Fl_Button* mPlay = nullptr;
    Fl_Button* mExit = nullptr;
    Fl_Button* mConfiguration = nullptr;
    Fl_Choice* mModes = nullptr;
};
