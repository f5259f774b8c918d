#ifndef TARNHAL_RENDER_TEXTUREDDS_H
#define TARNHAL_RENDER_TEXTUREDDS_H

#include "render/Texture.h"

#include <string>

class DdsImage;

// A texture from a DXT1/3/5 DDS file, uploaded compressed with all of its
// stored mipmap levels; on a software renderer the driver's decoding of those
// levels is kept in their place, plain RGBA, since sampling the blocks there
// costs far more than their memory saves. Handles of this class hand out
// Texture.
class TextureDDS : public ResourceKindOf<TextureDDS, Texture>
{
public:
    typedef Texture HandleType;

    TextureDDS();
    ~TextureDDS() override;

    // Reads the file through the virtual file system and uploads it to a new
    // GL texture (deleting the one this object held), which stays bound;
    // GL_TEXTURE_MAX_LEVEL is the last level kept. False on a missing,
    // malformed or unsupported file; the problems a level maker can fix print
    // one line naming the file. Without a GL context (data tools, tests) the
    // file is checked the same way but not uploaded: true, texture name 0.
    bool Load(std::string fileName) override;

private:
    bool Upload(const DdsImage& image);
    // Replaces every level of the bound compressed texture by the driver's
    // own decoding of it, as plain RGBA.
    void KeepDecoded(const DdsImage& image);
};

#endif
