#pragma once

#include <FL/Fl_Window.H>

#include <functional>
#include <utility>

// A dialog's top-level window that lets its owner decide what Enter does when
// the focused control has no use for the key: a Win32 dialog presses the
// focused push button, FLTK would always press the return button.
class DialogWindow : public Fl_Window
{
public:
    // Size in pixels; `title` is not copied and must outlive the window.
    DialogWindow(int w, int h, const char* title);

    // Called for Enter; returns true when it took the key. Without a handler
    // the window handles Enter as FLTK does.
    void OnEnter(std::function<bool()> handler) { mOnEnter = std::move(handler); }

    int handle(int event) override;

private:
    std::function<bool()> mOnEnter;
};
