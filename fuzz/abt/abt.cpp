// Feeds arbitrary text to the ABT reader through the CFO parser, builds the
// tree from what it accepts and walks it from a few camera positions: no
// record from the file may lead outside the vertex, material or node lists,
// no tree may be deep enough to exhaust the stack, no chunks may copy more
// vertices than the file holds, and no number kept may be infinite or NaN.
// Where the one-pass reader takes the text, it must read exactly what the
// document gives.
#include "core/CfoDocument.h"
#include "render/Frustum.h"
#include "world/ABTFormat.h"
#include "world/ABTTree.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A perspective of about 70 degrees (near 1, far 5000) looking down -z from
// `eye`, both column-major as GL keeps them.
Frustum CameraAt(float x, float y, float z)
{
    const float f = 1.43f, nearPlane = 1.0f, farPlane = 5000.0f;
    const float projection[16] = {f / 1.33f, 0, 0, 0, 0, f, 0, 0, 0, 0,
                                  (farPlane + nearPlane) / (nearPlane - farPlane), -1, 0, 0,
                                  2 * farPlane * nearPlane / (nearPlane - farPlane), 0};
    const float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1};
    Frustum camera;
    camera.UpdateFromMatrices(projection, modelview);
    return camera;
}

bool Finite(std::initializer_list<KVector3> vectors)
{
    for (const KVector3& v : vectors)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return false;
    return true;
}

template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (std::cout.setstate(std::ios::failbit), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ABTFileData laidOut;
    const bool fast = ABTFormat::ReadLaidOut(text, laidOut, nullptr);
    CfoDocument document;
    const bool parsed = document.Parse(text);
    ABTFileData file;
    if (parsed)
        ABTFormat::Read(document, file);
    if (fast &&
        !(SameBytes(laidOut.vertices, file.vertices) && laidOut.materials == file.materials &&
          SameBytes(laidOut.nodes, file.nodes) && SameBytes(laidOut.chunks, file.chunks) &&
          laidOut.shortRecords == file.shortRecords &&
          laidOut.invalidRecords == file.invalidRecords))
        __builtin_trap();
    if (!parsed)
        return 0;
    ABTTree tree;
    // A small limit exercises the grouping into several buffers.
    tree.Assemble(file, "fuzz.abt", 96);
    float sum = 0.0f;
    std::size_t copied = 0;
    for (const ABTVertexBuffer& buffer : tree.GetVertexBuffers()) {
        copied += buffer.vertices.size();
        for (std::uint16_t index : buffer.indices)
            sum += buffer.vertices.at(index).position.x;
    }
    // The buffers never hold more than the file's vertices, each finite.
    if (copied > tree.GetVertexCount())
        __builtin_trap();
    for (const ABTVertex& v : tree.GetVertices())
        if (!Finite({v.position, v.normal, v.colour}) || !std::isfinite(v.texCoord.x) ||
            !std::isfinite(v.texCoord.y))
            __builtin_trap();
    for (const ABTNode& node : tree.GetNodes())
        if (!Finite({node.box.GetMinimum(), node.box.GetMaximum()}))
            __builtin_trap();
    // Without a GL context this only readies the visible-chunk lists.
    tree.BuildVertexBuffers();
    if (!tree.GetNodes().empty())
        for (const Frustum& camera :
             {CameraAt(0, 0, 10), CameraAt(1, 2, -5), CameraAt(-100, 40, 500)})
            tree.CollectVisible(tree.GetRoot(), camera);
    return sum == -12345.0f ? -1 : 0;
}
