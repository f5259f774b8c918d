#pragma once

// The width in pixels a caption needs inside a control of the dialogs, drawn
// in the dialog font: its text as FLTK measures it, the control's own parts
// and a little room on each side. Needs an open display.

// A check box: the box before the caption.
int CheckBoxCaptionWidth(const char* caption);
// A push button: the frame around the caption.
int ButtonCaptionWidth(const char* caption);
// A default push button of the given height: the return arrow beside the
// caption as well.
int ReturnButtonCaptionWidth(const char* caption, int height);
