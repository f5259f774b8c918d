#ifndef TARNHAL_PLATFORM_CONSOLECOLOUR_H
#define TARNHAL_PLATFORM_CONSOLECOLOUR_H

#include <ostream>
#include <string>

// Console text colours given as the classic console attributes: 0x0C bright
// red, 0x0A bright green, 0x07 grey (the normal colour).
class ConsoleColour
{
public:
    // The escape sequence for the attribute, "" for one without a mapping.
    static std::string EscapeFor(int attribute);
    // Writes the attribute's escape sequence to stream, but only when stream is
    // standard output and that is a terminal: output going to a file stays
    // free of colour codes. Returns stream.
    static std::ostream& Apply(std::ostream& stream, int attribute);
};

#endif
