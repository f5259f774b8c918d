/*
 * Implements the video sink on the current GL context. CreateTexture allocates an RGB8 texture of
 * the frame's size with no contents, Upload writes sub-rectangles of RGB bytes into it, Bind
 * selects it and DeleteTexture frees it. Creating, uploading and binding all rebind GL_TEXTURE_2D,
 * so the caller's bound texture changes.
 */
#include "render/GLVideoTextureSink.h"

#include "gl/GLEntryPoints.h"

unsigned int GLVideoTextureSink::CreateTexture(int width, int height)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // 0 is returned as the failure value, because GL never names a texture 0.
    if (name == 0)
        return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // An alignment of 1 reads rows of exactly width × 3 bytes, e.g. 15 bytes for width 5, with no
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    // Exactly the frame's size: the frames are drawn whole, never tiled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    return name;
}

bool GLVideoTextureSink::IsTexture(unsigned int name) const
{
    // 0 is excluded without a GL call, since it never names a texture.
    return name != 0 && glIsTexture(name) == GL_TRUE;
}

void GLVideoTextureSink::Upload(unsigned int name, int x, int y, int width, int height,
                                const unsigned char* rgb)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void GLVideoTextureSink::Bind(unsigned int name)
{
    glBindTexture(GL_TEXTURE_2D, name);
}

void GLVideoTextureSink::DeleteTexture(unsigned int name)
{
    // Deleting 0 is skipped, matching CreateTexture's failure value.
    if (name == 0)
        return;
    GLuint texture = name;
    glDeleteTextures(1, &texture);
}

int GLVideoTextureSink::MaxTextureSide() const
{
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}
