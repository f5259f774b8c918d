/*
 * Tests BitmapFont on GLF files built in memory by MakeGlf, plus the shipped system font. The
 * layout is a 24-byte header of six little-endian int32 values (0, width, height, first, last, 0),
 * then 24 bytes of six floats for each glyph, then pixel bytes. Parse fills both the glyph table
 * and the caller's pixel vector. A refused file must leave the font without glyphs and the pixel
 * vector empty. The remaining tests check Layout's four vertices per drawn glyph, GetStringSize,
 * negative signed-char codes and an unparsed font.
 */
#include "render/BitmapFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// Copies the bits into an unsigned value so negative numbers shift cleanly, then writes the least
// significant byte first.
void PutI32(Bytes& b, std::int32_t v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

// Writes the float's raw bit pattern through PutI32.
void PutF32(Bytes& b, float f)
{
    std::int32_t v;
    std::memcpy(&v, &f, 4);
    PutI32(b, v);
}

// A GLF file of a texW x texH texture whose glyph i is (i % 50 + 1) * 2 pixels
// wide and 10 pixels high, placed side by side.
Bytes MakeGlf(int texW, int texH, int first, int last, std::size_t pixelBytes)
{
    // Six header integers: a 0, texW, texH, first, last and a trailing 0, making 24 bytes. The
    // "short header" case is one byte less.
    Bytes b;
    for (std::int32_t v : {0, texW, texH, first, last, 0})
        PutI32(b, v);
    float s = 0.0f;
    // Writes at most 300 glyph records however wide the range is, so the hostile int32 range still
    // builds a small file.
    for (int i = 0; first + i <= last && i < 300; ++i) {
        // Widths are fractions of the texture. With first = 32, 'A' is i = 33, giving (33 % 50 +
        // 1) * 2 = 68 pixels.
        const float w = (i % 50 + 1) * 2.0f / texW;
        const float h = 10.0f / texH;
        // Each record is the width and height as texture fractions, then s, 0, s + w and h. Glyphs
        // are packed left to right along the top row.
        for (float v : {w, h, s, 0.0f, s + w, h})
            PutF32(b, v);
        s += w;
    }
    b.resize(b.size() + pixelBytes, 0x80);
    return b;
}

Bytes Cut(Bytes b, std::size_t n)
{
    b.resize(b.size() - n);
    return b;
}

// A 256x64 texture with 2 bytes per pixel. Parse must hand back exactly that many pixel bytes,
// 32768.
BitmapFont ParsedFont(int first, int last)
{
    BitmapFont font;
    std::vector<unsigned char> pixels;
    const Bytes file = MakeGlf(256, 64, first, last, 256 * 64 * 2);
    EXPECT_TRUE(font.Parse(file.data(), file.size(), pixels));
    EXPECT_EQ(pixels.size(), 256u * 64u * 2u);
    return font;
}

TEST(BitmapFont, ParsesHeaderGlyphsAndPixels)
{
    const BitmapFont font = ParsedFont(32, 126);
    EXPECT_EQ(font.GetTextureWidth(), 256);
    EXPECT_EQ(font.GetTextureHeight(), 64);
    EXPECT_EQ(font.GetFirstChar(), 32);
    EXPECT_EQ(font.GetLastChar(), 126);
    EXPECT_EQ(font.GetCharWidth('A'), (65 - 32 + 1) * 2);
    EXPECT_EQ(font.GetCharHeight('A'), 10);
    // Code 127 lies past the last character, so it has no glyph and a width of 0.
    EXPECT_EQ(font.GetCharWidth(127), 0);
    // -1 means no texture has been created, since Parse only fills the pixel vector.
    EXPECT_EQ(font.GetTexture(), -1);
}

struct BadFont
{
    const char* what;
    Bytes file;
};

TEST(BitmapFont, RefusesHeadersThatDoNotFitTheFile)
{
    // Overwrites the first glyph's width, at offset 24 just after the header, with the four bytes
    // the case is named for.
    Bytes nanGlyph = MakeGlf(16, 16, 65, 65, 16 * 16 * 2);
    std::memcpy(&nanGlyph[24], "\x00\x00\xc0\x7f", 4);
    Bytes wideGlyph = MakeGlf(16, 16, 65, 65, 16 * 16 * 2);
    const float two = 2.0f;
    // A width of 2.0 spans twice the texture.
    std::memcpy(&wideGlyph[24], &two, 4);
    // Each entry breaks one rule: the header's length, the character range, the texture size, the
    // glyph table or pixel length, or a glyph's values.
    const BadFont cases[] = {
        {"empty", Bytes()},
        {"short header", Bytes(23, 0)},
        {"first after last", MakeGlf(16, 16, 66, 65, 16 * 16 * 2)},
        {"more than 256 glyphs", MakeGlf(16, 16, -200, 100, 16 * 16 * 2)},
        {"hostile range", MakeGlf(16, 16, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max(), 0)},
        {"zero texture width", MakeGlf(0, 16, 65, 66, 0)},
        {"negative texture height", MakeGlf(16, -16, 65, 66, 0)},
        {"huge texture", MakeGlf(1 << 20, 1 << 20, 65, 66, 16)},
        {"glyph table cut short", Cut(MakeGlf(16, 16, 65, 70, 0), 1)},
        {"pixels cut short", MakeGlf(16, 16, 65, 70, 16 * 16 * 2 - 1)},
        {"glyph not a number", nanGlyph},
        {"glyph wider than the texture", wideGlyph},
    };
    for (const BadFont& c : cases) {
        BitmapFont font;
        std::vector<unsigned char> pixels;
        EXPECT_FALSE(font.Parse(c.file.data(), c.file.size(), pixels)) << c.what;
        EXPECT_FALSE(font.HasGlyphs()) << c.what;
        EXPECT_TRUE(pixels.empty()) << c.what;
    }
}

TEST(BitmapFont, LaysOutOneQuadPerCharacterWithAGlyph)
{
    const BitmapFont font = ParsedFont(32, 126);
    std::vector<GlyphVertex> v;
    // A letter, a blank and a letter; a code above 127 is negative and skipped.
    font.Layout("A B\xE9", 1.0f, 1.0f, 100.0f, 50.0f, v);
    // Three quads of four vertices: 'A', the blank and 'B'. Vertex 0 is the pen, vertex 1 is 10
    // pixels up at y = 40, vertex 2 is at the right edge, and each next quad starts one glyph
    // width further on.
    ASSERT_EQ(v.size(), 12u);
    const float wA = (65 - 32 + 1) * 2.0f;
    // The blank is code 32, glyph index 0, so (0 % 50 + 1) * 2 = 2 pixels.
    const float wBlank = 2.0f;
    EXPECT_FLOAT_EQ(v[0].x, 100.0f);
    EXPECT_FLOAT_EQ(v[0].y, 50.0f);
    EXPECT_FLOAT_EQ(v[1].y, 40.0f);
    EXPECT_FLOAT_EQ(v[2].x, 100.0f + wA);
    EXPECT_FLOAT_EQ(v[4].x, 100.0f + wA);
    EXPECT_FLOAT_EQ(v[8].x, 100.0f + wA + wBlank);
    // Texture corners: (s0, t0) at the pen, (s1, t1) opposite.
    const Glyph* a = font.GetGlyph('A');
    EXPECT_FLOAT_EQ(v[0].s, a->s0);
    EXPECT_FLOAT_EQ(v[0].t, a->t0);
    EXPECT_FLOAT_EQ(v[2].s, a->s1);
    EXPECT_FLOAT_EQ(v[2].t, a->t1);
}

TEST(BitmapFont, NegativeVerticalScaleGrowsTowardsPlusY)
{
    const BitmapFont font = ParsedFont(32, 126);
    std::vector<GlyphVertex> v;
    font.Layout("A", 0.5f, -0.5f, 0.0f, 0.0f, v);
    ASSERT_EQ(v.size(), 4u);
    // With a vertical scale of -0.5, the top vertex is at 0 - 10 * (-0.5) = 5, and 'A' is 68 * 0.5
    // = 34 wide.
    EXPECT_FLOAT_EQ(v[1].y, 5.0f);
    EXPECT_FLOAT_EQ(v[2].x, (65 - 32 + 1) * 2.0f * 0.5f);
}

TEST(BitmapFont, MeasuresWidthOfDrawnGlyphsAndHeightOfTheFirst)
{
    const BitmapFont font = ParsedFont(32, 126);
    TextSize size;
    font.GetStringSize("", &size);
    EXPECT_EQ(size.width, 0);
    // An empty string still reports height 10, the glyph height of this font.
    EXPECT_EQ(size.height, 10);
    font.GetStringSize("AB\x80", &size);
    // The code 0x80 is skipped, so only 'A' (68) and 'B' (70) add to the width.
    EXPECT_EQ(size.width, (65 - 32 + 1) * 2 + (66 - 32 + 1) * 2);
}

TEST(BitmapFont, SignedCodesReachGlyphsBelowZero)
{
    // The range -128..127 covers every signed char, so a byte above 127, read as a negative code,
    // still finds a glyph.
    const BitmapFont font = ParsedFont(-128, 127);
    EXPECT_NE(font.GetGlyph(static_cast<signed char>('\xE9')), nullptr);
    std::vector<GlyphVertex> v;
    font.Layout("\xE9", 1.0f, 1.0f, 0.0f, 0.0f, v);
    EXPECT_EQ(v.size(), 4u);
}

TEST(BitmapFont, EmptyFontDrawsAndMeasuresNothing)
{
    BitmapFont font;
    std::vector<GlyphVertex> v;
    font.Layout("abc", 1.0f, 1.0f, 0.0f, 0.0f, v);
    EXPECT_TRUE(v.empty());
    TextSize size;
    font.GetStringSize("abc", &size);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    EXPECT_EQ(font.GetCharWidth('a'), 0);
}

TEST(BitmapFont, ParsesTheGeneratedSystemFont)
{
    // Reads the shipped font straight from the source tree.
    std::ifstream in(TARNHAL_SOURCE_DIR "/data/system/tahoma2.glf", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BitmapFont font;
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(font.Parse(file.data(), file.size(), pixels));
    EXPECT_EQ(font.GetFirstChar(), 32);
    EXPECT_EQ(font.GetLastChar(), 126);
    // Every glyph has the line height; letters are wider than a full stop.
    TextSize size;
    font.GetStringSize("Loading...", &size);
    EXPECT_GT(size.height, 20);
    EXPECT_LT(size.height, 92);
    EXPECT_GT(font.GetCharWidth('W'), font.GetCharWidth('.'));
    EXPECT_EQ(font.GetCharHeight('W'), font.GetCharHeight('.'));
}

} // namespace
