#ifndef TARNHAL_RENDER_GLVIDEOTEXTURESINK_H
#define TARNHAL_RENDER_GLVIDEOTEXTURESINK_H

#include "render/VideoTextureSink.h"

// Video frames as GL_RGB8 textures of the current context, filtered linearly.
// Making a texture sets the pixel-unpack state to tightly packed rows (an
// alignment of 1, no skips, no row length, no byte swap); that state is global
// and stays in force. Needs a current GL context for every call.
class GLVideoTextureSink : public VideoTextureSink
{
public:
    unsigned int CreateTexture(int width, int height) override;
    bool IsTexture(unsigned int name) const override;
    void Upload(unsigned int name, int x, int y, int width, int height,
                const unsigned char* rgb) override;
    void Bind(unsigned int name) override;
    void DeleteTexture(unsigned int name) override;
    // GL_MAX_TEXTURE_SIZE; 0 without a context.
    int MaxTextureSide() const override;
};

#endif
