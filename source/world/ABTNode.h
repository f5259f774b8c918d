#ifndef TARNHAL_WORLD_ABTNODE_H
#define TARNHAL_WORLD_ABTNODE_H

#include "math/kaxisalignedbox.h"

#include <cstdint>
#include <vector>

// A run of whole triangles of one node and one material, as the tree draws
// it: `first` and `vertexCount` index the tree's vertex list, `buffer` and
// `base` place the run inside one vertex buffer. All zero until read.
struct ABTChunk
{
    std::int32_t first = 0;
    std::int32_t vertexCount = 0;
    std::int32_t material = 0;
    std::int32_t buffer = 0;
    std::int32_t base = 0;
    std::int32_t node = 0;
};

// One node of the loaded tree: its box, the chunks of a leaf (owned, in file
// order) and the indices of its children (ascending).
class ABTNode
{
public:
    virtual ~ABTNode() = default;

    // -1 for the root. A node whose file parent was not below its own index
    // is kept in its slot, detached: parent is its own index, and it has no
    // chunks and is nobody's child.
    std::int32_t parent = -1;
    KAxisAlignedBox box;
    std::vector<ABTChunk> chunks;
    std::vector<std::int32_t> children;
};

#endif
