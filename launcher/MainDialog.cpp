/*
 * Builds the FLTK main dialog from a layout sized to its captions and keeps it in step with
 * MainDialogModel. ShowModel copies the model's check box, mode list and selection into the
 * widgets once, at construction. After that, each widget callback passes the user's change
 * straight back to the model. Run centres and shows the window, then handles FLTK events until the
 * model is finished or the window is gone. Play and Exit only change the model, while
 * Configuration, by button or by Enter, opens a ConfigDialog over a fresh ConfigDialogModel built
 * on the same settings and bindings.
 */
#include "MainDialog.h"

#include "CaptionWidth.h"
#include "ConfigDialog.h"
#include "ConfigDialogModel.h"
#include "DialogLayout.h"
#include "DialogWindow.h"
#include "LauncherArt.h"
#include "MainDialogLayout.h"
#include "MainDialogModel.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Return_Button.H>

using DialogLayout::Y;

namespace {

// Flat push buttons with the dialog font.
void StyleButton(Fl_Button* button)
{
    // A bordered box in both states gives a flat button, and only the darker colour marks it as
    // pressed.
    button->box(FL_BORDER_BOX);
    button->down_box(FL_BORDER_BOX);
    button->down_color(fl_darker(FL_BACKGROUND_COLOR));
    button->labelsize(DialogLayout::kFontSize);
}

}

MainDialog::MainDialog(MainDialogModel& model, LauncherSettings& settings,
                       KeyBindingTable& bindings, const LauncherArt& art)
    : mModel(model), mSettings(settings), mBindings(bindings)
{
    Build(art);
    ShowModel();
}

MainDialog::~MainDialog() = default;

void MainDialog::Build(const LauncherArt& art)
{
    MainDialogCaptions captions;
    // Each caption's measured width goes to the layout, which widens a control and moves the
    // controls right of it when the caption would not fit the size in dialog units.
    captions.fullscreen = CheckBoxCaptionWidth("Fullscreen");
    captions.play = ReturnButtonCaptionWidth("Play", Y(14));
    captions.exit = ButtonCaptionWidth("Exit");
    captions.configuration = ButtonCaptionWidth("Configuration");
    const MainDialogLayout layout = MainDialogLayout::For(captions);

    // The window deletes the widgets created inside it up to end(), and mWindow owns the window,
    // so destroying the dialog frees them all.
    mWindow.reset(new DialogWindow(layout.window.w, layout.window.h, "Tarnhal"));
    // Set on the window, OnExit also receives the close request and Esc, so these end the model
    // just like the Exit button.
    mWindow->callback(OnExit, this);
    // Enter goes to PressEnter, which chooses the button by the focused widget.
    mWindow->OnEnter([this] { return PressEnter(); });
    if (art.Icon() != nullptr)
        mWindow->icon(art.Icon());

    // Children in tab order; the banner takes no focus.
    const DialogLayout::Rect& check = layout.fullscreen;
    mFullscreen = new Fl_Check_Button(check.x, check.y, check.w, check.h, "Fullscreen");
    mFullscreen->labelsize(DialogLayout::kFontSize);
    mFullscreen->callback(OnFullscreen, this);

    const DialogLayout::Rect& play = layout.play;
    mPlay = new Fl_Return_Button(play.x, play.y, play.w, play.h, "Play");
    StyleButton(mPlay);
    mPlay->callback(OnPlay, this);

    const DialogLayout::Rect& exit = layout.exit;
    mExit = new Fl_Button(exit.x, exit.y, exit.w, exit.h, "Exit");
    StyleButton(mExit);
    mExit->callback(OnExit, this);

    const DialogLayout::Rect& configuration = layout.configuration;
    mConfiguration = new Fl_Button(configuration.x, configuration.y, configuration.w,
                                   configuration.h, "Configuration");
    StyleButton(mConfiguration);
    mConfiguration->callback(OnConfiguration, this);

    const DialogLayout::Rect& picture = layout.banner;
    Fl_Box* banner = new Fl_Box(picture.x, picture.y, picture.w, picture.h);
    banner->box(FL_NO_BOX);
    banner->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    if (art.Banner() != nullptr)
        banner->image(art.Banner());

    // The closed list is as high as a button; its drop-down shows the modes.
    const DialogLayout::Rect& modes = layout.modes;
    mModes = new Fl_Choice(modes.x, modes.y, modes.w, modes.h);
    mModes->textsize(DialogLayout::kFontSize);
    mModes->callback(OnMode, this);

    // Closes the window's group, so widgets created later are not added to it.
    mWindow->end();
}

void MainDialog::ShowModel()
{
    // Runs only from the constructor, so the model must already be initialised; afterwards the
    // widgets change only through the user.
    mFullscreen->value(mModel.IsFullscreenChecked() ? 1 : 0);
    mModes->clear();
    for (const DisplayModeEntry& entry : mModel.Modes())
        mModes->add(entry.text.c_str(), 0, nullptr, nullptr, 0);
    mModes->value(mModel.SelectedMode());
}

bool MainDialog::Run()
{
    // Centred on the screen the dialog appears on.
    int x = 0, y = 0, w = 0, h = 0;
    // Without a position, screen_xywh gives the screen under the mouse. For example, a 400 x 200
    // window on a 1920 x 1080 screen at the origin goes to 760, 440.
    Fl::screen_xywh(x, y, w, h);
    mWindow->position(x + (w - mWindow->w()) / 2, y + (h - mWindow->h()) / 2);
    mWindow->show();
    // No events can arrive for a window that never appeared, so the caller gets false.
    if (!mWindow->shown())
        return false;
    // The loop also stops when the window is hidden while the model is unfinished, and when
    // Fl::wait returns a negative error result.
    while (!mModel.IsFinished() && mWindow->shown()) {
        if (Fl::wait() < 0)
            break;
    }
    // Every way out leaves the model finished. Ending through a hidden window or a wait error
    // counts as Exit, so no play is requested.
    if (!mModel.IsFinished())
        mModel.Exit();
    mWindow->hide();
    return true;
}

void MainDialog::OpenConfiguration()
{
    // A new configuration model each time, initialised from the current values of the settings and
    // bindings.
    ConfigDialogModel model(mSettings, mBindings);
    model.Initialise();
    ConfigDialog dialog(model);
    // The main dialog's window is passed to the configuration dialog as its parent.
    dialog.Run(mWindow.get());
}

bool MainDialog::PressEnter()
{
    // The focused widget maps to a control. Focus anywhere else, or no focus at all, counts as
    // None, and the model then presses Play.
    const Fl_Widget* focus = Fl::focus();
    MainDialogControl focused = MainDialogControl::None;
    if (focus == mFullscreen)
        focused = MainDialogControl::Fullscreen;
    else if (focus == mPlay)
        focused = MainDialogControl::Play;
    else if (focus == mExit)
        focused = MainDialogControl::Exit;
    else if (focus == mConfiguration)
        focused = MainDialogControl::Configuration;
    else if (focus == mModes)
        focused = MainDialogControl::ModeList;
    // Enter has already carried out Play or Exit, so only Configuration is left to the view.
    if (mModel.Enter(focused) == MainDialogControl::Configuration)
        OpenConfiguration();
    return true;
}

void MainDialog::OnFullscreen(Fl_Widget* widget, void* self)
{
    // `self` is the dialog that Build passed as user data when it set the callbacks.
    static_cast<MainDialog*>(self)->mModel.SetFullscreenChecked(
        static_cast<Fl_Check_Button*>(widget)->value() != 0);
}

void MainDialog::OnMode(Fl_Widget* widget, void* self)
{
    static_cast<MainDialog*>(self)->mModel.SelectMode(static_cast<Fl_Choice*>(widget)->value());
}

void MainDialog::OnPlay(Fl_Widget*, void* self)
{
    static_cast<MainDialog*>(self)->mModel.Play();
}

void MainDialog::OnExit(Fl_Widget*, void* self)
{
    static_cast<MainDialog*>(self)->mModel.Exit();
}

void MainDialog::OnConfiguration(Fl_Widget*, void* self)
{
    static_cast<MainDialog*>(self)->OpenConfiguration();
}
