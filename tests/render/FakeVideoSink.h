#ifndef TARNHAL_TESTS_RENDER_FAKEVIDEOSINK_H
#define TARNHAL_TESTS_RENDER_FAKEVIDEOSINK_H

// Video textures in memory, for the stream's tests and its fuzz target: every
// texture keeps its pixels, uploads outside a texture are counted instead of
// written, and the sink counts what was asked of it.
#include "render/VideoTextureSink.h"

#include <cstring>
#include <map>
#include <vector>

class FakeVideoSink : public VideoTextureSink
{
public:
    struct Texels
    {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;
    };

    unsigned int CreateTexture(int width, int height) override
    {
        Texels& texture = textures[nextName];
        texture.width = width;
        texture.height = height;
        texture.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
        ++created;
        return nextName++;
    }

    bool IsTexture(unsigned int name) const override { return textures.count(name) != 0; }

    void Upload(unsigned int name, int x, int y, int width, int height,
                const unsigned char* rgb) override
    {
        auto found = textures.find(name);
        if (found == textures.end() || x < 0 || y < 0 || width <= 0 || height <= 0 ||
            x + width > found->second.width || y + height > found->second.height) {
            ++badUploads;
            return;
        }
        Texels& texture = found->second;
        for (int row = 0; row < height; ++row)
            std::memcpy(&texture.rgb[(static_cast<size_t>(y + row) * texture.width + x) * 3],
                        rgb + static_cast<size_t>(row) * width * 3, static_cast<size_t>(width) * 3);
        if (x == 0 && y == 0 && width == texture.width && height == texture.height)
            ++frameUploads;
        else
            ++partUploads;
    }

    void Bind(unsigned int name) override { bound = name; }

    void DeleteTexture(unsigned int name) override
    {
        if (textures.erase(name) != 0)
            ++deleted;
    }

    int MaxTextureSide() const override { return maxSide; }

    // The texel at (x, y) of a texture, first row first.
    const unsigned char* At(unsigned int name, int x, int y) const
    {
        const Texels& texture = textures.at(name);
        return &texture.rgb[(static_cast<size_t>(y) * texture.width + x) * 3];
    }

    std::map<unsigned int, Texels> textures;
    unsigned int nextName = 1;
    int maxSide = 2048;
    int created = 0;
    int deleted = 0;
    int frameUploads = 0;
    int partUploads = 0;
    int badUploads = 0;
    unsigned int bound = 0;
};

#endif
