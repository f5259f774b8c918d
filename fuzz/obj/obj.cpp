// Feeds arbitrary bytes to the OBJ reader and looks up every corner of every
// face it accepts: the scan stays inside the text and the lookups inside the
// lists.
#include "render/MeshData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MeshData mesh;
    if (!mesh.ReadOBJ(reinterpret_cast<const char*>(data), size, "fuzz.obj"))
        return 0;
    float sum = 0.0f;
    for (const MeshFace& face : mesh.faces)
        for (int k = 0; k < face.corners; ++k)
            sum += mesh.Position(face.positions[k]).x + mesh.TexCoord(face.texCoords[k]).x +
                   mesh.Normal(face.normals[k]).x;
    // The sum keeps the reads; -1 only asks libFuzzer not to keep the input.
    return sum == -12345.0f ? -1 : 0;
}
