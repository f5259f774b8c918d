/*
 * Turns a parsed VXM node tree into SkinnedModelData. The shared position, texture-coordinate,
 * normal and weight lists and the faces are read first. The bones are then read, checked and
 * linked, and only after that are the faces checked against every list and expanded. Read fills
 * the bones and rootBone members in place, so a refusal part-way leaves them partly filled. Each
 * refusal goes through Refuse, which prints one line naming the file and returns false for the
 * caller to return directly.
 */
#include "render/SkinnedModelData.h"

#include "core/CfoNode.h"
#include "math/kmatrix3.h"
#include "math/kmatrix4.h"

#include <cstdio>
#include <iostream>

namespace {

// The text of a list entry: the name of its first child, empty without one.
std::string EntryText(const CfoNode* entry)
{
    // A missing first child gives empty text, which the callers treat as an entry to skip or to
    // leave at its defaults.
    const CfoNode* item = entry->FirstChild();
    return item ? item->GetName() : std::string();
}

// Parses the text of each entry with the given function. Entries without text are dropped, so
// later entries move down one index. A null block leaves the list empty.
template <class T, class Parse>
void ReadList(const CfoNode* block, std::vector<T>& out, Parse parse)
{
    if (block == nullptr)
        return;
    out.reserve(block->GetChildCount());
    for (const CfoNode* entry = block->FirstChild(); entry; entry = entry->NextSibling()) {
        const std::string text = EntryText(entry);
        if (!text.empty())
            out.push_back(parse(text));
    }
}

// Entries count by place, with or without text; a fourth and later are ignored.
Face ReadFace(const CfoNode* node)
{
    Face face;
    // Entry n fills row n, so an empty second entry leaves the texture indices at 0 while the
    // third entry still fills the normals.
    int* rows[3] = {face.positions, face.texCoords, face.normals};
    int row = 0;
    for (const CfoNode* entry = node->FirstChild(); entry && row < 3;
         entry = entry->NextSibling(), ++row) {
        const std::string text = EntryText(entry);
        if (!text.empty())
            std::sscanf(text.c_str(), "%i,%i,%i", &rows[row][0], &rows[row][1], &rows[row][2]);
    }
    return face;
}

// The first entry with text holds the bone indices, the second the weights.
WeightRecord ReadWeight(const CfoNode* node)
{
    WeightRecord record;
    // Counts only entries with text, unlike ReadFace, so an empty first entry does not use up the
    // bone-index slot.
    int list = 0;
    for (const CfoNode* entry = node->FirstChild(); entry && list < 2;
         entry = entry->NextSibling()) {
        const std::string text = EntryText(entry);
        if (text.empty())
            continue;
        if (list++ == 0)
            std::sscanf(text.c_str(), "%i,%i,%i,%i", &record.bones[0], &record.bones[1],
                        &record.bones[2], &record.bones[3]);
        else
            std::sscanf(text.c_str(), "%f,%f,%f,%f", &record.weights[0], &record.weights[1],
                        &record.weights[2], &record.weights[3]);
    }
    return record;
}

bool Refuse(const std::string& rule, const std::string& fileName)
{
    std::cout << "VXM loader: " << rule << " in '" << fileName << "'" << std::endl;
    return false;
}

bool InRange(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Reads every bone with its bind transform; false (after the message) for a
// bone without "transf".
bool ReadBones(const CfoNode* block, std::vector<Bone>& bones, const std::string& fileName)
{
    if (block == nullptr)
        return true;
    for (const CfoNode* node = block->FirstChild(); node; node = node->NextSibling()) {
        Bone bone;
        node->ReadString("name", &bone.name);
        node->ReadInt("parent_id", &bone.parent_id);
        KMatrix4 transform = KMatrix4::IDENTITY;
        if (!node->ReadMatrix4("transf", &transform))
            return Refuse("bone '" + bone.name + "' has no transf", fileName);
        KMatrix3 rotation;
        transform.Extract3x3Matrix(rotation);
        bone.bind.rotation.FromRotationMatrix(rotation);
        bone.bind.translation = transform.GetTrans();
        bones.push_back(bone);
        // The check comes after the push, so the 31st bone is the first one refused.
        if (bones.size() > static_cast<std::size_t>(SkinnedModelData::MaxBones))
            return Refuse("more than 30 bones", fileName);
    }
    return true;
}

// Parents in range, at least one root, and every bone reaching a root.
bool CheckHierarchy(const std::vector<Bone>& bones, const std::string& fileName)
{
    bool rootSeen = false;
    for (const Bone& bone : bones) {
        // A negative parent marks a root; any non-negative parent must name a bone in the list.
        if (bone.parent_id >= 0 && !InRange(bone.parent_id, bones.size()))
            return Refuse("parent id out of range", fileName);
        rootSeen = rootSeen || bone.parent_id < 0;
    }
    if (!bones.empty() && !rootSeen)
        return Refuse("no root bone", fileName);
    for (const Bone& bone : bones) {
        int at = bone.parent_id;
        std::size_t steps = 0;
        // A chain without a cycle reaches a root within bones.size() steps, and the walk is
        // allowed one step more. So an index still non-negative afterwards can only come from a
        // cycle: bones 0 and 1 naming each other never reach a negative index.
        while (at >= 0 && steps++ <= bones.size())
            at = bones[at].parent_id;
        if (at >= 0)
            return Refuse("parent cycle", fileName);
    }
    return true;
}

// Bind-local transforms and children lists, once every bind transform is
// known, so a parent listed after its child is handled alike. The last root
// in file order is the model's root.
void LinkBones(std::vector<Bone>& bones, int& rootBone)
{
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        if (bone.parent_id < 0) {
            // A root's bind-local transform is its bind transform. The loop visits every bone, so
            // a later root overwrites rootBone.
            bone.bindLocal = bone.bind;
            rootBone = static_cast<int>(i);
            continue;
        }
        Bone& parent = bones[bone.parent_id];
        bone.bindLocal.rotation = parent.bind.rotation.Inverse() * bone.bind.rotation;
        bone.bindLocal.translation = bone.bind.translation - parent.bind.translation;
        parent.children.push_back(static_cast<std::uint16_t>(i));
    }
}

} // namespace

bool SkinnedModelData::Read(const CfoNode& document, const std::string& fileName)
{
    std::vector<KVector3> filePositions;
    std::vector<KVector3> fileNormals;
    std::vector<KVector2> fileTexCoords;
    std::vector<Face> faces;
    std::vector<WeightRecord> fileWeights;

    ReadList(document.FindChild("verts"), filePositions, ParseVector3);
    const CfoNode* texBlock = document.FindChild("texcoords");
    const CfoNode* normalBlock = document.FindChild("normals");
    ReadList(texBlock, fileTexCoords, ParseVector2);
    ReadList(normalBlock, fileNormals, ParseVector3);
    if (const CfoNode* block = document.FindChild("faces"))
        for (const CfoNode* node = block->FirstChild(); node; node = node->NextSibling())
            faces.push_back(ReadFace(node));
    if (const CfoNode* block = document.FindChild("weights"))
        for (const CfoNode* node = block->FirstChild(); node; node = node->NextSibling())
            fileWeights.push_back(ReadWeight(node));

    // Only the presence of the two blocks is required. An empty block passes here, then fails the
    // face index check for any face.
    if (texBlock == nullptr || normalBlock == nullptr) {
        std::cout << "VXM loader: texcoords and normals required" << std::endl;
        return false;
    }
    if (!ReadBones(document.FindChild("bones"), bones, fileName) ||
        !CheckHierarchy(bones, fileName))
        return false;
    // Must follow CheckHierarchy, since linking indexes bones by parent_id without checking it.
    LinkBones(bones, rootBone);

    // There are three corners per face, so 21,845 faces give 65,535 corners and pass, while 21,846
    // faces are refused.
    if (faces.size() > MaxCorners / 3)
        return Refuse("more than 65536 corners", fileName);
    for (const WeightRecord& record : fileWeights)
        for (int j = 0; j < 4 && record.bones[j] >= 0; ++j)
            if (!InRange(record.bones[j], bones.size()))
                return Refuse("weight bone index out of range", fileName);
    for (const Face& face : faces)
        for (int k = 0; k < 3; ++k) {
            if (!InRange(face.positions[k], filePositions.size()) ||
                !InRange(face.texCoords[k], fileTexCoords.size()) ||
                !InRange(face.normals[k], fileNormals.size()))
                return Refuse("face index out of range", fileName);
            // Weights are kept per file position, so every position a face uses needs a record at
            // the same index.
            if (!InRange(face.positions[k], fileWeights.size()))
                return Refuse("no weights for position " + std::to_string(face.positions[k]),
                              fileName);
        }

    const std::size_t corners = faces.size() * 3;
    positions.reserve(corners);
    normals.reserve(corners);
    texCoords.reserve(corners);
    weights.reserve(corners);
    indices.reserve(corners);
    for (const Face& face : faces)
        for (int k = 0; k < 3; ++k) {
            // Each corner gets a vertex of its own, so the index list runs 0, 1, 2, ..., and the
            // corner limit above keeps it within 16 bits.
            indices.push_back(static_cast<std::uint16_t>(positions.size()));
            positions.push_back(filePositions[face.positions[k]]);
            normals.push_back(fileNormals[face.normals[k]]);
            texCoords.push_back(fileTexCoords[face.texCoords[k]]);
            weights.push_back(fileWeights[face.positions[k]]);
        }
    return true;
}
