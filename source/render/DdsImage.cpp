/*
 * Parses DXT1/3/5 DDS bytes in place. Parse checks the magic and the header, takes the GL format
 * and block size from the FourCC and checks the sides. It then walks the mip levels, recording
 * each level's offset and size without copying any block. Every refusal goes through Fail, which
 * records the reason and clears the levels, so a failed parse leaves no levels behind. IsOpaque
 * and the level accessors read through mData, so the parsed bytes must stay alive for as long as
 * any of them is used.
 */
#include "render/DdsImage.h"

#include "gl/GLEntryPoints.h"

namespace {

const std::size_t kMagicSize = 4;
const std::size_t kHeaderSize = 124;
// 4 + 124 = 128, the file offset where level 0's blocks begin.
const std::size_t kDataStart = kMagicSize + kHeaderSize;

// Little-endian 32-bit read; the caller must make sure four bytes are readable.
std::uint32_t ReadU32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Packs a four-character code in the same byte order that ReadU32 reads from the header, so the
// two values compare directly.
std::uint32_t FourCC(const char* code)
{
    return ReadU32(reinterpret_cast<const unsigned char*>(code));
}

// Halves while the value is even, e.g. 12 → 6 → 3, which is not 1, so false. Zero must never reach
// it, because zero stays even forever; CheckSize rejects it first.
bool IsPowerOfTwo(std::uint32_t n)
{
    while (n % 2 == 0)
        n /= 2;
    return n == 1;
}

// Levels of a full mipmap chain down to 1 x 1 for the larger side.
std::uint32_t FullChainLength(std::uint32_t side)
{
    // Counts the halvings down to 1, e.g. 256 gives 9 levels (256, 128, …, 1).
    std::uint32_t levels = 1;
    while (side > 1) {
        side /= 2;
        ++levels;
    }
    return levels;
}

} // namespace

DdsImage::DdsImage()
    : mError(DdsError::None), mFormat(0), mBlockSize(0), mWidth(0), mHeight(0), mData(nullptr)
{}

std::uint64_t DdsImage::LevelSize(std::uint64_t w, std::uint64_t h, int blockSize)
{
    // Rounds each side up to whole 4x4 blocks. For example, 5x3 in DXT1 is 2 × 1 blocks × 8 = 16
    // bytes, and 1x1 still takes one block.
    return (w + 3) / 4 * ((h + 3) / 4) * static_cast<std::uint64_t>(blockSize);
}

bool DdsImage::Fail(DdsError error)
{
    mError = error;
    mLevels.clear();
    return false;
}

bool DdsImage::ReadFormat(std::uint32_t fourCC)
{
    if (fourCC == FourCC("DXT1")) {
        mFormat = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        mBlockSize = 8;
    } else if (fourCC == FourCC("DXT3")) {
        mFormat = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        mBlockSize = 16;
    } else if (fourCC == FourCC("DXT5")) {
        mFormat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        mBlockSize = 16;
    } else {
        return Fail(DdsError::BadFormat);
    }
    return true;
}

bool DdsImage::CheckSize(std::uint32_t width, std::uint32_t height, int maxSide)
{
    if (width == 0 || height == 0)
        return Fail(DdsError::ZeroSize);
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return Fail(DdsError::NotPowerOfTwo);
    if (maxSide > 0 && (width > static_cast<std::uint32_t>(maxSide) ||
                        height > static_cast<std::uint32_t>(maxSide)))
        return Fail(DdsError::TooLarge);
    return true;
}

bool DdsImage::Parse(const unsigned char* data, std::size_t size, int maxSide)
{
    // Resets all state first, so an object that is parsed again keeps no levels from the earlier
    // file.
    mError = DdsError::None;
    mLevels.clear();
    mData = data;
    if (size < kMagicSize || ReadU32(data) != FourCC("DDS "))
        return Fail(DdsError::BadMagic);
    if (size < kDataStart)
        return Fail(DdsError::ShortHeader);
    const unsigned char* header = data + kMagicSize;
    // The FourCC is at header offset 80, file offset 84; the format is read before the sides, so
    // an unknown format is reported before any size error.
    if (!ReadFormat(ReadU32(header + 80)))
        return false;
    // The header stores the height before the width.
    const std::uint32_t height = ReadU32(header + 8);
    const std::uint32_t width = ReadU32(header + 12);
    const std::uint32_t linearSize = ReadU32(header + 16);
    std::uint32_t mipCount = ReadU32(header + 24);
    if (mipCount == 0)
        mipCount = 1;
    if (!CheckSize(width, height, maxSide))
        return false;
    // Levels past 1 x 1 would repeat it; GL takes no more than the chain.
    const std::uint32_t chain = FullChainLength(width > height ? width : height);
    // For example, 256x64 with a stored count of 12 gives a chain of 9, so 9 levels are kept.
    if (mipCount > chain)
        mipCount = chain;

    std::uint64_t offset = kDataStart;
    std::uint64_t w = width;
    std::uint64_t h = height;
    for (std::uint32_t i = 0; i < mipCount; ++i) {
        const std::uint64_t levelSize = LevelSize(w, h, mBlockSize);
        // Only level 0 is checked against the header's linear size; later levels are derived from
        // it.
        if (i == 0 && levelSize != linearSize)
            return Fail(DdsError::SizeMismatch);
        // The offset and the size are 64-bit, so the sum cannot wrap before it is compared with
        // the file size.
        if (offset + levelSize > size)
            return Fail(DdsError::ShortData);
        mLevels.push_back(DdsLevel{static_cast<int>(w), static_cast<int>(h),
                                   static_cast<std::size_t>(offset),
                                   static_cast<std::size_t>(levelSize)});
        offset += levelSize;
        // Each side stops at 1, so a non-square image keeps halving only its larger side: 8x2 →
        // 4x1 → 2x1 → 1x1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // Only now are the sides known to fit an int: level 0 is in the file.
    mWidth = static_cast<int>(width);
    mHeight = static_cast<int>(height);
    return true;
}

namespace {

// A DXT1 block uses the transparent colour when its first end colour is not
// above the second and a texel picks entry 3.
bool Dxt1BlockOpaque(const unsigned char* block)
{
    const unsigned int c0 = block[0] | (block[1] << 8);
    const unsigned int c1 = block[2] | (block[3] << 8);
    // When c0 > c1 the block is in four-colour mode and has no transparent entry.
    if (c0 > c1)
        return true;
    // Bytes 4–7 hold the 16 two-bit texel indices, four per byte.
    for (int i = 4; i < 8; ++i)
        for (int shift = 0; shift < 8; shift += 2)
            if (((block[i] >> shift) & 3) == 3)
                return false;
    return true;
}

bool Dxt3AlphaOpaque(const unsigned char* block)
{
    // The first eight bytes are the 16 four-bit alphas; all 0xFF means every texel has full alpha.
    for (int i = 0; i < 8; ++i)
        if (block[i] != 0xFF)
            return false;
    return true;
}

// DXT5 alpha: two end values and 16 three-bit indices into the eight values
// they span; only the values 255 keep a texel opaque.
bool Dxt5AlphaOpaque(const unsigned char* block)
{
    const unsigned int a0 = block[0], a1 = block[1];
    bool opaque[8];
    // With a0 > a1, both ends cannot be 255, so entries 2–7 stay non-opaque. With a0 <= a1,
    // entries 2–5 lie between the ends and are 255 only when both ends are; entries 6 and 7 are
    // then the fixed 0 and 255.
    opaque[0] = a0 == 255;
    opaque[1] = a1 == 255;
    for (int i = 2; i < 8; ++i)
        opaque[i] = a0 == 255 && a1 == 255; // the values between the ends
    if (a0 <= a1) {
        opaque[6] = false; // 0
        opaque[7] = true;  // 255
    }
    // Bytes 2–7 give 48 bits, read little-endian, with 3 bits per texel.
    std::uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int t = 0; t < 16; ++t)
        if (!opaque[(indices >> (3 * t)) & 7])
            return false;
    return true;
}

} // namespace

bool DdsImage::IsOpaque() const
{
    // No levels means there was no successful Parse, so the answer is false.
    if (mLevels.empty())
        return false;
    for (const DdsLevel& level : mLevels) {
        const unsigned char* blocks = mData + level.offset;
        // Whole blocks only. LevelSize makes every level a multiple of the block size, so no bytes
        // are left over.
        for (std::size_t at = 0; at + mBlockSize <= level.size; at += mBlockSize) {
            const unsigned char* block = blocks + at;
            // ReadFormat accepts only three formats, so anything that is neither DXT1 nor DXT3 is
            // DXT5.
            const bool opaque = mFormat == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? Dxt1BlockOpaque(block)
                                : mFormat == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                    ? Dxt3AlphaOpaque(block)
                                    : Dxt5AlphaOpaque(block);
            if (!opaque)
                return false;
        }
    }
    return true;
}
