#pragma once

#include <memory>

class Fl_Check_Button;
class Fl_Hold_Browser;
class Fl_Widget;
class Fl_Window;
class ConfigDialogModel;

// The configuration dialog "Tarnhal configuration" on FLTK: the action and
// key lists under "Key bindings", the two render check boxes under "Render",
// and "Ok" (Enter); Esc or the close request cancels. Tab order: "Ok", the
// action list, the key list, "Advanced shading", "Partilcle rain".
class ConfigDialog
{
public:
    // `model` is not owned, must outlive the dialog and be initialised.
    explicit ConfigDialog(ConfigDialogModel& model);
    ~ConfigDialog();

    // Shows the dialog modal, centred over `owner` (may be null), and handles
    // events until the model is finished.
    void Run(Fl_Window* owner);

private:
    void Build();
    void ShowLists();

    static void OnAction(Fl_Widget* widget, void* self);
    static void OnKey(Fl_Widget* widget, void* self);
    static void OnOk(Fl_Widget* widget, void* self);
    static void OnCancel(Fl_Widget* widget, void* self);
    static void OnCheck(Fl_Widget* widget, void* self);

    ConfigDialogModel& mModel;
    std::unique_ptr<Fl_Window> mWindow;
    Fl_Hold_Browser* mActions = nullptr;
    Fl_Hold_Browser* mKeys = nullptr;
    Fl_Check_Button* mAdvancedShading = nullptr;
    Fl_Check_Button* mParticleRain = nullptr;
};
