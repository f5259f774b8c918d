/*
 * Loads an ABT world file and lays it out for drawing. ReadFile first tries the writer's layout
 * straight from the mapped text and otherwise falls back to a parsed CFO document, filling one
 * ABTFileData either way. Assemble then works through that data in a fixed order: nodes and child
 * lists, the depth check, the chunk filter, the overlap check, cutting chunks into runs, and
 * GroupIntoBuffers. Every refusal on that path leaves the tree cleared. The node list, the vertex
 * list and the vertex buffers all refer to one another by index.
 */
#include "world/ABTTree.h"

#include "core/CfoDocument.h"
#include "core/MappedFile.h"
#include "gl/GLEntryPoints.h"
#include "render/LoadingScreen.h"
#include "world/ABTTreeBuilder.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <numeric>
#include <utility>

namespace {

// A chunk past 16-bit indices is cut into runs of this many vertices: whole
// triangles, the most below 65,536.
const std::int32_t SplitRun = 65535;

} // namespace

ABTTree::ABTTree()
    : textureBinds(0), materialsPerBuffer(0), drawCalls(0), buffers(0), smallestChunk(0),
      largestChunk(0), mRoot(0), mVertexCount(0), mDrawCounts(), mDrawStarts(), mDrawFill(0)
{}

ABTTree::~ABTTree()
{
    DeleteGLObjects();
}

unsigned int ABTTree::BufferLimit()
{
    if (MaxElementsIndices <= 0)
        return 0;
    // The buffer limit is the smaller of the GL index limit and MaxBufferVertices. An index limit
    // of zero or less gives 0, which makes GroupIntoBuffers start a new buffer for every chunk.
    return std::min(static_cast<unsigned int>(MaxElementsIndices), MaxBufferVertices);
}

namespace {

void ShowSectionScreen(const char* section)
{
    // The name is copied into a string so the comparisons below match on text rather than on
    // pointer identity.
    const std::string name(section);
    if (name == ABTFormat::VertsSection)
        ShowLoadingScreen("Reading verts...", true);
    else if (name == ABTFormat::MatSection)
        ShowLoadingScreen("Reading material names...", true);
    else if (name == ABTFormat::NodesSection)
        ShowLoadingScreen("Reading nodes...", true);
    else if (name == ABTFormat::ChunksSection)
        ShowLoadingScreen("Reading chunks...", true);
}

// The sections of a parsed document, in reading order, each with its screen.
void ReadDocument(const CfoDocument& document, ABTFileData& data, bool screens)
{
    const char* const sections[] = {ABTFormat::VertsSection, ABTFormat::MatSection,
                                    ABTFormat::NodesSection, ABTFormat::ChunksSection};
    void (*const readers[])(const CfoNode&, ABTFileData&) = {
        ABTFormat::ReadVerts, ABTFormat::ReadMaterials, ABTFormat::ReadNodes,
        ABTFormat::ReadChunks};
    // Sections are read as verts, mat, nodes, chunks whatever order the file uses, and a missing
    // section is simply skipped.
    for (int i = 0; i < 4; ++i)
        if (const CfoNode* section = document.FindChild(sections[i])) {
            if (screens)
                ShowSectionScreen(sections[i]);
            readers[i](*section, data);
        }
}

// Reads the file's records: the writer's layout straight from the mapped
// text, anything else through a CFO document, which also reports a missing,
// empty or unparsable file. False when it did so.
bool ReadFile(const std::string& fileName, ABTFileData& data, bool screens)
{
    {
        // The inner scope releases the mapping before the CFO fallback opens the same file. On
        // false, ReadLaidOut has left `data` untouched, so the fallback starts from empty lists.
        MappedFile file;
        if (file.Open(fileName) &&
            ABTFormat::ReadLaidOut(file.View(), data, screens ? &ShowSectionScreen : nullptr))
            return true;
    }
    CfoDocument document;
    if (!document.Load(fileName))
        return false;
    ReadDocument(document, data, screens);
    return true;
}

} // namespace

void ABTTree::Load(const std::string& fileName)
{
    ABTFileData data;
    const bool read = ReadFile(fileName, data, true);
    // This screen is shown even when the read failed, just before Clear.
    ShowLoadingScreen("Updating child indexes...", true);
    if (read)
        Assemble(std::move(data), fileName, BufferLimit());
    else
        Clear(); // the file's line is out already
}

void ABTTree::LoadPlain(const std::string& fileName)
{
    ABTFileData data;
    if (ReadFile(fileName, data, false))
        Assemble(std::move(data), fileName, 0);
    else
        Clear();
}

void ABTTree::Assemble(const ABTFileData& data, const std::string& fileName,
                       unsigned int bufferLimit)
{
    // Assemble consumes its argument by move, so the const overload works on a copy.
    ABTFileData copy(data);
    Assemble(std::move(copy), fileName, bufferLimit);
}

void ABTTree::Clear()
{
    DeleteGLObjects();
    mRoot = 0;
    mVertices.clear();
    mVertexCount = 0;
    mMaterialNames.clear();
    mNodes.clear();
    mVertexBuffers.clear();
    mVisible.clear();
    mDisplayLists.clear();
}

void ABTTree::Assemble(ABTFileData&& data, const std::string& fileName, unsigned int bufferLimit)
{
    // Clearing first means any later refusal leaves an empty tree rather than a mix of old and new
    // data.
    Clear();
    mVertices = std::move(data.vertices);
    mVertexCount = static_cast<unsigned int>(mVertices.size());
    mMaterialNames = std::move(data.materials);

    std::size_t badNodes = 0;
    std::size_t badChunks = 0;
    const std::int32_t nodeCount = static_cast<std::int32_t>(data.nodes.size());
    mNodes.resize(data.nodes.size());
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const ABTNodeRecord& record = data.nodes[i];
        ABTNode& node = mNodes[i];
        // The box runs from centre minus half the size to centre plus half. Centre (0,0,0) with
        // size (2,4,6) gives (-1,-2,-3) to (1,2,3).
        node.box.SetExtents(record.centre - record.size * 0.5f, record.centre + record.size * 0.5f);
        if (record.parent < 0) {
            node.parent = -1;
            mRoot = i; // the last parentless node wins
        } else if (record.parent < i) {
            node.parent = record.parent;
            mNodes[record.parent].children.push_back(i);
        } else {
            node.parent = i;
            ++badNodes;
        }
    }

    // CheckDepth empties the nodes itself when it refuses.
    if (!CheckDepth(fileName))
        return;

    // Only chunks under the root are ever drawn; parents precede children.
    std::vector<bool> underRoot(mNodes.size(), false);
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const std::int32_t parent = mNodes[i].parent;
        // Since a parent's index is below its child's, its flag is already final here. Only mRoot
        // counts among the parentless nodes, and detached nodes stay false.
        underRoot[i] = parent < 0 ? i == mRoot : parent != i && underRoot[parent];
    }
    std::vector<const ABTChunkRecord*> kept;
    for (const ABTChunkRecord& record : data.chunks) {
        // The sum is taken in 64 bits so that a first near the int32 maximum plus a count cannot
        // overflow.
        const std::int64_t end = static_cast<std::int64_t>(record.first) + record.count;
        // Both first and count must be multiples of 3 so each chunk holds whole triangles. For
        // example, first 6 with count 9 is kept only when at least 15 vertices exist.
        const bool valid = record.node >= 0 && record.node < nodeCount && underRoot[record.node] &&
                           record.material >= 0 &&
                           static_cast<std::size_t>(record.material) < mMaterialNames.size() &&
                           record.first >= 0 && record.count > 0 && record.first % 3 == 0 &&
                           record.count % 3 == 0 && end <= static_cast<std::int64_t>(mVertexCount);
        if (valid)
            kept.push_back(&record);
        else
            ++badChunks;
    }
    // On refusal CheckChunkRanges has already called Clear.
    if (!CheckChunkRanges(kept, fileName))
        return;

    for (const ABTChunkRecord* keptRecord : kept) {
        const ABTChunkRecord& record = *keptRecord;
        const std::int64_t end = static_cast<std::int64_t>(record.first) + record.count;
        // SplitRun is 3 × 21845, so every run stays made of whole triangles. A count of 150000
        // becomes runs of 65535, 65535 and 18930.
        for (std::int32_t first = record.first; first < end; first += SplitRun) {
            ABTChunk chunk;
            chunk.first = first;
            chunk.vertexCount =
                static_cast<std::int32_t>(std::min<std::int64_t>(SplitRun, end - first));
            chunk.material = record.material;
            chunk.node = record.node;
            mNodes[record.node].chunks.push_back(chunk);
        }
    }
    // One line for all that went wrong, and for a world left with nothing to draw.
    std::string problems;
    if (data.shortRecords > 0 || data.invalidRecords > 0 || badNodes > 0 || badChunks > 0)
        problems = "dropped " + std::to_string(data.shortRecords) + " short records, " +
                   std::to_string(data.invalidRecords) + " invalid records and " +
                   std::to_string(badChunks) + " invalid chunks; " + std::to_string(badNodes) +
                   " nodes with a bad parent detached";
    // With nodes present but no chunk kept, the message says "no valid chunks".
    const char* empty = nodeCount == 0 ? "no nodes" : kept.empty() ? "no valid chunks" : nullptr;
    if (empty != nullptr)
        problems += (problems.empty() ? "" : "; ") + std::string(empty) + ", the world is empty";
    if (!problems.empty())
        std::cout << "ABTTree: '" << fileName << "': " << problems << std::endl;

    // The limit is capped at MaxBufferVertices. A limit of 0, as LoadPlain passes, gives each run
    // its own buffer.
    GroupIntoBuffers(std::min(bufferLimit, MaxBufferVertices), true);
}

bool ABTTree::CheckChunkRanges(const std::vector<const ABTChunkRecord*>& chunks,
                               const std::string& fileName)
{
    // Each chunk lies inside the vertex list, but many naming the same
    // vertices would make the buffers copy them without bound.
    std::uint64_t total = 0;
    // If the counts add up to more than the vertex list, the chunks must overlap, so the sort
    // below is skipped.
    for (const ABTChunkRecord* chunk : chunks)
        total += static_cast<std::uint64_t>(chunk->count);
    std::string fault;
    if (total > mVertexCount) {
        fault = "its chunks name " + std::to_string(total) + " vertices, more than its " +
                std::to_string(mVertexCount);
    } else {
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        ranges.reserve(chunks.size());
        for (const ABTChunkRecord* chunk : chunks)
            ranges.emplace_back(chunk->first, std::int64_t(chunk->first) + chunk->count);
        // Once sorted by start, any overlap shows between some neighbouring pair: [0,6) followed
        // by [3,9) fails at vertex 3.
        std::sort(ranges.begin(), ranges.end());
        for (std::size_t i = 1; i < ranges.size() && fault.empty(); ++i)
            if (ranges[i].first < ranges[i - 1].second)
                fault = "its chunks overlap at vertex " + std::to_string(ranges[i].first);
    }
    if (fault.empty())
        return true;
    std::cout << "ABTTree: '" << fileName << "' refused: " << fault << std::endl;
    // The refusal line is printed before Clear, so the file name is still at hand.
    Clear();
    return false;
}

bool ABTTree::CheckDepth(const std::string& fileName)
{
    // Parents precede their children, so one pass finds every depth.
    std::vector<std::uint32_t> depth(mNodes.size(), 0);
    for (std::size_t i = 0; i < mNodes.size(); ++i) {
        const std::int32_t parent = mNodes[i].parent;
        if (parent < 0 || static_cast<std::size_t>(parent) == i)
            continue;
        // Roots and detached nodes stay at depth 0. Every other node is one deeper than its
        // parent, whose depth was computed earlier in the pass.
        depth[i] = depth[parent] + 1;
        if (depth[i] > ABTTreeBuilder::MaxDepthCap) {
            std::cout << "ABTTree: '" << fileName << "' refused: its tree is deeper than "
                      << ABTTreeBuilder::MaxDepthCap << " levels" << std::endl;
            // Assemble has already deleted the GL objects and buffers, so only the data it filled
            // is emptied here.
            mRoot = 0;
            mNodes.clear();
            mVertices.clear();
            mVertexCount = 0;
            mMaterialNames.clear();
            return false;
        }
    }
    return true;
}

void ABTTree::GroupIntoBuffers(unsigned int limit, bool print)
{
    // First the place of every chunk, then each buffer filled at its final size.
    std::vector<std::uint32_t> sizes;
    for (ABTNode& node : mNodes)
        for (ABTChunk& chunk : node.chunks) {
            const std::uint32_t count = static_cast<std::uint32_t>(chunk.vertexCount);
            // Buffers fill greedily in node and chunk order. With a limit of 65535, chunks of
            // 40000 and then 30000 go to buffer 0 at base 0 and buffer 1 at base 0.
            if (sizes.empty() || sizes.back() + count > limit) {
                if (print)
                    std::cout << "vertex buffer: " << sizes.size() << std::endl;
                sizes.push_back(0);
            }
            chunk.buffer = static_cast<std::int32_t>(sizes.size() - 1);
            chunk.base = static_cast<std::int32_t>(sizes.back());
            sizes.back() += count;
        }
    mVertexBuffers.resize(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ABTVertexBuffer& buffer = mVertexBuffers[i];
        buffer.vertices.reserve(sizes[i]);
        buffer.indices.resize(sizes[i]);
        // Indices count 0 to size−1 within each buffer. This fits 16 bits when the limit stays
        // within that range, because no run exceeds SplitRun.
        std::iota(buffer.indices.begin(), buffer.indices.end(), std::uint16_t(0));
    }
    for (const ABTNode& node : mNodes)
        for (const ABTChunk& chunk : node.chunks) {
            const auto first = mVertices.begin() + chunk.first;
            // Vertices are appended in the same order as the first pass, so each chunk lands
            // exactly at its recorded base.
            mVertexBuffers[chunk.buffer].vertices.insert(
                mVertexBuffers[chunk.buffer].vertices.end(), first, first + chunk.vertexCount);
        }
    for (std::size_t i = 0; i < mVertexBuffers.size(); ++i) {
        ABTVertexBuffer& buffer = mVertexBuffers[i];
        // vertexCount is taken from the copied vertices, which by then equals sizes[i].
        buffer.vertexCount = static_cast<std::uint32_t>(buffer.vertices.size());
        if (print)
            std::cout << "vertex array " << i << " " << buffer.vertexCount << std::endl;
    }
}
