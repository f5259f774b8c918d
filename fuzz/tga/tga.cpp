// Feeds arbitrary bytes to the TGA decoder: it must neither read past the
// file nor write past the picture, and a picture it accepts is whole.
#include "render/TgaImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TgaImage image;
    if (!image.Decode(data, size))
        return 0;
    const size_t expected = static_cast<size_t>(image.width) * image.height * image.channels;
    if (image.pixels.size() != expected || (image.channels != 3 && image.channels != 4))
        std::abort();
    return 0;
}
