/*
 * Diagnostic helpers and chunk reordering for the tree: one line per node and per chunk, a box per
 * node, and a stable reorder of every node's chunks by material or by buffer.
 */
#include "world/ABTTree.h"

#include "gl/GLUtils.h"

#include <algorithm>
#include <iostream>

void ABTTree::DebugPrint() const
{
    for (std::size_t i = 0; i < mNodes.size(); ++i) {
        const ABTNode& node = mNodes[i];
        std::cout << "node " << i << " parent " << node.parent << " size "
                  << Vector3ToString(node.box.GetSize()) << " centre "
                  << Vector3ToString(node.box.GetCenter()) << std::endl;
        for (const ABTChunk& chunk : node.chunks)
            std::cout << "  chunk first " << chunk.first << " count " << chunk.vertexCount
                      << " material " << chunk.material << " buffer " << chunk.buffer << " base "
                      << chunk.base << std::endl;
    }
}

void ABTTree::DebugDrawBoxes() const
{
    for (const ABTNode& node : mNodes)
        DrawBox(node.box);
}

void ABTTree::SortChunksByMaterial()
{
    // Descending order; chunks with equal keys keep their relative order.
    for (ABTNode& node : mNodes)
        std::stable_sort(
            node.chunks.begin(), node.chunks.end(),
            [](const ABTChunk& a, const ABTChunk& b) { return a.material > b.material; });
    // Display lists are stored per node in chunk order, so reordering invalidates them.
    // RenderDisplayLists compiles them again while the list store is empty.
    DeleteDisplayLists();
}

void ABTTree::SortChunksByBuffer()
{
    for (ABTNode& node : mNodes)
        std::stable_sort(node.chunks.begin(), node.chunks.end(),
                         [](const ABTChunk& a, const ABTChunk& b) { return a.buffer > b.buffer; });
    DeleteDisplayLists();
}
