#ifndef TARNHAL_RENDER_DDSIMAGE_H
#define TARNHAL_RENDER_DDSIMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// One stored mipmap level of a DDS file: its size in pixels and where its
// compressed blocks lie in the file.
struct DdsLevel
{
    int width;
    int height;
    std::size_t offset;
    std::size_t size;
};

// Why a DDS file was refused.
enum class DdsError
{
    None,
    BadMagic,      // not "DDS ", or shorter than the magic
    ShortHeader,   // the 124-byte header is cut off
    BadFormat,     // FourCC other than DXT1, DXT3, DXT5
    ZeroSize,      // width or height is 0
    NotPowerOfTwo, // a side is not a power of two
    TooLarge,      // a side exceeds the GL's largest texture
    SizeMismatch,  // the header's linear size is not level 0's size
    ShortData,     // the file ends before the last level
};

// A DXT1/3/5 DDS file parsed from its bytes, with nothing uploaded: the GL
// format, the level-0 size and every stored level. The levels point into the
// parsed bytes, which must outlive their use.
class DdsImage
{
public:
    DdsImage();

    // Parses a whole file. `maxSide` is the largest texture side the GL
    // accepts, or 0 for no limit (no GL context to ask). A mipmap count above
    // the full chain down to 1 x 1 keeps the full chain; the levels beyond it
    // are ignored. On false, GetError says why and nothing else is meaningful.
    bool Parse(const unsigned char* data, std::size_t size, int maxSide);

    DdsError GetError() const { return mError; }
    unsigned int GetFormat() const { return mFormat; }
    int GetBlockSize() const { return mBlockSize; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // Levels kept: the file's count (0 taken as 1), at most the full chain.
    int GetLevelCount() const { return static_cast<int>(mLevels.size()); }
    const DdsLevel& GetLevel(int i) const { return mLevels[i]; }
    // The first byte of level i's blocks.
    const unsigned char* GetLevelData(int i) const { return mData + mLevels[i].offset; }

    // True when no block of any kept level holds a texel with alpha below 1
    // (DXT1 blocks without the transparent colour, DXT3 and DXT5 alpha all
    // 255), counting the padding texels of levels smaller than a block; false
    // before a successful Parse.
    bool IsOpaque() const;

    // Bytes of one level of w x h pixels: whole 4x4 blocks, at least one.
    static std::uint64_t LevelSize(std::uint64_t w, std::uint64_t h, int blockSize);

private:
    bool Fail(DdsError error);
    bool ReadFormat(std::uint32_t fourCC);
    bool CheckSize(std::uint32_t width, std::uint32_t height, int maxSide);

    DdsError mError;
    unsigned int mFormat;
    int mBlockSize;
    int mWidth;
    int mHeight;
    std::vector<DdsLevel> mLevels;
    const unsigned char* mData;
};

#endif
