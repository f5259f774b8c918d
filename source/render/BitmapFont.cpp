/*
 * Reads GLF bitmap fonts, and lays out and measures text with them. Parse checks and copies a
 * little-endian header, a table of 24-byte glyph records and the luminance-alpha pixels. Create
 * reads the file, parses it and, when there is a GL context, uploads the pixels to the caller's
 * texture. Layout turns text into one quad per glyph, and DrawString sends those quads in
 * immediate mode. The size getters measure from the same glyph table in whole pixels.
 */
#include "render/BitmapFont.h"

#include "core/VirtualFile.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Only bytes 4 to 19 of the header are read: width, height, first and last character.
const std::size_t kHeaderSize = 24;
const std::size_t kGlyphSize = 24;
const int kMaxGlyphs = 256;
const int kMaxTextureSide = 4096;

std::int32_t ReadI32(const unsigned char* p)
{
    // Bytes are assembled low byte first, so the result does not depend on the host's byte order;
    // memcpy then reinterprets the unsigned value as signed.
    const std::uint32_t u =
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    std::int32_t value;
    std::memcpy(&value, &u, sizeof(value));
    return value;
}

float ReadF32(const unsigned char* p)
{
    // The four bytes are the float's bit pattern.
    const std::int32_t bits = ReadI32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool IsSane(const Glyph& g)
{
    const float all[6] = {g.width, g.height, g.s0, g.t0, g.s1, g.t1};
    for (float v : all) {
        if (!std::isfinite(v))
            return false;
    }
    // Width and height are fractions of the texture, so a glyph larger than the texture is
    // rejected; texture coordinates only need to be finite.
    return g.width >= 0.0f && g.width <= 1.0f && g.height >= 0.0f && g.height <= 1.0f;
}

// Truncates towards zero like a plain cast, kept inside the int range.
int ToInt(double value)
{
    // A plain cast of an out-of-range double is undefined, and clamping avoids it.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

BitmapFont::BitmapFont()
    : mTexture(-1), mTextureWidth(0), mTextureHeight(0), mFirstChar(0), mLastChar(0)
{}

BitmapFont::~BitmapFont() = default;

void BitmapFont::Clear()
{
    mTextureWidth = mTextureHeight = 0;
    mFirstChar = mLastChar = 0;
    mGlyphs.clear();
}

bool BitmapFont::Parse(const unsigned char* data, std::size_t size,
                       std::vector<unsigned char>& pixels)
{
    // Cleared first, so every false return leaves an empty font.
    Clear();
    pixels.clear();
    if (size < kHeaderSize)
        return false;
    const std::int32_t width = ReadI32(data + 4);
    const std::int32_t height = ReadI32(data + 8);
    const std::int32_t first = ReadI32(data + 12);
    const std::int32_t last = ReadI32(data + 16);
    if (width < 1 || width > kMaxTextureSide || height < 1 || height > kMaxTextureSide)
        return false;
    // The count is formed in 64 bits because, with first INT_MIN and last INT_MAX, last - first +
    // 1 would overflow int.
    if (first > last || static_cast<std::int64_t>(last) - first + 1 > kMaxGlyphs)
        return false;
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    // Two bytes per pixel. A 16 x 8 texture with characters 65..66 gives glyphEnd 24 + 2 * 24 = 72
    // and 256 pixel bytes, so the file needs at least 328 bytes; any bytes past that are ignored.
    const std::size_t pixelBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2;
    const std::size_t glyphEnd = kHeaderSize + count * kGlyphSize;
    if (size < glyphEnd + pixelBytes)
        return false;

    // Glyphs are built in a local vector and swapped in only after all of them pass, so one bad
    // record leaves the font empty.
    std::vector<Glyph> glyphs(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* record = data + kHeaderSize + i * kGlyphSize;
        Glyph& g = glyphs[i];
        g = Glyph{ReadF32(record),      ReadF32(record + 4),  ReadF32(record + 8),
                  ReadF32(record + 12), ReadF32(record + 16), ReadF32(record + 20)};
        if (!IsSane(g))
            return false;
    }
    mTextureWidth = width;
    mTextureHeight = height;
    mFirstChar = first;
    mLastChar = last;
    mGlyphs.swap(glyphs);
    pixels.assign(data + glyphEnd, data + glyphEnd + pixelBytes);
    return true;
}

bool BitmapFont::Create(const std::string& fileName, int texture)
{
    return Create(fileName.c_str(), texture);
}

bool BitmapFont::Create(const char* fileName, int texture)
{
    // Unless the font is uploaded it keeps no texture: the caller deletes the
    // one it gave.
    Clear();
    mTexture = -1;
    // A missing or empty file makes an empty font, which draws nothing.
    std::string bytes;
    if (!VirtualFile::ReadWhole(fileName, bytes))
        return true;
    std::vector<unsigned char> pixels;
    if (!Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels))
        return false;
    // Without a GL context the glyphs still measure text; nothing is uploaded.
    if (!HasGLContext())
        return true;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // A texture larger than the driver's limit fails and empties the font.
    if (mTextureWidth > maxSide || mTextureHeight > maxSide) {
        Clear();
        return false;
    }
    // Set before Upload, which binds mTexture.
    mTexture = texture;
    Upload(pixels);
    return true;
}

void BitmapFont::Upload(const std::vector<unsigned char>& pixels) const
{
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mTexture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Unit state, not texture state: later drawing on this unit modulates too.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows of 2-byte pixels need not fill whole 4-byte words.
    GLint alignment = 4;
    // The previous alignment is saved here and restored after the upload. With alignment 4, a
    // 3-pixel row of 6 bytes would be read as 8.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Internal format 2 asks for two components, matching the luminance-alpha data.
    glTexImage2D(GL_TEXTURE_2D, 0, 2, mTextureWidth, mTextureHeight, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void BitmapFont::Bind() const
{
    if (mTexture >= 0)
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mTexture));
}

const Glyph* BitmapFont::GetGlyph(int code) const
{
    // The empty test comes first: an empty font has first and last both 0, so code 0 would
    // otherwise index an empty table.
    if (mGlyphs.empty() || code < mFirstChar || code > mLastChar)
        return nullptr;
    return &mGlyphs[static_cast<std::size_t>(code - mFirstChar)];
}

void BitmapFont::Layout(const char* text, float sx, float sy, float x, float y,
                        std::vector<GlyphVertex>& out) const
{
    for (const char* p = text; *p != '\0'; ++p) {
        // The signed char cast turns bytes 128..255 into negative codes, such as byte 233 into
        // -23, so a font that covers them needs a negative first character.
        const Glyph* g = GetGlyph(static_cast<signed char>(*p));
        if (g == nullptr)
            continue;
        // Glyph size in pixels times the scale: a 256-wide texture, glyph width 0.05 and sx 2 give
        // w = 25.6.
        const float w = mTextureWidth * g->width * sx;
        const float h = mTextureHeight * g->height * sy;
        // Corners go top-left, bottom-left, bottom-right, top-right; the quad extends downward
        // from y.
        out.push_back(GlyphVertex{x, y, g->s0, g->t0});
        out.push_back(GlyphVertex{x, y - h, g->s0, g->t1});
        out.push_back(GlyphVertex{x + w, y - h, g->s1, g->t1});
        out.push_back(GlyphVertex{x + w, y, g->s1, g->t0});
        // The pen moves by the scaled width only, with no extra spacing.
        x += w;
    }
}

void BitmapFont::DrawString(const char* text, float sx, float sy, float x, float y) const
{
    std::vector<GlyphVertex> vertices;
    Layout(text, sx, sy, x, y, vertices);
    // Each run of four vertices from Layout forms one GL_QUADS quad.
    glBegin(GL_QUADS);
    for (const GlyphVertex& v : vertices) {
        glTexCoord2f(v.s, v.t);
        glVertex3f(v.x, v.y, 0.0f);
    }
    glEnd();
}

void BitmapFont::DrawString(const char* text, float s, float x, float y) const
{
    DrawString(text, s, s, x, y);
}

void BitmapFont::GetStringSize(const char* text, TextSize* size) const
{
    if (mGlyphs.empty()) {
        size->width = size->height = 0;
        return;
    }
    // Height always comes from the first glyph in the table, whatever the text.
    size->height = ToInt(static_cast<float>(mTextureHeight) * mGlyphs[0].height);
    float width = 0.0f;
    for (const char* p = text; *p != '\0'; ++p) {
        if (const Glyph* g = GetGlyph(static_cast<signed char>(*p)))
            width += mTextureWidth * g->width;
    }
    // The sum is truncated once, so it can exceed the sum of GetCharWidth values: two glyphs of
    // 12.6 pixels give 25 here, but 12 + 12 = 24 there.
    size->width = ToInt(width);
}

void BitmapFont::GetTextureSize(int* width, int* height) const
{
    *width = mTextureWidth;
    *height = mTextureHeight;
}

void BitmapFont::GetCharRange(int* first, int* last) const
{
    *first = mFirstChar;
    *last = mLastChar;
}

int BitmapFont::GetCharWidth(int code) const
{
    const Glyph* g = GetGlyph(code);
    return g ? ToInt(mTextureWidth * g->width) : 0;
}

int BitmapFont::GetCharHeight(int code) const
{
    const Glyph* g = GetGlyph(code);
    return g ? ToInt(mTextureHeight * g->height) : 0;
}

void BitmapFont::GetCharSize(int code, int* width, int* height) const
{
    *width = GetCharWidth(code);
    *height = GetCharHeight(code);
}
