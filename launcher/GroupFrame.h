#pragma once

#include <FL/Fl_Box.H>

// A group box: an engraved frame with its caption set into the top line.
// It only draws; it takes no input and no focus.
class GroupFrame : public Fl_Box
{
public:
    GroupFrame(int x, int y, int w, int h, const char* caption);

protected:
    void draw() override;
};
