#ifndef TARNHAL_RENDER_VIDEOTEXTURESINK_H
#define TARNHAL_RENDER_VIDEOTEXTURESINK_H

// Where a video stream keeps its frames: RGB textures named by unsigned ints,
// 0 being no texture. The GL sink makes GL textures; tests use one in memory,
// so the stream's decoding and frame logic run without a window.
class VideoTextureSink
{
public:
    virtual ~VideoTextureSink() = default;

    // A new texture of exactly width x height RGB texels, content unset, left
    // bound when the sink binds at all. 0 when none could be made.
    virtual unsigned int CreateTexture(int width, int height) = 0;
    // Whether `name` is a texture this sink made and has not deleted.
    virtual bool IsTexture(unsigned int name) const = 0;
    // Replaces the texels of the rectangle at (x, y) of width x height with
    // packed 8-bit RGB rows (no padding), first row first. The caller keeps the
    // rectangle inside the texture.
    virtual void Upload(unsigned int name, int x, int y, int width, int height,
                        const unsigned char* rgb) = 0;
    // Makes `name` the texture that drawing uses.
    virtual void Bind(unsigned int name) = 0;
    // Deletes a texture; 0 and unknown names are ignored.
    virtual void DeleteTexture(unsigned int name) = 0;
    // The largest texture side in texels that CreateTexture accepts.
    virtual int MaxTextureSide() const = 0;
};

#endif
