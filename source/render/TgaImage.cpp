/*
 * Decodes TGA bytes into tightly packed RGB or RGBA rows in file order. Decode reads the 18-byte
 * header and picks the run-length or raw path, each of which checks the remaining size before
 * writing pixels. Every refusal goes through Fail, which zeroes the size fields and empties the
 * pixels, so a failed image holds no usable data.
 */
#include "render/TgaImage.h"

#include <algorithm>
#include <cstdint>

namespace {

const std::size_t kHeaderSize = 18;
const int kRunLengthType = 10;

// Stores one file pixel (B, G, R[, A]) as R, G, B[, A].
void StorePixel(const unsigned char* in, unsigned char* out, int channels)
{
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    if (channels == 4)
        out[3] = in[3];
}

} // namespace

TgaImage::TgaImage() : channels(0), width(0), height(0) {}

bool TgaImage::Fail()
{
    channels = width = height = 0;
    pixels.clear();
    return false;
}

bool TgaImage::Decode(const unsigned char* data, std::size_t size)
{
    if (size < kHeaderSize)
        return Fail();
    // Byte 0 is the length of the ID field that follows the header; width and height are
    // little-endian 16-bit values.
    const std::size_t start = kHeaderSize + data[0];
    const int type = data[2];
    width = data[12] | data[13] << 8;
    height = data[14] | data[15] << 8;
    const int depth = data[16];
    if (start > size || width == 0 || height == 0)
        return Fail();
    if (type == kRunLengthType)
        return DecodeRunLength(data + start, size - start, depth);
    return DecodeRaw(data + start, size - start, depth);
}

bool TgaImage::DecodeRunLength(const unsigned char* data, std::size_t size, int depth)
{
    if (depth != 24 && depth != 32)
        return Fail();
    channels = depth / 8;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // A packet of 1 + channels bytes gives at most 128 pixels; a file too short
    // for the picture is refused before anything is allocated for it.
    const std::size_t packetSize = 1 + static_cast<std::size_t>(channels);
    // Bounds the pixel count by the packets the data could hold. For example, with 24-bit pixels a
    // packet is 4 bytes, so 40 bytes allow at most (10 + 1) × 128 = 1408 pixels.
    if (count > (size / packetSize + 1) * 128)
        return Fail();
    pixels.assign(count * channels, 0);

    std::size_t in = 0;
    std::size_t done = 0;
    while (done < count) {
        if (in >= size)
            return Fail();
        const int header = data[in++];
        // Packets that run past the last pixel are cut there.
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(header & 0x7F) + 1, count - done);
        // A header below 128 starts a raw packet of header + 1 pixels; otherwise one pixel is
        // repeated (header & 0x7F) + 1 times.
        if (header < 128) {
            if (size - in < length * channels)
                return Fail();
            for (std::size_t i = 0; i < length; ++i, in += channels)
                StorePixel(data + in, &pixels[(done + i) * channels], channels);
        } else {
            if (size - in < static_cast<std::size_t>(channels))
                return Fail();
            for (std::size_t i = 0; i < length; ++i)
                StorePixel(data + in, &pixels[(done + i) * channels], channels);
            in += channels;
        }
        done += length;
    }
    return true;
}

bool TgaImage::DecodeRaw(const unsigned char* data, std::size_t size, int depth)
{
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (depth == 24 || depth == 32) {
        channels = depth / 8;
        // The check divides, so count * channels is never computed before the data is known to
        // hold it.
        if (size / channels < count)
            return Fail();
        pixels.resize(count * channels);
        for (std::size_t i = 0; i < count; ++i)
            StorePixel(data + i * channels, &pixels[i * channels], channels);
        return true;
    }
    if (depth == 16) {
        channels = 3;
        if (size / 2 < count)
            return Fail();
        pixels.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned int v = data[2 * i] | data[2 * i + 1] << 8;
            // Each 5-bit field is shifted up 3 bits into a byte, so 31 becomes 248; red comes from
            // the highest field.
            pixels[3 * i] = static_cast<unsigned char>(((v >> 10) & 31) << 3);
            pixels[3 * i + 1] = static_cast<unsigned char>(((v >> 5) & 31) << 3);
            pixels[3 * i + 2] = static_cast<unsigned char>((v & 31) << 3);
        }
        return true;
    }
    return Fail();
}
