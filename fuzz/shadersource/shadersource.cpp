// Feeds arbitrary bytes to the shader declaration parser: every declaration
// it accepts names a local range or a texture unit within bounds.
#include "platform/ShaderSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShaderSource source;
    source.Parse(reinterpret_cast<const char*>(data), size);
    for (const ShaderParameterInfo& info : source.GetParameters()) {
        const bool local = info.firstLocal >= 0 && info.count > 0 &&
                           info.firstLocal + info.count <= ShaderSource::MaxLocals;
        const bool texture =
            info.textureUnit >= 0 && info.textureUnit < ShaderSource::MaxTextureUnits;
        if (local == texture)
            std::abort();
    }
    return 0;
}
