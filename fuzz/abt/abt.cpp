// Feeds arbitrary text to the ABT reader through the CFO parser and builds the
// tree from what it accepts: no record from the file may lead outside the
// vertex, material or node lists.
#include "core/CfoDocument.h"
#include "world/ABTFormat.h"
#include "world/ABTTree.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (std::cout.setstate(std::ios::failbit), true);
    (void)quiet;
    CfoDocument document;
    if (!document.Parse(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    ABTFileData file;
    ABTFormat::Read(document, file);
    ABTTree tree;
    // A small limit exercises the grouping into several buffers.
    tree.Assemble(file, "fuzz.abt", 96);
    float sum = 0.0f;
    for (const ABTVertexBuffer& buffer : tree.GetVertexBuffers())
        for (std::uint16_t index : buffer.indices)
            sum += buffer.vertices.at(index).position.x;
    return sum == -12345.0f ? -1 : 0;
}
