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
// defined float conversion, hence the explicit limits. Text just above
// FLT_MAX (such as FLT_MAX printed with eight digits, 3.4028235e38) still
// rounds to FLT_MAX; from half a unit above it rounds to infinity.
inline float CfoTextToFloat(const std::string& text)
{
    const double overflow = 0x1.ffffffp+127; // FLT_MAX plus half a unit in the last place
    const double value = std::strtod(text.c_str(), nullptr);
    if (value >= overflow)
        return HUGE_VALF;
    if (value <= -overflow)
        return -HUGE_VALF;
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

#endif
