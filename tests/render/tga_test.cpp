/*
 * Table-driven tests of TgaImage::Decode over TGA files built byte by byte, plus the checked-in
 * quadrants fixtures and TextureTGA's two file readers. Header builds the 18-byte header; Cat and
 * Repeat append pixel bytes, and Cut trims the end. Decode is expected to return pixels in RGB or
 * RGBA order, with rows kept in file order. On refusal it must leave channels, width and height at
 * 0 and pixels empty.
 */
#include "core/VirtualFileSystem.h"
#include "render/TextureTGA.h"
#include "render/TgaImage.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// Writes the TGA header fields: ID length at byte 0, image type at 2, and width and height
// little-endian at 12 to 15. Bits per pixel go at 16, and the descriptor at 17 stays 0. The image
// ID follows as idLength bytes of 0x55; for example, width 300 gives b[12] = 44 and b[13] = 1.
Bytes Header(int type, int width, int height, int depth, int idLength = 0)
{
    Bytes b(18, 0);
    b[0] = static_cast<unsigned char>(idLength);
    b[2] = static_cast<unsigned char>(type);
    b[12] = static_cast<unsigned char>(width & 0xFF);
    b[13] = static_cast<unsigned char>(width >> 8);
    b[14] = static_cast<unsigned char>(height & 0xFF);
    b[15] = static_cast<unsigned char>(height >> 8);
    b[16] = static_cast<unsigned char>(depth);
    b.resize(18 + idLength, 0x55);
    return b;
}

Bytes Cat(Bytes a, std::initializer_list<int> tail)
{
    for (int v : tail)
        a.push_back(static_cast<unsigned char>(v));
    return a;
}

// Drops the last n bytes. Header(2, 1, 1, 24, 40) is 58 bytes, so cutting 28 leaves only 12 of the
// ID's 40 bytes.
Bytes Cut(Bytes b, std::size_t n)
{
    b.resize(b.size() - n);
    return b;
}

// Appends `unit` `times` times. This builds the 128 raw four-byte pixels that follow a single
// packet header.
Bytes Repeat(Bytes a, std::initializer_list<int> unit, int times)
{
    for (int i = 0; i < times; ++i)
        for (int v : unit)
            a.push_back(static_cast<unsigned char>(v));
    return a;
}

struct TgaCase
{
    const char* what;
    Bytes file;
    bool ok;
    int channels, width, height;
    // Only this many leading bytes are compared; the full length is checked separately from width,
    // height and channels.
    Bytes pixels; // the first pixels expected
};

std::vector<TgaCase> Cases()
{
    // Run-length packet headers use the high bit for a run and (h & 0x7F) + 1 for the count: 255
    // is a run of 128, 127 is 128 raw pixels, 129 a run of 2, 0 one raw pixel. The 16-bit pixel
    // 0x7FFF has all three 5-bit channels at 31, and 31 << 3 = 248. Pixel 0x7C00 sets only red.
    // The huge cases claim 65535 × 65535 pixels from a few bytes.
    return {
        {"type 2, 24 bits: blue and red swapped back",
         Cat(Header(2, 2, 1, 24), {1, 2, 3, 4, 5, 6}),
         true,
         3,
         2,
         1,
         {3, 2, 1, 6, 5, 4}},
        {"type 2, 32 bits keeps alpha",
         Cat(Header(2, 1, 1, 32), {10, 20, 30, 40}),
         true,
         4,
         1,
         1,
         {30, 20, 10, 40}},
        {"16 bits: 5-bit channels shifted by 3",
         Cat(Header(2, 2, 1, 16), {0xFF, 0x7F, 0x00, 0x7C}),
         true,
         3,
         2,
         1,
         {248, 248, 248, 248, 0, 0}},
        {"image ID skipped", Cat(Header(2, 1, 1, 24, 5), {7, 8, 9}), true, 3, 1, 1, {9, 8, 7}},
        {"colour-mapped type read as raw",
         Cat(Header(1, 1, 1, 24), {7, 8, 9}),
         true,
         3,
         1,
         1,
         {9, 8, 7}},
        {"run of 128 from header 255",
         Cat(Header(10, 128, 1, 24), {255, 1, 2, 3}),
         true,
         3,
         128,
         1,
         {3, 2, 1, 3, 2, 1}},
        {"raw packet of 128 from header 127",
         Repeat(Cat(Header(10, 128, 1, 32), {127}), {1, 2, 3, 4}, 128),
         true,
         4,
         128,
         1,
         {3, 2, 1, 4}},
        {"run past the last pixel is cut",
         Cat(Header(10, 2, 1, 24), {255, 1, 2, 3}),
         true,
         3,
         2,
         1,
         {3, 2, 1, 3, 2, 1}},
        {"raw packet past the last pixel is cut",
         Cat(Header(10, 1, 1, 24), {1, 1, 2, 3}),
         true,
         3,
         1,
         1,
         {3, 2, 1}},
        {"mixed packets",
         Cat(Header(10, 3, 1, 24), {129, 9, 9, 9, 0, 1, 2, 3}),
         true,
         3,
         3,
         1,
         {9, 9, 9, 9, 9, 9, 3, 2, 1}},
        {"8-bit greyscale refused", Cat(Header(3, 1, 1, 8), {1}), false, 0, 0, 0, {}},
        {"run-length at 16 bits refused",
         Cat(Header(10, 1, 1, 16), {128, 1, 2}),
         false,
         0,
         0,
         0,
         {}},
        {"run-length at 8 bits refused", Cat(Header(10, 1, 1, 8), {128, 1}), false, 0, 0, 0, {}},
        {"zero width refused", Header(2, 0, 4, 24), false, 0, 0, 0, {}},
        {"short header", Bytes(17, 0), false, 0, 0, 0, {}},
        {"image ID beyond the file", Cut(Header(2, 1, 1, 24, 40), 28), false, 0, 0, 0, {}},
        {"raw data one byte short", Cat(Header(2, 2, 1, 24), {1, 2, 3, 4, 5}), false, 0, 0, 0, {}},
        {"16-bit data one byte short", Cat(Header(2, 2, 1, 16), {1, 2, 3}), false, 0, 0, 0, {}},
        {"run-length data ends early",
         Cat(Header(10, 4, 1, 24), {129, 1, 2, 3}),
         false,
         0,
         0,
         0,
         {}},
        {"run pixel cut off", Cat(Header(10, 4, 1, 24), {131, 1, 2}), false, 0, 0, 0, {}},
        {"raw packet cut off", Cat(Header(10, 4, 1, 24), {3, 1, 2, 3, 4}), false, 0, 0, 0, {}},
        {"huge run-length picture from a tiny file",
         Cat(Header(10, 65535, 65535, 32), {255, 1, 2, 3, 4}),
         false,
         0,
         0,
         0,
         {}},
        {"huge raw picture from a tiny file",
         Cat(Header(2, 65535, 65535, 32), {1, 2, 3, 4}),
         false,
         0,
         0,
         0,
         {}},
    };
}

TEST(TgaImage, DecodesTheTable)
{
    for (const TgaCase& c : Cases()) {
        TgaImage image;
        // Every field is checked, including the zeros a refused file must leave behind.
        EXPECT_EQ(image.Decode(c.file.data(), c.file.size()), c.ok) << c.what;
        EXPECT_EQ(image.channels, c.channels) << c.what;
        EXPECT_EQ(image.width, c.width) << c.what;
        EXPECT_EQ(image.height, c.height) << c.what;
        if (!c.ok) {
            EXPECT_TRUE(image.pixels.empty()) << c.what;
            continue;
        }
        // The buffer must hold exactly width × height × channels bytes: 128 × 1 × 4 = 512 for the
        // 32-bit raw packet case.
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height * c.channels))
            << c.what;
        EXPECT_EQ(Bytes(image.pixels.begin(), image.pixels.begin() + c.pixels.size()), c.pixels)
            << c.what;
    }
}

TEST(TgaImage, RowsStayInFileOrder)
{
    // A 1 × 2 file whose first row is stored as BGR red and whose second row is blue. The decoded
    // rows must not be flipped.
    const Bytes file = Cat(Header(2, 1, 2, 24), {0, 0, 255, 255, 0, 0});
    TgaImage image;
    ASSERT_TRUE(image.Decode(file.data(), file.size()));
    EXPECT_EQ(image.pixels, (Bytes{255, 0, 0, 0, 0, 255}));
}

Bytes ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(TARNHAL_SOURCE_DIR "/data/resources/textures/test/") + name,
                     std::ios::binary);
    // A missing fixture yields an empty buffer, which Decode then refuses like the short-header
    // case.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(TgaImage, GeneratedRawAndRunLengthFilesDecodeAlike)
{
    const Bytes raw = ReadFixture("quadrants.tga");
    const Bytes rle = ReadFixture("quadrants_rle.tga");
    TgaImage a;
    TgaImage b;
    ASSERT_TRUE(a.Decode(raw.data(), raw.size()));
    ASSERT_TRUE(b.Decode(rle.data(), rle.size()));
    // The run-length file must be the smaller one while decoding to identical pixels.
    EXPECT_LT(rle.size(), raw.size());
    EXPECT_EQ(a.pixels, b.pixels);
    ASSERT_EQ(a.width, 16);
    // Top-left quadrant red, bottom-right white.
    EXPECT_EQ(Bytes(a.pixels.begin(), a.pixels.begin() + 3), (Bytes{255, 0, 0}));
    EXPECT_EQ(Bytes(a.pixels.end() - 3, a.pixels.end()), (Bytes{255, 255, 255}));
}

TEST(TextureTGA, ReadsPlainFilesToo)
{
    const std::string folder = TARNHAL_SOURCE_DIR "/data/resources/textures/test/";
    // ReadImageFile takes a plain file-system path. It returns null for a missing file and for a
    // file that is not a TGA.
    const std::unique_ptr<TgaImage> image = TextureTGA::ReadImageFile(folder + "quadrants_rle.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->channels, 3);
    EXPECT_FALSE(TextureTGA::ReadImageFile(folder + "missing.tga"));
    EXPECT_FALSE(TextureTGA::ReadImageFile(folder + "quadrants.dds"));
}

// The same decoding as Load's, through the virtual file system.
TEST(TextureTGA, ReadsThroughTheVirtualFileSystem)
{
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data"));
    const std::string folder = "resources/textures/test/";
    // ReadImage takes a path relative to the search path added above, and must give the same
    // results.
    const std::unique_ptr<TgaImage> image = TextureTGA::ReadImage(folder + "quadrants_rle.tga");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->channels, 3);
    EXPECT_FALSE(TextureTGA::ReadImage(folder + "missing.tga"));
    EXPECT_FALSE(TextureTGA::ReadImage(folder + "quadrants.dds"));
    // Unmounting keeps the added search path from carrying over into other tests in this process.
    PHYSFS_unmount(TARNHAL_SOURCE_DIR "/data");
}

} // namespace
