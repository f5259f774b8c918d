#ifndef TARNHAL_CORE_CFONUMBERS_H
#define TARNHAL_CORE_CFONUMBERS_H

// Number conversions shared by the CFO readers. They give what atoi and atof
// give for text in range; beyond it, ints saturate and floats become infinite,
// where the C functions would be undefined.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// The C conversions need a terminated string, and a node's text is not one:
// short text is copied to the stack, longer text to a string.
class CfoTerminatedText
{
public:
    explicit CfoTerminatedText(std::string_view text)
    {
        if (text.size() < sizeof(mShort)) {
            if (!text.empty())
                std::memcpy(mShort, text.data(), text.size());
            mShort[text.size()] = '\0';
            mText = mShort;
        } else {
            mLong.assign(text.data(), text.size());
            mText = mLong.c_str();
        }
    }
    CfoTerminatedText(const CfoTerminatedText&) = delete;
    CfoTerminatedText& operator=(const CfoTerminatedText&) = delete;

    const char* Get() const { return mText; }

private:
    char mShort[64];
    std::string mLong;
    const char* mText;
};

inline int CfoTextToInt(std::string_view text)
{
    const CfoTerminatedText terminated(text);
    const long value = std::strtol(terminated.Get(), nullptr, 10);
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
inline float CfoTextToFloat(std::string_view text)
{
    const double overflow = 0x1.ffffffp+127; // FLT_MAX plus half a unit in the last place
    const CfoTerminatedText terminated(text);
    const double value = std::strtod(terminated.Get(), nullptr);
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
