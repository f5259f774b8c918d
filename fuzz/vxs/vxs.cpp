// Feeds arbitrary text to the VXS reader through the CFO parser and flattens
// what it accepts: no index from the file may lead outside a list.
#include "core/CfoDocument.h"
#include "render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CfoDocument document;
    if (!document.Parse(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    Mesh mesh;
    if (!mesh.ReadVXS(document, "fuzz.vxs"))
        return 0;
    mesh.BuildArrays();
    float sum = 0.0f;
    for (const KVector3& p : mesh.GetPositions())
        sum += p.x;
    // The sum keeps the reads; -1 only asks libFuzzer not to keep the input.
    return sum == -12345.0f ? -1 : 0;
}
