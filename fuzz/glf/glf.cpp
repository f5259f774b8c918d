// Feeds arbitrary bytes to the GLF font parser, then lays out and measures
// text with whatever it accepted, every byte value included.
#include "render/BitmapFont.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BitmapFont font;
    std::vector<unsigned char> pixels;
    font.Parse(data, size, pixels);
    char text[256];
    for (int i = 0; i < 255; ++i)
        text[i] = static_cast<char>(i + 1);
    text[255] = '\0';
    std::vector<GlyphVertex> vertices;
    font.Layout(text, 1.0f, -1.0f, 0.0f, 0.0f, vertices);
    TextSize measured;
    font.GetStringSize(text, &measured);
    font.GetStringSize("", &measured);
    return 0;
}
