/*
 * Shows the configuration dialog for a ConfigDialogModel, which holds all the state while the FLTK
 * widgets only mirror it. The constructor builds the widgets once, sets the check boxes, fills the
 * key list and then calls ShowLists. Each callback passes the user's change to the model and,
 * where the selection can move, redraws the lists from it. Run places the window over its owner
 * and handles events until the model is finished or the window is gone. If neither Ok nor Cancel
 * finished the model by then, Run cancels it.
 */
#include "ConfigDialog.h"

#include "CaptionWidth.h"
#include "ConfigDialogModel.h"
#include "DialogLayout.h"
#include "GroupFrame.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

#include <algorithm>

using DialogLayout::X;
using DialogLayout::Y;

namespace {

Fl_Hold_Browser* MakeList(int x, int y, int w, int h)
{
    Fl_Hold_Browser* list = new Fl_Hold_Browser(x, y, w, h);
    list->textsize(DialogLayout::kFontSize);
    // Texts such as "At (@)" are shown as they are, without format codes.
    list->format_char(0);
    list->column_char(0);
    // The callback runs as soon as the highlighted line changes.
    list->when(FL_WHEN_CHANGED);
    return list;
}

// A check box at least as wide as its 82 units, wider when its caption needs it.
Fl_Check_Button* MakeCheck(int x, int y, const char* text)
{
    int w = std::max(X(82), CheckBoxCaptionWidth(text));
    // The box is 4 pixels taller than the 8-unit row and starts 2 pixels higher, so it stays
    // centred on the row.
    Fl_Check_Button* check = new Fl_Check_Button(X(x), Y(y) - 2, w, Y(8) + 4, text);
    check->labelsize(DialogLayout::kFontSize);
    return check;
}

// Puts a list's selection where the model has it (line numbers count from 1),
// without calling the list's callback.
void Select(Fl_Hold_Browser* list, int position)
{
    if (position < 0) {
        list->deselect();
        return;
    }
    list->value(position + 1);
    // The list scrolls only when the line is out of view, so a visible selection does not make it
    // jump.
    if (!list->displayed(position + 1))
        list->middleline(position + 1);
}

}

ConfigDialog::ConfigDialog(ConfigDialogModel& model) : mModel(model)
{
    Build();
    mAdvancedShading->value(mModel.IsAdvancedShadingChecked() ? 1 : 0);
    mParticleRain->value(mModel.IsParticleRainChecked() ? 1 : 0);
    // Only the key list is filled here: ShowLists rebuilds the action list each time but never
    // adds keys.
    for (const ListItem& item : mModel.Keys())
        mKeys->add(item.text.c_str());
    ShowLists();
}

ConfigDialog::~ConfigDialog() = default;

void ConfigDialog::Build()
{
    mWindow.reset(new Fl_Window(X(255), Y(153), "Tarnhal configuration"));
    // Closing the window through its frame counts as Cancel.
    mWindow->callback(OnCancel, this);

    Fl_Return_Button* ok = new Fl_Return_Button(X(198), Y(134), X(50), Y(14), "Ok");
    ok->box(FL_BORDER_BOX);
    ok->down_box(FL_BORDER_BOX);
    ok->down_color(fl_darker(FL_BACKGROUND_COLOR));
    ok->labelsize(DialogLayout::kFontSize);
    ok->callback(OnOk, this);

    new GroupFrame(X(4), Y(92), X(244), Y(38), "Render");

    mActions = MakeList(X(12), Y(14), X(136), Y(71));
    mActions->callback(OnAction, this);
    mKeys = MakeList(X(149), Y(14), X(89), Y(71));
    mKeys->has_scrollbar(Fl_Browser_::VERTICAL_ALWAYS);
    // A click on the key already highlighted binds too: for an action bound to
    // no known key, the first key is highlighted but not bound.
    mKeys->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
    mKeys->callback(OnKey, this);

    new GroupFrame(X(4), Y(3), X(244), Y(88), "Key bindings");

    mAdvancedShading = MakeCheck(10, 105, "Advanced shading");
    mAdvancedShading->callback(OnCheck, this);
    mParticleRain = MakeCheck(10, 116, "Partilcle rain");
    mParticleRain->callback(OnCheck, this);

    mWindow->end();
    // A modal window keeps input away from the other windows while the dialog is open.
    mWindow->set_modal();
}

void ConfigDialog::ShowLists()
{
    mActions->clear();
    for (const ListItem& item : mModel.Actions())
        mActions->add(item.text.c_str());
    // The action list is cleared and refilled from the model on every call, and then both
    // selections are set again.
    Select(mActions, mModel.SelectedAction());
    Select(mKeys, mModel.SelectedKey());
}

void ConfigDialog::Run(Fl_Window* owner)
{
    if (owner != nullptr) {
        mWindow->position(owner->x() + (owner->w() - mWindow->w()) / 2,
                          owner->y() + (owner->h() - mWindow->h()) / 2);
    }
    mWindow->show();
    while (!mModel.IsFinished() && mWindow->shown()) {
        // A negative result means FLTK could not wait for events, so the loop stops instead of
        // spinning.
        if (Fl::wait() < 0)
            break;
    }
    if (!mModel.IsFinished())
        mModel.Cancel();
    mWindow->hide();
}

void ConfigDialog::OnAction(Fl_Widget* widget, void* self)
{
    ConfigDialog* dialog = static_cast<ConfigDialog*>(self);
    int line = static_cast<Fl_Hold_Browser*>(widget)->value();
    // Choosing the action already selected changes nothing, so the lists are not rebuilt.
    if (line - 1 == dialog->mModel.SelectedAction())
        return;
    dialog->mModel.SelectAction(line - 1);
    dialog->ShowLists();
}

void ConfigDialog::OnKey(Fl_Widget* widget, void* self)
{
    ConfigDialog* dialog = static_cast<ConfigDialog*>(self);
    int line = static_cast<Fl_Hold_Browser*>(widget)->value();
    if (line <= 0)
        return;
    dialog->mModel.SelectKey(line - 1);
    dialog->ShowLists();
}

void ConfigDialog::OnOk(Fl_Widget*, void* self)
{
    static_cast<ConfigDialog*>(self)->mModel.Ok();
}

void ConfigDialog::OnCancel(Fl_Widget*, void* self)
{
    static_cast<ConfigDialog*>(self)->mModel.Cancel();
}

void ConfigDialog::OnCheck(Fl_Widget*, void* self)
{
    ConfigDialog* dialog = static_cast<ConfigDialog*>(self);
    // Both boxes are read whichever one changed, so the model always gets both states.
    dialog->mModel.SetAdvancedShadingChecked(dialog->mAdvancedShading->value() != 0);
    dialog->mModel.SetParticleRainChecked(dialog->mParticleRain->value() != 0);
}
