#ifndef TARNHAL_RENDER_TGAIMAGE_H
#define TARNHAL_RENDER_TGAIMAGE_H

#include <cstddef>
#include <vector>

// A decoded TGA picture: width x height pixels of `channels` bytes (R, G, B
// and, with 4 channels, A), rows in file order, so the file's first row
// becomes texture row 0.
class TgaImage
{
public:
    TgaImage();

    // Decodes a whole file: uncompressed true colour at 16, 24 or 32 bits per
    // pixel (image types other than 10), or run-length-encoded true colour at
    // 24 or 32 bits (type 10). False for a zero size, another depth or a file
    // that ends before the last pixel; the image is then empty.
    bool Decode(const unsigned char* data, std::size_t size);

    int channels;
    int width;
    int height;
    std::vector<unsigned char> pixels;

private:
    bool DecodeRunLength(const unsigned char* data, std::size_t size, int depth);
    bool DecodeRaw(const unsigned char* data, std::size_t size, int depth);
    bool Fail();
};

#endif
