#include "DialogWindow.h"

#include <FL/Fl.H>

DialogWindow::DialogWindow(int w, int h, const char* title) : Fl_Window(w, h, title) {}

int DialogWindow::handle(int event)
{
    // A key reaches the window only after the focused control declined it,
    // and before any shortcut is tried.
    bool enter =
        event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter);
    if (enter && mOnEnter && mOnEnter())
        return 1;
    return Fl_Window::handle(event);
}
