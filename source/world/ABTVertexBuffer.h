#ifndef TARNHAL_WORLD_ABTVERTEXBUFFER_H
#define TARNHAL_WORLD_ABTVERTEXBUFFER_H

#include "world/ABTFormat.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A buffer's vertices: a run of the tree's one array of buffer vertices,
// valid while the tree keeps its buffers. One array for all buffers is
// filled in one go, where thousands of small lists each cost their pages.
class ABTVertexRun
{
public:
    ABTVertexRun() = default;
    ABTVertexRun(const ABTVertex* first, std::size_t count) : mFirst(first), mCount(count) {}

    const ABTVertex* data() const { return mFirst; }
    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    const ABTVertex* begin() const { return mFirst; }
    const ABTVertex* end() const { return mFirst + mCount; }
    const ABTVertex& operator[](std::size_t i) const { return mFirst[i]; }
    const ABTVertex& at(std::size_t i) const
    {
        if (i >= mCount)
            throw std::out_of_range("ABTVertexRun::at");
        return mFirst[i];
    }

private:
    const ABTVertex* mFirst = nullptr;
    std::size_t mCount = 0;
};

// One group of chunks that share vertex buffer objects: the chunks' vertices
// one after another, and the 16-bit indices 0, 1, 2, ... that the draw calls
// point into. At most 65,536 vertices.
struct ABTVertexBuffer
{
    // Buffer objects, in this order.
    enum Array
    {
        POSITIONS = 0,
        TEXCOORDS,
        NORMALS,
        COLOURS,
        ARRAY_COUNT
    };

    std::uint32_t vertexCount = 0;
    ABTVertexRun vertices;
    std::vector<std::uint16_t> indices;
    // GL buffer-object names; 0 until BuildVertexBuffers.
    unsigned int objects[ARRAY_COUNT] = {0, 0, 0, 0};
};

#endif
