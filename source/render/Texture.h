#ifndef TARNHAL_RENDER_TEXTURE_H
#define TARNHAL_RENDER_TEXTURE_H

#include "resources/ResourceKindOf.h"

#include <string>

// What the texture classes share: a GL 2D texture and the file it came from.
// Texture handles hand out this class, so a file of either format serves any
// texture handle. The destructor makes no GL call (static defaults and the
// start-up texture outlive the window); Unload deletes the GL texture.
class Texture : public ResourceKindOf<Texture, Resource>
{
public:
    Texture();
    ~Texture() override;

    // Deletes the GL texture, if any.
    void Unload() override;

    // Binds the texture to GL_TEXTURE_2D of the active unit; name 0 (an empty
    // texture) binds GL's default texture.
    void Bind() const;

    unsigned int GetTexture() const { return mTexture; }
    const std::string& GetFileName() const { return mFileName; }
    // True when every texel of the file has alpha 1, so that blending with it
    // changes nothing; false when unknown.
    bool IsOpaque() const { return mOpaque; }

protected:
    // Deletes the texture this object held, makes a new name and binds it.
    void GenerateTexture();
    void DeleteTexture();

    unsigned int mTexture;
    std::string mFileName;
    bool mOpaque;
};

#endif
