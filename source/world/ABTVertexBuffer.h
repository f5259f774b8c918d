#ifndef TARNHAL_WORLD_ABTVERTEXBUFFER_H
#define TARNHAL_WORLD_ABTVERTEXBUFFER_H

#include "world/ABTFormat.h"

#include <cstdint>
#include <vector>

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
    std::vector<ABTVertex> vertices;
    std::vector<std::uint16_t> indices;
    // GL buffer-object names; 0 until BuildVertexBuffers.
    unsigned int objects[ARRAY_COUNT] = {0, 0, 0, 0};
};

#endif
