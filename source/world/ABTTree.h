#ifndef TARNHAL_WORLD_ABTTREE_H
#define TARNHAL_WORLD_ABTTREE_H

#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"
#include "world/ABTFormat.h"
#include "world/ABTNode.h"
#include "world/ABTVertexBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Frustum;
class ResourceManager;

// A level's static world geometry: the adaptive binary tree of an ABT file,
// its vertices grouped into vertex buffers of at most 65,536 vertices, one
// texture per material, and a renderer that culls node boxes against the
// camera and draws each (buffer, material) pair's visible chunks with one
// multi-draw per 500 ranges.
//
// Order of use: Load, BuildVertexBuffers, LoadTextures, then Render once per
// frame. The tree owns its nodes, chunks, buffers, handles and GL objects; a
// tree that was never loaded renders nothing and is safe to destroy.
class ABTTree
{
public:
    // Ranges per multi-draw call.
    static constexpr unsigned int MaxDrawRanges = 500;
    // Vertices one buffer's 16-bit indices reach.
    static constexpr unsigned int MaxBufferVertices = 65536;

    ABTTree();
    // Deletes the buffer objects and display lists while a context is current.
    virtual ~ABTTree();

    ABTTree(const ABTTree&) = delete;
    ABTTree& operator=(const ABTTree&) = delete;

    // Reads the file through the virtual file system with the loading-screen
    // messages, then Assemble with BufferLimit(). A file that cannot be read
    // leaves the tree without nodes.
    void Load(const std::string& fileName);
    // The same without loading screens, and with every chunk in one vertex
    // buffer of its own.
    void LoadPlain(const std::string& fileName);
    // Builds nodes, chunks, vertex buffers of at most `bufferLimit` vertices
    // (capped at 65,536) and child lists from the read records, dropping what
    // does not fit together with one line naming `fileName`; the same line
    // says so when no node or no chunk under the root is left. A tree deeper
    // than the builder's depth cap, or whose chunks overlap, is refused
    // whole, with one line. Replaces what the tree held; GL objects already
    // made are not touched.
    void Assemble(const ABTFileData& data, const std::string& fileName, unsigned int bufferLimit);
    // The same, taking over the vertices and material names instead of copying them.
    void Assemble(ABTFileData&& data, const std::string& fileName, unsigned int bufferLimit);
    // GL_MAX_ELEMENTS_INDICES as start-up stored it, capped at 65,536; 0
    // when unset.
    static unsigned int BufferLimit();

    // Uploads every buffer into four buffer objects (positions, texture
    // coordinates, normals, colours) and readies the visible-chunk lists.
    // Needs GL with GL_ARB_vertex_buffer_object; without it nothing is made.
    void BuildVertexBuffers();
    // One texture handle per material, in material order.
    void LoadTextures(ResourceManager* resourceManager);

    // Draws the chunks of the nodes whose boxes the camera may see. `mode`
    // ("r_abt_render_mode") is ignored. With the depth test on, opaque
    // materials draw first, nearest chunks first, so that a software
    // rasterizer shades hidden pixels less; the rest follow in buffer and
    // material order. No camera, no nodes or no buffers:
    // nothing is drawn and the GL state is not touched. Leaves GL_TEXTURE_2D
    // on, the last texture bound, client texture unit 0 active, the arrays off
    // and no array buffer bound.
    void Render(const Frustum* camera, int mode);
    // The two steps of Render's walk: the chunks of a visible node, then its
    // children; the walk stops at an invisible node.
    void CollectVisible(int node, const Frustum& camera);
    void AddVisibleChunk(const ABTChunk& chunk);

    // Drawing variants that the game does not use: client-side vertex
    // arrays with one glDrawElements per visible chunk; the same through one
    // display list per chunk; the client-array drawing of every chunk
    // without culling. Each needs a current GL context.
    void RenderClientArrays(const Frustum* camera);
    void RenderDisplayLists(const Frustum* camera);
    void RenderAll();

    // Debug aids: the nodes with box size, centre and chunks on standard
    // output; every node's box as a wire box (needs GL).
    void DebugPrint() const;
    void DebugDrawBoxes() const;
    // Reorders every node's chunks, descending by material or by buffer.
    void SortChunksByMaterial();
    void SortChunksByBuffer();

    int GetRoot() const { return mRoot; }
    unsigned int GetVertexCount() const { return mVertexCount; }
    const std::vector<ABTVertex>& GetVertices() const { return mVertices; }
    const std::vector<ABTNode>& GetNodes() const { return mNodes; }
    const std::vector<std::string>& GetMaterialNames() const { return mMaterialNames; }
    const std::vector<ABTVertexBuffer>& GetVertexBuffers() const { return mVertexBuffers; }
    const std::vector<ResourceHandle<TextureDDS>>& GetTextures() const { return mTextures; }

    // Statistics of the last Render, read by the world geometry's F8 line.
    unsigned int textureBinds;
    unsigned int materialsPerBuffer; // most materials visited for one buffer
    unsigned int drawCalls;          // multi-draw calls issued (or their stand-ins)
    unsigned int buffers;            // buffers whose arrays were set up
    unsigned int smallestChunk;      // 5,000,000 when nothing was drawn
    unsigned int largestChunk;       // 0 when nothing was drawn

private:
    // A visible chunk of an opaque material, with its place in the nearest
    // first order: distance band from the eye, then buffer and material, then
    // distance.
    struct NearChunk
    {
        const ABTChunk* chunk;
        int band;
        float distance;
    };

    // Draws the filled ranges of the draw lists and empties them.
    void FlushDrawList();
    // Adds one chunk's range to the draw lists, drawing them when full.
    void AddRange(const ABTChunk& chunk);
    void BindMaterial(std::size_t material);
    // Queues a chunk for DrawNearestFirst, placed by its node's box.
    void QueueNear(const ABTChunk& chunk, const Frustum& camera);
    // Draws the queued chunks nearest band first, one multi-draw per run of
    // one buffer and material, and empties the queue.
    void DrawNearestFirst();
    // Draws the chunks still listed, by buffer and material, and empties
    // their lists.
    void DrawBlendedInOrder();
    // True when the depth test alone decides which opaque surface a pixel
    // shows, so that their draw order changes no pixel.
    static bool DepthDecidesOrder();
    // Blending and the alpha test as the caller set them, except for a
    // material whose texture is opaque: there they change no pixel and only
    // cost, so they are off while it draws.
    static void SetBlending(bool blend, bool alphaTest);
    void SetClientArrays(const ABTVertexBuffer& buffer) const;
    void ClearClientArrays() const;
    void DrawChunk(const ABTChunk& chunk) const;
    void DeleteGLObjects();
    void DeleteDisplayLists();
    void GroupIntoBuffers(unsigned int limit, bool print);
    // False, emptying the tree with one line naming the file, when a node
    // lies deeper than the builder ever puts one.
    bool CheckDepth(const std::string& fileName);
    // False, emptying the tree with one line naming the file, when the
    // chunks overlap or together name more vertices than the file holds.
    bool CheckChunkRanges(const std::vector<const ABTChunkRecord*>& chunks,
                          const std::string& fileName);
    // Empties the tree and deletes its GL objects.
    void Clear();

    int mRoot;
    std::vector<std::string> mMaterialNames;
    std::vector<ResourceHandle<TextureDDS>> mTextures;
    unsigned int mVertexCount;
    std::vector<ABTNode> mNodes;
    // [buffer][material]: the chunks to draw this frame; emptied after drawing.
    std::vector<std::vector<std::vector<const ABTChunk*>>> mVisible;
    std::vector<ABTVertex> mVertices;
    std::vector<ABTVertexBuffer> mVertexBuffers;
    int mDrawCounts[MaxDrawRanges];
    const void* mDrawStarts[MaxDrawRanges];
    unsigned int mDrawFill;
    // The nodes still to visit in CollectVisible; kept to spare an
    // allocation per frame.
    std::vector<std::int32_t> mWalk;
    // This frame's opaque chunks for DrawNearestFirst; kept like mWalk.
    std::vector<NearChunk> mNear;
    // [node][chunk]: one display list per chunk for RenderDisplayLists, made
    // on first use.
    std::vector<std::vector<unsigned int>> mDisplayLists;
};

#endif
