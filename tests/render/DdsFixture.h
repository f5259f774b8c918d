#ifndef TARNHAL_TESTS_RENDER_DDSFIXTURE_H
#define TARNHAL_TESTS_RENDER_DDSFIXTURE_H

// DDS files made in memory for the texture tests.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ddsfixture {

inline void PutU32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A DDS file with the given header fields; `dataBytes` of level data follow,
// each byte the low byte of its offset in the file.
inline std::vector<unsigned char> MakeDds(std::uint32_t width, std::uint32_t height,
                                          std::uint32_t mips, const char* fourCC,
                                          std::uint32_t linearSize, std::size_t dataBytes)
{
    std::vector<unsigned char> b(128 + dataBytes, 0);
    std::memcpy(b.data(), "DDS ", 4);
    PutU32(b, 4, 124);
    PutU32(b, 12, height);
    PutU32(b, 16, width);
    PutU32(b, 20, linearSize);
    PutU32(b, 28, mips);
    std::memcpy(&b[84], fourCC, 4);
    for (std::size_t i = 128; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i);
    return b;
}

// A DXT1 file whose every block is one colour (RGB565) in all stored levels.
inline std::vector<unsigned char> SolidDxt1(std::uint32_t width, std::uint32_t height,
                                            std::uint32_t mips, std::size_t blocks,
                                            std::uint16_t colour)
{
    const std::uint32_t level0 = ((width + 3) / 4) * ((height + 3) / 4) * 8;
    std::vector<unsigned char> b = MakeDds(width, height, mips, "DXT1", level0, blocks * 8);
    for (std::size_t i = 0; i < blocks; ++i) {
        unsigned char* block = &b[128 + i * 8];
        // Both end colours the same and every index 0.
        block[0] = block[2] = static_cast<unsigned char>(colour);
        block[1] = block[3] = static_cast<unsigned char>(colour >> 8);
        std::memset(block + 4, 0, 4);
    }
    return b;
}

inline bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace ddsfixture

#endif
