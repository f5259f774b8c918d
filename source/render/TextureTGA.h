#ifndef TARNHAL_RENDER_TEXTURETGA_H
#define TARNHAL_RENDER_TEXTURETGA_H

#include "render/Texture.h"
#include "render/TgaImage.h"

#include <memory>
#include <string>

// A texture from an uncompressed or run-length-encoded TGA file, with mipmaps
// built by GLU (which also rescales sides that are not powers of two).
// Handles of this class hand out Texture.
class TextureTGA : public ResourceKindOf<TextureTGA, Texture>
{
public:
    typedef Texture HandleType;

    TextureTGA();
    ~TextureTGA() override;

    // Decodes the file and uploads it to a new GL texture (deleting the one
    // this object held), which stays bound. False when the file is missing or
    // cannot be decoded. Without a GL context the file is decoded but not
    // uploaded: true, texture name 0.
    bool Load(std::string fileName) override;

    // Reads and decodes a file through the virtual file system; null on failure.
    static std::unique_ptr<TgaImage> ReadImage(const std::string& fileName);
    // The same from a plain file, named relative to the working folder.
    static std::unique_ptr<TgaImage> ReadImageFile(const std::string& fileName);
};

#endif
