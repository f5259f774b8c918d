/*
 * Tests DdsImage header parsing against synthetic files built by MakeDds and against one shipped
 * texture. A parameterized table gives each case its sizes, stored mip count and FourCC, plus
 * deltas applied to the correct linear size and the correct data size. Each case then checks
 * Parse's result, GetError, the number of levels kept, and that the last level ends where the
 * level data ends. Further tests check the size, side and offset of each level of a chain, the
 * refusal of every truncated prefix, and IsOpaque for each block format.
 */
#include "gl/GLEntryPoints.h"
#include "render/DdsImage.h"

#include "DdsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ddsfixture::MakeDds;

// Sums LevelSize over a chain, halving each side with a floor of 1; a mip count of 0 counts as one
// level. For 16x16 DXT5 with 5 levels this gives 256 + 64 + 16 + 16 + 16 = 368, the data size used
// by the truncation test.
std::uint64_t TotalSize(std::uint32_t w, std::uint32_t h, std::uint32_t mips, int block)
{
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < (mips ? mips : 1); ++i) {
        total += DdsImage::LevelSize(w, h, block);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return total;
}

struct DdsCase
{
    const char* what;
    // mips is the raw mip count written into the header, which can differ from the number of
    // levels kept.
    std::uint32_t width, height, mips;
    const char* fourCC;
    std::int64_t linearDelta; // added to the right level-0 size
    std::int64_t dataDelta;   // added to the right total data size
    int maxSide;              // 0: no GL context to ask, no limit
    // The error Parse must report; None means the file is accepted.
    DdsError error;
    int levels; // levels kept when accepted
};

// With 4x4 and 4 or 0xFFFFFFFF mips, only the 3 levels down to 1x1 are kept. Above the 4096 sanity
// bound a file gets only 64 data bytes, so a 2^31-wide file must be refused by the side limit or,
// with no limit, by the linear size check.
const DdsCase kCases[] = {
    {"256x64 DXT1 with 9 levels", 256, 64, 9, "DXT1", 0, 0, 4096, DdsError::None, 9},
    {"mip count 0 is one level", 64, 64, 0, "DXT1", 0, 0, 4096, DdsError::None, 1},
    {"1x1 passes", 1, 1, 1, "DXT1", 0, 0, 4096, DdsError::None, 1},
    {"non-square DXT3", 8, 32, 6, "DXT3", 0, 0, 4096, DdsError::None, 6},
    {"DXT5 with trailing bytes", 16, 16, 5, "DXT5", 0, 100, 4096, DdsError::None, 5},
    {"side at the limit", 2048, 4, 1, "DXT1", 0, 0, 2048, DdsError::None, 1},
    {"no limit without a GL context", 4096, 4, 1, "DXT1", 0, 0, 0, DdsError::None, 1},
    {"more levels than halvings keep the chain", 4, 4, 4, "DXT1", 0, 0, 4096, DdsError::None, 3},
    {"hostile mip count keeps the chain", 4, 4, 0xFFFFFFFFu, "DXT1", 0, 0, 4096, DdsError::None, 3},
    {"1x1 with 2 levels keeps one", 1, 1, 2, "DXT5", 0, 0, 4096, DdsError::None, 1},
    {"96x64 is not a power of two", 96, 64, 1, "DXT1", 0, 0, 4096, DdsError::NotPowerOfTwo, 0},
    {"zero width", 0, 64, 1, "DXT1", 0, 0, 4096, DdsError::ZeroSize, 0},
    {"zero height", 64, 0, 1, "DXT1", 0, 0, 4096, DdsError::ZeroSize, 0},
    {"other FourCC", 64, 64, 1, "DXT2", 0, 0, 4096, DdsError::BadFormat, 0},
    {"linear size off by one block", 64, 64, 1, "DXT1", 8, 0, 4096, DdsError::SizeMismatch, 0},
    {"last level cut short", 64, 64, 7, "DXT1", 0, -1, 4096, DdsError::ShortData, 0},
    {"no level data", 64, 64, 1, "DXT1", 0, -2048, 4096, DdsError::ShortData, 0},
    {"side above the GL limit", 4096, 4, 1, "DXT1", 0, 0, 2048, DdsError::TooLarge, 0},
    {"2^31 wide", 0x80000000u, 4, 1, "DXT1", 0, 0, 16384, DdsError::TooLarge, 0},
    {"2^31 wide without a limit", 0x80000000u, 4, 1, "DXT1", 0, 0, 0, DdsError::SizeMismatch, 0},
};

class DdsParse : public ::testing::TestWithParam<DdsCase>
{};

TEST_P(DdsParse, AcceptsOrRefusesForTheRightReason)
{
    const DdsCase& c = GetParam();
    // DXT1 stores 8 bytes per 4x4 block; DXT3 and DXT5 store 16.
    const int block = std::strcmp(c.fourCC, "DXT1") == 0 ? 8 : 16;
    const std::uint64_t level0 = DdsImage::LevelSize(c.width, c.height, block);
    // Hostile sizes get a token amount of data: the parser must refuse them
    // before it would look at it.
    const bool sane = c.width <= 4096 && c.height <= 4096;
    // Accepted cases store exactly the levels they are expected to keep, so a hostile mip count
    // does not make the test allocate 2^32 levels. Refused cases store the header's own count.
    const std::uint32_t stored = c.levels > 0 ? static_cast<std::uint32_t>(c.levels) : c.mips;
    const std::uint64_t total = sane ? TotalSize(c.width, c.height, stored, block) : 64;
    // The header's linear size is the level-0 size plus linearDelta, and the data length is the
    // chain total plus dataDelta. For example, "last level cut short" has seven levels less one
    // byte.
    const std::vector<unsigned char> bytes = MakeDds(
        c.width, c.height, c.mips, c.fourCC, static_cast<std::uint32_t>(level0 + c.linearDelta),
        static_cast<std::size_t>(static_cast<std::int64_t>(total) + c.dataDelta));
    DdsImage image;
    // Parse must return true exactly when no error is expected.
    EXPECT_EQ(image.Parse(bytes.data(), bytes.size(), c.maxSide), c.error == DdsError::None)
        << c.what;
    EXPECT_EQ(image.GetError(), c.error) << c.what;
    if (c.error == DdsError::None) {
        EXPECT_EQ(image.GetLevelCount(), c.levels) << c.what;
        EXPECT_EQ(image.GetBlockSize(), block);
        const DdsLevel& last = image.GetLevel(image.GetLevelCount() - 1);
        // Level data starts after a 128-byte header, and the last kept level must end at 128 +
        // total. The 100 trailing bytes of the DXT5 case therefore belong to no level.
        EXPECT_EQ(last.offset + last.size, 128 + total) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DdsParse, ::testing::ValuesIn(kCases));

TEST(DdsImage, LevelSizesOfA256x64Chain)
{
    // The data is the sum of the nine level sizes listed below; their last three 8-byte levels add
    // up to 24.
    const std::vector<unsigned char> bytes =
        MakeDds(256, 64, 9, "DXT1", 8192, 8192 + 2048 + 512 + 128 + 32 + 16 + 24);
    DdsImage image;
    ASSERT_TRUE(image.Parse(bytes.data(), bytes.size(), 4096));
    // The levels from 4x1 down to 1x1 still take one whole 8-byte block each, because a level
    // narrower than a block still fills one.
    const std::size_t sizes[] = {8192, 2048, 512, 128, 32, 16, 8, 8, 8};
    const int widths[] = {256, 128, 64, 32, 16, 8, 4, 2, 1};
    const int heights[] = {64, 32, 16, 8, 4, 2, 1, 1, 1};
    std::size_t offset = 128;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(image.GetLevel(i).size, sizes[i]) << i;
        EXPECT_EQ(image.GetLevel(i).width, widths[i]) << i;
        EXPECT_EQ(image.GetLevel(i).height, heights[i]) << i;
        EXPECT_EQ(image.GetLevel(i).offset, offset) << i;
        offset += sizes[i];
    }
    EXPECT_EQ(image.GetFormat(), static_cast<unsigned int>(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT));
    // The level pointer must point into the caller's buffer, at 128 + 8192 for level 1.
    EXPECT_EQ(image.GetLevelData(1), bytes.data() + 128 + 8192);
}

TEST(DdsImage, RefusesEveryTruncationOfAValidFile)
{
    const std::vector<unsigned char> bytes =
        MakeDds(16, 16, 5, "DXT5", 256, 256 + 64 + 16 + 16 + 16);
    DdsImage image;
    ASSERT_TRUE(image.Parse(bytes.data(), bytes.size(), 4096));
    // Every prefix shorter than the file fails. The error checked afterwards comes from the last
    // one tried, which is one byte short and so reports ShortData.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(image.Parse(bytes.data(), size, 4096)) << size;
    EXPECT_EQ(image.GetError(), DdsError::ShortData);
    // Three bytes are too few for the magic, and 100 bytes fall inside the 128-byte header, so
    // each reports its own earlier error.
    EXPECT_FALSE(image.Parse(bytes.data(), 3, 4096));
    EXPECT_EQ(image.GetError(), DdsError::BadMagic);
    EXPECT_FALSE(image.Parse(bytes.data(), 100, 4096));
    EXPECT_EQ(image.GetError(), DdsError::ShortHeader);
}

TEST(DdsImage, ParsesTheGeneratedSystemTexture)
{
    // The texture is read from the source tree, not through the virtual file system.
    std::ifstream in(TARNHAL_SOURCE_DIR "/data/system/white.dds", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    DdsImage image;
    ASSERT_TRUE(image.Parse(bytes.data(), bytes.size(), 4096));
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 4);
    // One white block: both end colours 0xFFFF.
    const unsigned char* block = image.GetLevelData(0);
    EXPECT_EQ(block[0], 0xFF);
    EXPECT_EQ(block[1], 0xFF);
}

// One 4 x 4 file of the format holding the given block; its alpha decides.
struct OpaqueCase
{
    const char* what;
    const char* fourCC;
    // For DXT1, the whole 8-byte block. For DXT5, the 8-byte alpha half, with the colour half
    // appended in the loop. DXT3 cases leave it empty and the loop fills it.
    std::vector<unsigned char> block;
    bool opaque;
};

TEST(DdsImage, OpaqueWhenNoTexelHasAlphaBelowOne)
{
    const std::vector<unsigned char> colours = {0xFF, 0xFF, 0x00, 0x00, 0x1B, 0xE4, 0x1B, 0xE4};
    // All-ones alpha bits give every DXT3 texel full alpha.
    const std::vector<unsigned char> alphaOnes(8, 0xFF);
    const OpaqueCase cases[] = {
        {"DXT1, four colours", "DXT1", {0x00, 0xF8, 0x1F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"DXT1, three colours, no texel on the transparent one", "DXT1",
         {0x1F, 0x00, 0x00, 0xF8, 0xAA, 0x66, 0x22, 0x00}, true},
        {"DXT1, three colours, one texel on the transparent one", "DXT1",
         {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x00, 0x00, 0xC0}, false},
        {"DXT1, equal end colours, all on entry 3", "DXT1",
         {0x00, 0xF8, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"DXT3, every alpha 15", "DXT3", {}, true},
        {"DXT3, one alpha 14", "DXT3", {}, false},
        {"DXT5, both ends 255", "DXT5", {0xFF, 0xFF, 0x92, 0x24, 0x49, 0x92, 0x24, 0x49}, true},
        {"DXT5, first end 255, every index 0", "DXT5", {0xFF, 0x10, 0, 0, 0, 0, 0, 0}, true},
        {"DXT5, first end 255, one index 1", "DXT5", {0xFF, 0x10, 0x01, 0, 0, 0, 0, 0}, false},
        {"DXT5, six values, every index 7 (255)", "DXT5",
         {0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},
        {"DXT5, six values, one index 6 (0)", "DXT5",
         {0x00, 0x10, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},
    };
    for (const OpaqueCase& c : cases) {
        std::vector<unsigned char> block = c.block;
        if (std::strcmp(c.fourCC, "DXT3") == 0) {
            block = alphaOnes;
            // The non-opaque DXT3 case lowers a single texel's alpha by changing one byte.
            if (!c.opaque)
                block[5] = 0xEF;
        }
        // DXT3 and DXT5 blocks are 16 bytes: the alpha half comes first, then the same fixed
        // colour half.
        if (std::strcmp(c.fourCC, "DXT1") != 0)
            block.insert(block.end(), colours.begin(), colours.end());
        // The header declares the block's size as the linear size, and the copy then puts the
        // block right after the 128-byte header.
        std::vector<unsigned char> bytes =
            MakeDds(4, 4, 1, c.fourCC, static_cast<std::uint32_t>(block.size()), block.size());
        std::copy(block.begin(), block.end(), bytes.begin() + 128);
        DdsImage image;
        ASSERT_TRUE(image.Parse(bytes.data(), bytes.size(), 4096)) << c.what;
        EXPECT_EQ(image.IsOpaque(), c.opaque) << c.what;
    }
    // An image that never parsed reports not opaque.
    EXPECT_FALSE(DdsImage().IsOpaque()) << "nothing parsed";
}

} // namespace
