/*
 * Draws the tree's chunks with OpenGL. BuildVertexBuffers uploads each vertex group into four
 * buffer objects and sizes mVisible, a list of chunk pointers per buffer and material;
 * LoadTextures gives each material a texture slot. Each Render walks the frustum-visible nodes
 * into mVisible, then draws per buffer and material, batching index ranges in mDrawCounts and
 * mDrawStarts until FlushDrawList issues them. When depth decides visibility, work is deferred to
 * a nearest-first opaque pass and an in-order blended pass. Every path that fills mVisible empties
 * it again before returning.
 */
#include "world/ABTTree.h"

#include "core/EngineSettings.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "render/Frustum.h"
#include "render/LoadingScreen.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The byte offset `offset` inside the bound buffer object, as GL takes it.
const void* BufferOffset(std::size_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

} // namespace

void ABTTree::BuildVertexBuffers()
{
    ShowLoadingScreen("Building vertex buffers...", true);
    // Buffer objects are made only when all three entry points exist. mVisible and mDrawFill below
    // are set either way, so the client-array path still works without them.
    if (GLExt.GenBuffers != nullptr && GLExt.BindBuffer != nullptr && GLExt.BufferData != nullptr) {
        for (ABTVertexBuffer& buffer : mVertexBuffers) {
            const std::size_t n = buffer.vertices.size();
            // Four separate, tightly packed arrays, one per attribute, matching the stride of 0 in
            // SetClientArrays; colour keeps three components.
            std::vector<float> arrays[ABTVertexBuffer::ARRAY_COUNT];
            arrays[ABTVertexBuffer::POSITIONS].reserve(n * 3);
            arrays[ABTVertexBuffer::TEXCOORDS].reserve(n * 2);
            arrays[ABTVertexBuffer::NORMALS].reserve(n * 3);
            arrays[ABTVertexBuffer::COLOURS].reserve(n * 3);
            for (const ABTVertex& v : buffer.vertices) {
                std::vector<float>& p = arrays[ABTVertexBuffer::POSITIONS];
                p.insert(p.end(), {v.position.x, v.position.y, v.position.z});
                std::vector<float>& t = arrays[ABTVertexBuffer::TEXCOORDS];
                t.insert(t.end(), {v.texCoord.x, v.texCoord.y});
                std::vector<float>& m = arrays[ABTVertexBuffer::NORMALS];
                m.insert(m.end(), {v.normal.x, v.normal.y, v.normal.z});
                std::vector<float>& c = arrays[ABTVertexBuffer::COLOURS];
                c.insert(c.end(), {v.colour.x, v.colour.y, v.colour.z});
            }
            // Names from an earlier build are released first, so a second call does not leak them.
            if (buffer.objects[0] != 0 && GLExt.DeleteBuffers != nullptr)
                GLExt.DeleteBuffers(ABTVertexBuffer::ARRAY_COUNT, buffer.objects);
            GLExt.GenBuffers(ABTVertexBuffer::ARRAY_COUNT, buffer.objects);
            for (int a = 0; a < ABTVertexBuffer::ARRAY_COUNT; ++a) {
                GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, buffer.objects[a]);
                GLExt.BufferData(GL_ARRAY_BUFFER_ARB,
                                 static_cast<GLsizeiptrARB>(arrays[a].size() * sizeof(float)),
                                 arrays[a].data(), GL_STATIC_DRAW_ARB);
            }
            GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
        }
    }
    // One empty pointer list per buffer and material. Render and RenderClientArrays return early
    // while this is empty, so this call must come before them.
    mVisible.assign(mVertexBuffers.size(),
                    std::vector<std::vector<const ABTChunk*>>(mMaterialNames.size()));
    mDrawFill = 0;
}

void ABTTree::LoadTextures(ResourceManager* resourceManager)
{
    ShowLoadingScreen("Reading textures...", true);
    mTextures.clear();
    // One slot per material index, so mTextures[m] belongs to material m; slots for empty names
    // stay empty handles.
    mTextures.resize(mMaterialNames.size());
    if (resourceManager == nullptr)
        return;
    // A material without a texture keeps its slot and draws untextured.
    for (std::size_t i = 0; i < mMaterialNames.size(); ++i)
        if (!mMaterialNames[i].empty())
            resourceManager->Get<TextureDDS>(mTextures[i], mMaterialNames[i]);
}

void ABTTree::CollectVisible(int node, const Frustum& camera)
{
    // Depth first with a stack of its own, in the order of a recursive walk:
    // a tree from a file may be deeper than the call stack allows.
    mWalk.assign(1, node);
    while (!mWalk.empty()) {
        const ABTNode& n = mNodes[mWalk.back()];
        mWalk.pop_back();
        if (!camera.IsVisible(n.box))
            continue;
        for (const ABTChunk& chunk : n.chunks)
            AddVisibleChunk(chunk);
        // Children go on in reverse, so the first child is popped next. A culled node drops its
        // whole subtree.
        mWalk.insert(mWalk.end(), n.children.rbegin(), n.children.rend());
    }
}

void ABTTree::AddVisibleChunk(const ABTChunk& chunk)
{
    // A chunk whose buffer index lies beyond mVisible is dropped.
    if (static_cast<std::size_t>(chunk.buffer) < mVisible.size())
        mVisible[chunk.buffer][chunk.material].push_back(&chunk);
}

void ABTTree::SetClientArrays(const ABTVertexBuffer& buffer) const
{
    // Each attribute comes from its own buffer object at offset 0, read with stride 0 as
    // BuildVertexBuffers packed it.
    glEnableClientState(GL_VERTEX_ARRAY);
    GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, buffer.objects[ABTVertexBuffer::POSITIONS]);
    glVertexPointer(3, GL_FLOAT, 0, BufferOffset(0));
    glEnableClientState(GL_NORMAL_ARRAY);
    GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, buffer.objects[ABTVertexBuffer::NORMALS]);
    glNormalPointer(GL_FLOAT, 0, BufferOffset(0));
    if (GLExt.ClientActiveTexture != nullptr)
        GLExt.ClientActiveTexture(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, buffer.objects[ABTVertexBuffer::TEXCOORDS]);
    glTexCoordPointer(2, GL_FLOAT, 0, BufferOffset(0));
    // Texture-coordinate array state belongs to the selected client texture unit, so unit 0 gets
    // the coordinates. The colour array is not per unit; unit 1 stays selected afterwards, and
    // ClearClientArrays selects unit 0 again before disabling the coordinates.
    if (GLExt.ClientActiveTexture != nullptr)
        GLExt.ClientActiveTexture(GL_TEXTURE1_ARB);
    glEnableClientState(GL_COLOR_ARRAY);
    GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, buffer.objects[ABTVertexBuffer::COLOURS]);
    glColorPointer(3, GL_FLOAT, 0, BufferOffset(0));
}

void ABTTree::ClearClientArrays() const
{
    if (GLExt.ClientActiveTexture != nullptr)
        GLExt.ClientActiveTexture(GL_TEXTURE0_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Unbinding makes later pointer calls take client addresses again, as SetInterleavedArrays
    // needs.
    if (GLExt.BindBuffer != nullptr)
        GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
}

void ABTTree::FlushDrawList()
{
    if (mDrawFill == 0)
        return;
    // drawCalls counts batches, even where the loop below issues several GL calls for one batch.
    ++drawCalls;
    const GLsizei fill = static_cast<GLsizei>(mDrawFill);
    if (GLExt.MultiDrawElements != nullptr) {
        // Indices are 16-bit and read from client memory; each start is an address into a buffer's
        // index vector.
        GLExt.MultiDrawElements(GL_TRIANGLES, mDrawCounts, GL_UNSIGNED_SHORT, mDrawStarts, fill);
    } else {
        // Without GL_EXT_multi_draw_arrays the same ranges, one at a time.
        for (GLsizei i = 0; i < fill; ++i)
            glDrawElements(GL_TRIANGLES, mDrawCounts[i], GL_UNSIGNED_SHORT, mDrawStarts[i]);
    }
    mDrawFill = 0;
}

void ABTTree::AddRange(const ABTChunk& chunk)
{
    mDrawCounts[mDrawFill] = chunk.vertexCount;
    // vertexCount serves as the index count, starting base entries into the buffer's 0, 1, 2, ...
    // index list.
    mDrawStarts[mDrawFill] = mVertexBuffers[chunk.buffer].indices.data() + chunk.base;
    ++mDrawFill;
    // A full list is drawn and refilled: no visible chunk is skipped.
    if (mDrawFill == MaxDrawRanges)
        FlushDrawList();
}

void ABTTree::BindMaterial(std::size_t material)
{
    // An index past the texture slots binds texture 0, so the chunk draws untextured.
    if (material < mTextures.size())
        mTextures[material].Get()->Bind();
    else
        glBindTexture(GL_TEXTURE_2D, 0);
    // Set after the bind, because texture parameters belong to the bound texture object.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (MaxAnisotropy > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, r_anisotropic_filtering);
}

bool ABTTree::DepthDecidesOrder()
{
    // True only when the depth test, depth writes and a LESS or LEQUAL test are all on. Opaque
    // chunks then give the same picture in any order, so they may be drawn front to back.
    GLboolean writes = GL_FALSE;
    GLint test = GL_ALWAYS;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    glGetIntegerv(GL_DEPTH_FUNC, &test);
    return glIsEnabled(GL_DEPTH_TEST) == GL_TRUE && writes == GL_TRUE &&
           (test == GL_LESS || test == GL_LEQUAL);
}

namespace {

// Chunks within this distance of the eye share the first band; each band
// beyond spans half an octave of distance. Coarse enough to keep a band's
// chunks of one material in one multi-draw, fine enough that near walls draw
// before what they hide.
const float NearestBand = 100.0f;
const float BandsPerOctave = 2.0f;

// Distance from the eye to the nearest point of the box; 0 inside it.
float DistanceTo(const KAxisAlignedBox& box, const KVector3& eye)
{
    const KVector3& low = box.GetMinimum();
    const KVector3& high = box.GetMaximum();
    // Per axis, the larger of the gap below low and the gap above high, or 0 when the eye lies
    // between them.
    const float dx = std::max(std::max(low.x - eye.x, 0.0f), eye.x - high.x);
    const float dy = std::max(std::max(low.y - eye.y, 0.0f), eye.y - high.y);
    const float dz = std::max(std::max(low.z - eye.z, 0.0f), eye.z - high.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

void ABTTree::QueueNear(const ABTChunk& chunk, const Frustum& camera)
{
    // The node's box stands for all of its chunks, so chunks of one node share a distance.
    const float distance = DistanceTo(mNodes[chunk.node].box, camera.eye);
    // Example: 50 is band 0; 100 gives 1 + int(2 * log2(1)) = 1; 150 gives 1 + int(2 * 0.585) = 2;
    // 400 gives 1 + int(2 * 2) = 5.
    const int band = distance < NearestBand
                         ? 0
                         : 1 + static_cast<int>(BandsPerOctave * std::log2(distance / NearestBand));
    mNear.push_back(NearChunk{&chunk, band, distance});
}

void ABTTree::DrawNearestFirst()
{
    // Band comes first, so near draws before far. Inside a band, buffer and material place chunks
    // that can share a batch next to each other; distance and then first break the remaining ties.
    std::sort(mNear.begin(), mNear.end(), [](const NearChunk& a, const NearChunk& b) {
        if (a.band != b.band)
            return a.band < b.band;
        if (a.chunk->buffer != b.chunk->buffer)
            return a.chunk->buffer < b.chunk->buffer;
        if (a.chunk->material != b.chunk->material)
            return a.chunk->material < b.chunk->material;
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.chunk->first < b.chunk->first;
    });
    // -1 matches no chunk, so the first chunk sets its arrays and binds its material.
    int buffer = -1, material = -1;
    for (const NearChunk& near : mNear) {
        const ABTChunk& chunk = *near.chunk;
        // Pending ranges are drawn before the arrays or the texture change, since they belong to
        // the previous buffer and material.
        if (chunk.buffer != buffer || chunk.material != material)
            FlushDrawList();
        if (chunk.buffer != buffer) {
            buffer = chunk.buffer;
            SetClientArrays(mVertexBuffers[buffer]);
        }
        if (chunk.material != material) {
            material = chunk.material;
            BindMaterial(static_cast<std::size_t>(material));
        }
        AddRange(chunk);
    }
    FlushDrawList();
    mNear.clear();
}

void ABTTree::Render(const Frustum* camera, int /*mode*/)
{
    // Without a camera, nodes, a BuildVertexBuffers call, buffer-object support or a valid root,
    // nothing is drawn and no GL state changes.
    if (camera == nullptr || mNodes.empty() || mVisible.empty() || GLExt.BindBuffer == nullptr ||
        static_cast<std::size_t>(mRoot) >= mNodes.size())
        return;
    CollectVisible(mRoot, *camera);

    glEnable(GL_TEXTURE_2D);
    const bool blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    const bool alphaTest = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
    const bool nearestFirst = DepthDecidesOrder();
    textureBinds = 0;
    materialsPerBuffer = 0;
    drawCalls = 0;
    buffers = 0;
    // Starts high so that the first visible chunk's count replaces it.
    smallestChunk = 5000000;
    largestChunk = 0;

    // Every buffer's arrays are set and every material bound and filtered,
    // in order; what cannot wait for the nearest-first pass draws here.
    std::size_t lastMaterial = 0;
    bool laterDraws = false;
    for (std::size_t b = 0; b < mVisible.size(); ++b) {
        SetClientArrays(mVertexBuffers[b]);
        ++buffers;
        unsigned int visited = 0;
        for (std::size_t m = 0; m < mVisible[b].size(); ++m) {
            BindMaterial(m);
            lastMaterial = m;
            ++textureBinds;
            ++visited;
            std::vector<const ABTChunk*>& chunks = mVisible[b][m];
            if (chunks.empty())
                continue;
            for (const ABTChunk* chunk : chunks) {
                const unsigned int count = static_cast<unsigned int>(chunk->vertexCount);
                smallestChunk = std::min(smallestChunk, count);
                largestChunk = std::max(largestChunk, count);
            }
            // Blending and the alpha test change no pixel of an opaque texture.
            const bool opaque = m < mTextures.size() && mTextures[m].Get()->IsOpaque();
            // Queued for the nearest-first pass: opaque textures, or any texture when neither
            // blending nor the alpha test is on.
            if (nearestFirst && (opaque || (!blend && !alphaTest))) {
                for (const ABTChunk* chunk : chunks)
                    QueueNear(*chunk, *camera);
                laterDraws = true;
            } else if (!nearestFirst) {
                // Depth does not decide the order, so these draw now, with blending and the alpha
                // test only for textures that are not opaque.
                SetBlending(blend && !opaque, alphaTest && !opaque);
                for (const ABTChunk* chunk : chunks)
                    AddRange(*chunk);
                FlushDrawList();
            } else {
                // Blended chunks draw over the opaque ones, in this order.
                laterDraws = true;
                // The list is kept for DrawBlendedInOrder because this skips the clear below.
                continue;
            }
            // The queued entries point into mNodes, not into this list, so clearing the list
            // leaves them untouched.
            chunks.clear();
        }
        materialsPerBuffer = std::max(materialsPerBuffer, visited);
    }
    if (laterDraws) {
        // The deferred opaque chunks draw with blending and the alpha test off; the kept lists
        // then draw under the caller's states.
        SetBlending(false, false);
        DrawNearestFirst();
        SetBlending(blend, alphaTest);
        DrawBlendedInOrder();
        // Leaves bound the material that the main loop bound last, as happens when no pass is
        // deferred.
        BindMaterial(lastMaterial);
    }
    SetBlending(blend, alphaTest);
    ClearClientArrays();
}

void ABTTree::DrawBlendedInOrder()
{
    // Only the lists Render kept are non-empty here; each draws with its own arrays and texture
    // and is then cleared for the next frame.
    for (std::size_t b = 0; b < mVisible.size(); ++b)
        for (std::size_t m = 0; m < mVisible[b].size(); ++m) {
            std::vector<const ABTChunk*>& chunks = mVisible[b][m];
            if (chunks.empty())
                continue;
            SetClientArrays(mVertexBuffers[b]);
            BindMaterial(m);
            for (const ABTChunk* chunk : chunks)
                AddRange(*chunk);
            FlushDrawList();
            chunks.clear();
        }
}

void ABTTree::SetBlending(bool blend, bool alphaTest)
{
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    if (alphaTest)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
}

void ABTTree::DrawChunk(const ABTChunk& chunk) const
{
    const ABTVertexBuffer& buffer = mVertexBuffers[chunk.buffer];
    // One call per chunk, with indices from client memory and vertices from whatever arrays are
    // currently set.
    glDrawElements(GL_TRIANGLES, chunk.vertexCount, GL_UNSIGNED_SHORT,
                   buffer.indices.data() + chunk.base);
}

namespace {

// Client-side arrays over one buffer's interleaved vertices.
void SetInterleavedArrays(const ABTVertexBuffer& buffer)
{
    // These pointers go into buffer.vertices itself, so no array buffer may be bound, and the
    // vector must not grow while they are in use.
    const GLsizei stride = sizeof(ABTVertex);
    const ABTVertex* v = buffer.vertices.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &v->position);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, &v->normal);
    if (GLExt.ClientActiveTexture != nullptr)
        GLExt.ClientActiveTexture(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, &v->texCoord);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, stride, &v->colour);
}

} // namespace

void ABTTree::RenderClientArrays(const Frustum* camera)
{
    if (camera == nullptr || mNodes.empty() || mVisible.empty() ||
        static_cast<std::size_t>(mRoot) >= mNodes.size())
        return;
    CollectVisible(mRoot, *camera);
    // Unbound so that the interleaved pointers are read as client addresses.
    if (GLExt.BindBuffer != nullptr)
        GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    glEnable(GL_TEXTURE_2D);
    for (std::size_t b = 0; b < mVisible.size(); ++b) {
        SetInterleavedArrays(mVertexBuffers[b]);
        // Only binds; filtering and blending stay as they are.
        for (std::size_t m = 0; m < mVisible[b].size(); ++m) {
            if (m < mTextures.size())
                mTextures[m].Get()->Bind();
            for (const ABTChunk* chunk : mVisible[b][m])
                DrawChunk(*chunk);
            // Cleared so that CollectVisible starts from empty lists next frame.
            mVisible[b][m].clear();
        }
    }
    ClearClientArrays();
}

void ABTTree::RenderDisplayLists(const Frustum* camera)
{
    if (camera == nullptr || mNodes.empty() || static_cast<std::size_t>(mRoot) >= mNodes.size())
        return;
    // Compiled on the first call and again after DeleteDisplayLists: one list per chunk, with
    // mDisplayLists[n][c] for mNodes[n].chunks[c].
    if (mDisplayLists.empty()) {
        if (GLExt.BindBuffer != nullptr)
            GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
        mDisplayLists.resize(mNodes.size());
        for (std::size_t n = 0; n < mNodes.size(); ++n)
            for (const ABTChunk& chunk : mNodes[n].chunks) {
                const GLuint list = glGenLists(1);
                SetInterleavedArrays(mVertexBuffers[chunk.buffer]);
                // Client-array data is read when the list is compiled, so the list keeps its
                // vertices and indices and needs no arrays set when called.
                glNewList(list, GL_COMPILE);
                DrawChunk(chunk);
                glEndList();
                mDisplayLists[n].push_back(list);
            }
        ClearClientArrays();
    }
    // Walk the visible nodes the same way Render does.
    std::vector<int> stack(1, mRoot);
    glEnable(GL_TEXTURE_2D);
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (!camera->IsVisible(mNodes[n].box))
            continue;
        for (std::size_t c = 0; c < mNodes[n].chunks.size(); ++c) {
            const std::size_t material = static_cast<std::size_t>(mNodes[n].chunks[c].material);
            // Textures are bound outside the lists, once per chunk, before each call.
            if (material < mTextures.size())
                mTextures[material].Get()->Bind();
            glCallList(mDisplayLists[n][c]);
        }
        for (auto it = mNodes[n].children.rbegin(); it != mNodes[n].children.rend(); ++it)
            stack.push_back(*it);
    }
}

void ABTTree::RenderAll()
{
    if (GLExt.BindBuffer != nullptr)
        GLExt.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    glEnable(GL_TEXTURE_2D);
    for (const ABTNode& node : mNodes)
        for (const ABTChunk& chunk : node.chunks) {
            if (static_cast<std::size_t>(chunk.material) < mTextures.size())
                mTextures[chunk.material].Get()->Bind();
            SetInterleavedArrays(mVertexBuffers[chunk.buffer]);
            DrawChunk(chunk);
        }
    ClearClientArrays();
}

void ABTTree::DeleteGLObjects()
{
    // Without a context nothing is deleted, and the names and the display-list store stay as they
    // are.
    if (!HasGLContext())
        return;
    if (GLExt.DeleteBuffers != nullptr)
        for (ABTVertexBuffer& buffer : mVertexBuffers)
            if (buffer.objects[0] != 0) {
                GLExt.DeleteBuffers(ABTVertexBuffer::ARRAY_COUNT, buffer.objects);
                // Zeroed so that a later BuildVertexBuffers or DeleteGLObjects does not delete
                // these names again.
                std::fill(buffer.objects, buffer.objects + ABTVertexBuffer::ARRAY_COUNT, 0u);
            }
    DeleteDisplayLists();
}

void ABTTree::DeleteDisplayLists()
{
    if (HasGLContext())
        for (const std::vector<unsigned int>& lists : mDisplayLists)
            for (unsigned int list : lists)
                glDeleteLists(list, 1);
    // Cleared even without a context, so the next RenderDisplayLists compiles fresh lists.
    mDisplayLists.clear();
}
