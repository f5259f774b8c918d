// Feeds arbitrary text to the VXM reader through the CFO parser, then poses
// and skins what it accepts: no index from the file may lead outside a list
// or the pose arrays, and no bone walk may run forever.
#include "core/CfoDocument.h"
#include "render/SkinnedModel.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CfoDocument document;
    if (!document.Parse(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    SkinnedModel model;
    if (!model.ReadVXM(document, "fuzz.vxm"))
        return 0;
    model.PoseBone(nullptr, 0.0f, model.GetRootBone());
    model.PoseBoneWeighted(nullptr, 0.0f, 0.5f, model.GetRootBone());
    model.PoseBoneBlended(nullptr, 0.0f, nullptr, 0.0f, 0.5f, model.GetRootBone());
    model.UpdatePoseArrays();
    model.SkinVertices();
    float sum = 0.0f;
    for (const KVector3& p : model.GetPositions())
        sum += p.x;
    // The sum keeps the reads; -1 only asks libFuzzer not to keep the input.
    return sum == -12345.0f ? -1 : 0;
}
