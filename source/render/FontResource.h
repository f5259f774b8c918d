#ifndef TARNHAL_RENDER_FONTRESOURCE_H
#define TARNHAL_RENDER_FONTRESOURCE_H

#include "math/kvector2.h"
#include "render/BitmapFont.h"
#include "resources/ResourceKindOf.h"

#include <string>

// A GLF bitmap font as a resource, with its GL texture. The empty font handle
// yields the system font, which the application loads into the default
// object. Drawing uses the current GL colour, modulated by the glyphs.
class FontResource : public ResourceKindOf<FontResource, Resource>
{
public:
    FontResource();
    ~FontResource() override;

    // Makes a GL texture and reads the font into it. A missing or empty file
    // loads as an empty font that draws and measures nothing, without a
    // texture; a malformed one gives false (the handle then yields the system
    // font).
    bool Load(std::string fileName) override;
    // Deletes the font's GL texture.
    void Unload() override;

    // Draws the text from the point (x, -y) of the current frame, which is
    // mirrored in y while drawing: a caller whose y axis points down passes
    // (x, -y) to start the text at (x, y), the glyphs growing towards +y.
    // Leaves fog, blending and 2D texturing disabled.
    void DrawText(std::string text, float scale, float x, float y);

    // Draws the text centred on (x, y) of the current frame, growing towards
    // +y. Leaves fog, blending and 2D texturing disabled.
    void DrawTextCentered(std::string text, float scale, float x, float y);

    // The text's pixel width and height at scale 1 (truncated to whole
    // pixels), each then multiplied by `scale`.
    KVector2 MeasureText(std::string text, float scale) const;

    const BitmapFont& GetFont() const { return mFont; }
    unsigned int GetTexture() const { return mTexture; }

private:
    // Fog off, texturing and blending on, the font texture bound with linear filters.
    void BeginText() const;
    void EndText() const;

    unsigned int mTexture;
    BitmapFont mFont;
};

#endif
