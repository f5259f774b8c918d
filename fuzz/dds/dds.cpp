// Feeds arbitrary bytes to the DDS parser and reads every level it accepts:
// no size from the file may lead outside the buffer.
#include "render/DdsImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DdsImage image;
    if (!image.Parse(data, size, 16384))
        return 0;
    unsigned int sum = 0;
    for (int i = 0; i < image.GetLevelCount(); ++i) {
        const unsigned char* level = image.GetLevelData(i);
        const DdsLevel& info = image.GetLevel(i);
        sum += level[0] + level[info.size - 1];
    }
    return sum == 0xFFFFFFFFu;
}
