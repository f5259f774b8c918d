#ifndef TARNHAL_WORLD_ABTTREEBUILDER_H
#define TARNHAL_WORLD_ABTTREEBUILDER_H

#include "math/kaxisalignedbox.h"
#include "math/kplane.h"
#include "math/kvector2.h"
#include "platform/LocalTime.h"
#include "world/ABTFormat.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Mesh;
class MeshData;

// One triangle of the builder: three indices into its vertex list, the
// material, and the node it ends up in (set by SortFaces).
struct ABTFace
{
    std::uint32_t vertices[3] = {0, 0, 0};
    std::uint32_t material = 0;
    std::uint32_t node = 0;
};

// One node of the tree being built. Only leaves keep faces.
struct ABTBuilderNode
{
    int parent = -1;
    std::vector<int> children; // ascending
    KAxisAlignedBox box;       // null until the node's first leaf is known
    std::vector<ABTFace> faces;
};

// Builds an adaptive binary tree over the triangles of a level's static models
// and writes it as an ABT file. Each node is split on the longest axis of its
// box at a point between the box centre and the triangles' centroid (as the
// weights say); a triangle that reaches only a little across the plane (less
// than "overgrow" times the receiving side's extent) stays whole and its
// side's box grows, others are cut along the plane. Plain logic: no GL.
class ABTTreeBuilder
{
public:
    // The deepest tree built, whatever the caller asks for.
    static constexpr unsigned int MaxDepthCap = 32;
    // The most faces a build may hold, as a multiple of the inserted faces:
    // cutting stops there, so no setting makes the work or the file grow
    // without bound.
    static constexpr unsigned int MaxFaceGrowth = 4;

    ABTTreeBuilder();
    ABTTreeBuilder(ABTTreeBuilder&&);
    ABTTreeBuilder& operator=(ABTTreeBuilder&&);
    ~ABTTreeBuilder();

    // Reads a VXS model outside the resource manager and adds its triangles
    // with a new material `texture` (which may be empty: no texture). False,
    // adding nothing (not even the material), when the model cannot be read
    // or, with one line naming it, when a number of it is not finite. Each
    // model is read once per builder: a name seen before reuses what its
    // first read gave, a refusal included (with no second line).
    bool InsertObject(const std::string& model, const std::string& texture);
    // Adds the faces of a model's load-time record with a new material. An
    // index that names no entry of its list gives zeros; colours are white
    // when the faces have none. False, adding nothing, when a vertex would
    // carry a number that is not finite.
    bool InsertMesh(const MeshData& data, const std::string& texture);

    // x weighs the box centre, y the centroid in the split point.
    void SetWeights(float x, float y) { mWeights = KVector2(x, y); }
    void SetOvergrow(float overgrow) { mOvergrow = overgrow; }
    // The date line's clock; LocalTime::Now unless a test sets another.
    void SetClock(LocalTime (*clock)()) { mClock = clock; }

    // Builds the tree over every inserted face. A node with at most
    // `maxFaces` faces, or at depth `maxDepth` (at most MaxDepthCap), is a
    // leaf; so is a node whose split would leave one side empty, or push the
    // faces held past MaxFaceGrowth times the inserted ones (WasCapped
    // tells). Replaces any earlier build.
    void Build(unsigned int maxFaces, unsigned int maxDepth);
    // True when the last Build stopped cutting at the face cap.
    bool WasCapped() const { return mCapped; }
    // Faces in the leaves after the last Build.
    std::size_t CountLeafFaces() const;
    // Makes one node over `faces` (none when empty) and its subtrees.
    void BuildNode(std::vector<ABTFace>& faces, int parent, unsigned int depth);
    // The box around every corner of the faces; null for no faces.
    KAxisAlignedBox ComputeBounds(const std::vector<ABTFace>& faces) const;
    // Merges the box into the node's box and each ancestor's.
    void GrowAncestors(int node, const KAxisAlignedBox& box);
    // Cuts faces[index] along the plane and appends the pieces to the
    // negative and positive lists; the cut vertices join the vertex list.
    void SplitFace(const KPlane& plane, std::size_t index, const std::vector<ABTFace>& faces,
                   std::vector<ABTFace>& negative, std::vector<ABTFace>& positive);
    // The vertex where the edge a-b meets the plane, interpolated from the
    // signed distances of its ends; colours clamped to 0..1.
    ABTVertex SplitSegment(const ABTVertex& a, const ABTVertex& b, const KPlane& plane) const;
    // The leaves' faces, by node, then material.
    void SortFaces();

    // Writes the ABT file, relative to the working folder: into a new file
    // beside it, flushed and then renamed over the name, so a reader sees the
    // old file or the whole new one, and a symbolic link at the name is
    // replaced, never followed. An existing file is replaced only when it is
    // an ABT file. False, with one line, when a material name cannot be
    // written or the file cannot be replaced, created or written; the old
    // file then stays as it was.
    bool Export(const std::string& fileName);
    // The same into a folder the caller opened: `name` is a plain file name
    // in it (no "/"), and the new file and the rename stay inside that
    // folder, wherever links now point. `shownName` names the file in the
    // lines.
    bool ExportInto(int folder, const std::string& name, const std::string& shownName);
    // The file's text (the same as Export writes).
    std::string ExportText();

    // Debug aids: every node's box (GL), the leaves' triangles in immediate
    // mode (GL), and each node's box and face count on standard output.
    void DebugDrawBoxes() const;
    void DebugDrawLeaves() const;
    void DebugPrint() const;

    int GetRoot() const { return mRoot; }
    const std::vector<ABTVertex>& GetVertices() const { return mVertices; }
    const std::vector<ABTFace>& GetFaces() const { return mFaces; }
    const std::vector<std::string>& GetMaterials() const { return mMaterials; }
    const std::vector<ABTBuilderNode>& GetNodes() const { return mNodes; }
    const std::vector<const ABTFace*>& GetSortedFaces() const { return mSortedFaces; }
    KVector2 GetWeights() const { return mWeights; }
    float GetOvergrow() const { return mOvergrow; }

private:
    void MakeLeaf(int node, std::vector<ABTFace>& faces, const KAxisAlignedBox& bounds);
    void Write(ABTWriter& writer);
    bool CheckMaterials() const;

    int mRoot;
    std::vector<ABTVertex> mVertices;
    std::vector<ABTFace> mFaces;
    std::vector<std::string> mMaterials;
    std::vector<ABTBuilderNode> mNodes;
    std::vector<const ABTFace*> mSortedFaces;
    KVector2 mWeights;
    unsigned int mMaxFaces;
    unsigned int mMaxDepth;
    float mOvergrow;
    LocalTime (*mClock)();
    // Every model InsertObject has read, by name; null for a refused one.
    std::map<std::string, std::unique_ptr<Mesh>> mModels;
    // Faces the tree holds while it is built, and their cap.
    std::size_t mLiveFaces;
    std::size_t mFaceCap;
    bool mCapped;
};

#endif
