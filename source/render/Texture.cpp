/*
 * Keeps at most one GL texture name per object. GenerateTexture deletes the old name before making
 * a new one, and DeleteTexture resets the name to 0, so repeated unloads issue no second delete.
 */
#include "render/Texture.h"

#include "gl/GLEntryPoints.h"

#ifdef TARNHAL_DEBUG
#include <iostream>
#endif

Texture::Texture() : mTexture(0), mOpaque(false) {}

Texture::~Texture() = default;

void Texture::Unload()
{
    DeleteTexture();
}

void Texture::Bind() const
{
#ifdef TARNHAL_DEBUG
    if (!glIsTexture(mTexture))
        std::cout << "not a texture " << static_cast<const void*>(this) << " " << mFileName
                  << std::endl;
#endif
    glBindTexture(GL_TEXTURE_2D, mTexture);
}

void Texture::GenerateTexture()
{
    DeleteTexture();
    GLuint name = 0;
    glGenTextures(1, &name);
    mTexture = name;
    glBindTexture(GL_TEXTURE_2D, mTexture);
}

void Texture::DeleteTexture()
{
    if (mTexture != 0) {
        const GLuint name = mTexture;
        glDeleteTextures(1, &name);
        mTexture = 0;
    }
}
