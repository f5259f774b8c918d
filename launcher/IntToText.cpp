/*
 * Turns an int into its decimal text through a string stream.
 */
#include "IntToText.h"

#include <sstream>

std::string IntToText(int value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
