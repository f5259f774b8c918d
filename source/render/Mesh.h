#ifndef TARNHAL_RENDER_MESH_H
#define TARNHAL_RENDER_MESH_H

#include "math/kvector2.h"
#include "math/kvector3.h"
#include "resources/ResourceKindOf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CfoNode;
class MeshData;

// A static triangle mesh from a VXS file (or a Wavefront OBJ file, which no
// registered extension reaches), flattened for drawing: every triangle corner
// is a vertex of its own and the index list is 0, 1, 2, ... The default
// object and a mesh whose file had no faces draw nothing.
class Mesh : public ResourceKindOf<Mesh, Resource>
{
public:
    Mesh();
    ~Mesh() override;

    // Reads the file by its extension, "vxs" or "obj" in any case, and builds
    // the arrays. Any other extension loads nothing and succeeds: an empty
    // mesh. False when the reader fails.
    bool Load(std::string fileName) override;

    // Each first forgets everything read before (record, arrays, colour
    // flag), then reads its file into a new load-time record and leaves it
    // there. False, with the reader's line, on failure.
    bool LoadVXS(std::string fileName);
    bool LoadOBJ(std::string fileName);
    // LoadVXS on a document already parsed (`fileName` names it in messages).
    bool ReadVXS(const CfoNode& document, const std::string& fileName);

    // Flattens the record into the drawing arrays and deletes it. Nothing
    // happens without a record; a record without faces stays.
    void BuildArrays();

    // Draws with the caller's texture, program and matrices; needs GL.
    void Render() const;

    // Debug views of the load-time record, so they draw nothing once the
    // arrays are built. DebugDraw: white triangles in immediate mode, with a
    // normal for each corner whose normal index is not negative.
    // DebugDrawNormals: a blue line from each corner along its normal. Both
    // leave the colour set; need GL.
    void DebugDraw() const;
    void DebugDrawNormals() const;

    // The load-time record, or null once built. Owned by the mesh.
    MeshData* GetData() const { return mData.get(); }

    unsigned int GetIndexCount() const { return mIndexCount; }
    bool HasColours() const { return mHasColours; }
    // More than 65,536 corners are drawn with 32-bit indices.
    bool HasWideIndices() const { return !mWideIndices.empty(); }
    const std::vector<std::uint16_t>& GetIndices() const { return mIndices; }
    const std::vector<std::uint32_t>& GetWideIndices() const { return mWideIndices; }
    const std::vector<KVector3>& GetPositions() const { return mPositions; }
    const std::vector<KVector2>& GetTexCoords() const { return mTexCoords; }
    const std::vector<KVector3>& GetNormals() const { return mNormals; }
    const std::vector<KVector3>& GetColours() const { return mColours; }

private:
    void Clear();

    std::unique_ptr<MeshData> mData;
    unsigned int mIndexCount;
    std::vector<std::uint16_t> mIndices;
    std::vector<std::uint32_t> mWideIndices;
    std::vector<KVector3> mPositions;
    std::vector<KVector2> mTexCoords;
    std::vector<KVector3> mNormals;
    std::vector<KVector3> mColours;
    bool mHasColours;
};

#endif
