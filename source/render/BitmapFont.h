#ifndef TARNHAL_RENDER_BITMAPFONT_H
#define TARNHAL_RENDER_BITMAPFONT_H

#include <cstddef>
#include <string>
#include <vector>

// Where one character lies in the font texture. Width and height are
// fractions of the texture's size; (s0, t0) is the corner drawn at the pen.
struct Glyph
{
    float width;
    float height;
    float s0, t0;
    float s1, t1;
};

// A text's size in pixels, from BitmapFont::GetStringSize.
struct TextSize
{
    TextSize() : width(0), height(0) {}
    int width;
    int height;
};

// One vertex of a glyph quad: position and texture coordinate.
struct GlyphVertex
{
    float x, y;
    float s, t;
};

// A GLF bitmap font: one luminance-alpha texture holding every glyph, and a
// table that places the characters first..last in it. Characters are the
// text's bytes read as signed 8-bit codes; a code outside first..last has no
// glyph, is not drawn and does not move the pen.
class BitmapFont
{
public:
    BitmapFont();
    virtual ~BitmapFont();

    // Reads the GLF file through the virtual file system into this font and
    // uploads its pixels to `texture` (a GL name made by the caller), which
    // stays bound. A missing or empty file gives true and an empty font (no
    // glyphs, no texture) that draws nothing; a malformed one gives false and
    // the same empty font. Without a GL context the font is read but not
    // uploaded: it measures text and has no texture.
    bool Create(const char* fileName, int texture);
    bool Create(const std::string& fileName, int texture);

    // Takes the header, glyph table and pixels from a whole GLF file without
    // touching GL; `pixels` receives width x height luminance-alpha pairs.
    // False (font left empty) when the header does not fit the file: first
    // after last, more than 256 glyphs, a texture side outside 1..4096, a glyph
    // that is not finite or larger than the texture, or a file too short.
    bool Parse(const unsigned char* data, std::size_t size, std::vector<unsigned char>& pixels);

    // Binds the font's texture to GL_TEXTURE_2D; nothing when it has none.
    void Bind() const;

    // The quads of a text, four vertices per drawn character at depth 0, with
    // separate horizontal and vertical scales and the pen starting at (x, y).
    // Each quad runs from (x, y) to (x + w, y - h).
    void Layout(const char* text, float sx, float sy, float x, float y,
                std::vector<GlyphVertex>& out) const;

    // Draws the quads of Layout. The GL state (texture, blending) is the caller's.
    void DrawString(const char* text, float sx, float sy, float x, float y) const;
    void DrawString(const char* text, float s, float x, float y) const;

    // Width: the pixel widths of the drawn characters, summed; height: the
    // first glyph's pixel height. Both 0 for a font without glyphs.
    void GetStringSize(const char* text, TextSize* size) const;

    // The glyph of a character code, or null.
    const Glyph* GetGlyph(int code) const;

    int GetTexture() const { return mTexture; }
    int GetTextureWidth() const { return mTextureWidth; }
    int GetTextureHeight() const { return mTextureHeight; }
    void GetTextureSize(int* width, int* height) const;
    int GetFirstChar() const { return mFirstChar; }
    int GetLastChar() const { return mLastChar; }
    void GetCharRange(int* first, int* last) const;
    // A character's glyph size in pixels; 0 without a glyph.
    int GetCharWidth(int code) const;
    int GetCharHeight(int code) const;
    void GetCharSize(int code, int* width, int* height) const;

    bool HasGlyphs() const { return !mGlyphs.empty(); }

private:
    void Clear();
    void Upload(const std::vector<unsigned char>& pixels) const;

    int mTexture;
    int mTextureWidth;
    int mTextureHeight;
    int mFirstChar;
    int mLastChar;
    std::vector<Glyph> mGlyphs;
};

#endif
