#ifndef TARNHAL_RENDER_SKINNEDMODELDATA_H
#define TARNHAL_RENDER_SKINNEDMODELDATA_H

#include "math/kvector2.h"
#include "math/kvector3.h"
#include "render/Bone.h"

#include <cstdint>
#include <string>
#include <vector>

class CfoNode;

// One triangle of a VXM file: for each corner the index of its position,
// texture coordinate and normal. Missing indices are 0.
struct Face
{
    int positions[3] = {0, 0, 0};
    int texCoords[3] = {0, 0, 0};
    int normals[3] = {0, 0, 0};
};

// The bones of one vertex, -1 for none, and their weights.
struct WeightRecord
{
    int bones[4] = {-1, -1, -1, -1};
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// What the VXM reader made of a file, before a model takes it: the bones with
// their bind transforms and the mesh un-welded, one vertex per triangle
// corner, with the index list 0, 1, 2, ...
class SkinnedModelData
{
public:
    // A model has at most this many bones; the pose arrays have one entry each.
    static const int MaxBones = 30;
    // 16-bit indices reach no further.
    static const std::size_t MaxCorners = 65536;

    int rootBone = 0;
    std::vector<Bone> bones;
    std::vector<KVector3> positions;
    std::vector<KVector3> normals;
    std::vector<KVector2> texCoords;
    std::vector<WeightRecord> weights;
    std::vector<std::uint16_t> indices;

    // Reads a parsed VXM document. False, with one line on standard output,
    // when "texcoords" or "normals" is missing ("VXM loader: texcoords and
    // normals required") or when the file is invalid: an index naming nothing,
    // a position without weights, a bone without "transf", more than 30
    // bones, no root, a parent cycle or more than 65,536 corners (each named
    // with the file). What was read stays partial on failure; callers drop it.
    bool Read(const CfoNode& document, const std::string& fileName);
};

#endif
