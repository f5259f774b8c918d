#ifndef TARNHAL_CORE_CFONUMBERS_H
#define TARNHAL_CORE_CFONUMBERS_H

// Number conversions shared by the CFO readers. They give what atoi and atof
// give for text in range; beyond it, ints saturate and floats become infinite,
// where the C functions would be undefined.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

inline int CfoTextToInt(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Rounded to single precision; a double beyond the float range has no
// defined float conversion, hence the explicit infinities.
inline float CfoTextToFloat(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

#endif
