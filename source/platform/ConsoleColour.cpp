/*
 * Maps console attribute codes to terminal escape strings through a fixed switch, and writes them
 * only when standard output is a terminal; an unmapped code writes nothing.
 */
#include "platform/ConsoleColour.h"

#include <iostream>

#include <unistd.h>

std::string ConsoleColour::EscapeFor(int attribute)
{
    switch (attribute) {
    case 0x0C: return "\033[1;31m";
    case 0x0A: return "\033[1;32m";
    case 0x07: return "\033[0m";
    default: return "";
    }
}

std::ostream& ConsoleColour::Apply(std::ostream& stream, int attribute)
{
    if (&stream == &std::cout && isatty(STDOUT_FILENO))
        stream << EscapeFor(attribute);
    return stream;
}
