#include "world/ABTTreeBuilder.h"

#include "math/kmath.h"
#include "render/Mesh.h"
#include "render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

ABTTreeBuilder::ABTTreeBuilder()
    : mRoot(-1), mWeights(0.7f, 0.3f), mMaxFaces(100), mMaxDepth(4), mOvergrow(0.1f),
      mClock(&LocalTime::Now), mLiveFaces(0), mFaceCap(0), mCapped(false)
{}

namespace {

bool IsFinite(const KVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// True when every number a face's corners carry into the tree is finite:
// one NaN would poison the boxes of every node above it.
bool HasFiniteCorners(const MeshData& data)
{
    for (const MeshFace& face : data.faces)
        for (int k = 0; k < 3; ++k) {
            if (!IsFinite(data.Position(face.positions[k])) ||
                !IsFinite(data.Normal(face.normals[k])))
                return false;
            const KVector3 uv = data.TexCoord(face.texCoords[k]);
            if (!std::isfinite(uv.x) || !std::isfinite(uv.y))
                return false;
            if (data.facesHaveColours && !IsFinite(data.Colour(face.colours[k])))
                return false;
        }
    return true;
}

} // namespace

ABTTreeBuilder::ABTTreeBuilder(ABTTreeBuilder&&) = default;
ABTTreeBuilder& ABTTreeBuilder::operator=(ABTTreeBuilder&&) = default;
ABTTreeBuilder::~ABTTreeBuilder() = default;

bool ABTTreeBuilder::InsertObject(const std::string& model, const std::string& texture)
{
    // A level may list one model many times: each file is read and checked
    // once per builder, and a refusal is remembered as well.
    auto found = mModels.find(model);
    if (found == mModels.end()) {
        std::unique_ptr<Mesh> mesh(new Mesh());
        if (!mesh->LoadVXS(model) || mesh->GetData() == nullptr)
            mesh.reset();
        else if (!HasFiniteCorners(*mesh->GetData())) {
            std::cout << "ABTTreeBuilder: model '" << model
                      << "' left out: one of its numbers is not finite" << std::endl;
            mesh.reset();
        }
        found = mModels.emplace(model, std::move(mesh)).first;
    }
    return found->second != nullptr && InsertMesh(*found->second->GetData(), texture);
}

bool ABTTreeBuilder::InsertMesh(const MeshData& data, const std::string& texture)
{
    if (!HasFiniteCorners(data))
        return false;
    const std::uint32_t material = static_cast<std::uint32_t>(mMaterials.size());
    mMaterials.push_back(texture);
    // No exact reserve: growing by the model each time would copy every
    // earlier vertex once per model, the square of a level of many objects.
    for (const MeshFace& source : data.faces) {
        ABTFace face;
        face.material = material;
        for (int k = 0; k < 3; ++k) {
            ABTVertex v;
            v.position = data.Position(source.positions[k]);
            const KVector3 uv = data.TexCoord(source.texCoords[k]);
            v.texCoord = KVector2(uv.x, uv.y);
            v.normal = data.Normal(source.normals[k]);
            v.colour = data.facesHaveColours ? data.Colour(source.colours[k]) : KVector3(1, 1, 1);
            face.vertices[k] = static_cast<std::uint32_t>(mVertices.size());
            mVertices.push_back(v);
        }
        mFaces.push_back(face);
    }
    return true;
}

void ABTTreeBuilder::Build(unsigned int maxFaces, unsigned int maxDepth)
{
    mMaxFaces = maxFaces;
    mMaxDepth = std::min(maxDepth, MaxDepthCap);
    mNodes.clear();
    mSortedFaces.clear();
    mRoot = -1;
    mLiveFaces = mFaces.size();
    mFaceCap = mFaces.size() * MaxFaceGrowth;
    mCapped = false;
    std::vector<ABTFace> faces = mFaces;
    BuildNode(faces, -1, 0);
    // Children in ascending order: a parent always precedes its children.
    for (std::size_t i = 0; i < mNodes.size(); ++i)
        if (mNodes[i].parent >= 0)
            mNodes[mNodes[i].parent].children.push_back(static_cast<int>(i));
}

std::size_t ABTTreeBuilder::CountLeafFaces() const
{
    std::size_t count = 0;
    for (const ABTBuilderNode& node : mNodes)
        count += node.faces.size();
    return count;
}

KAxisAlignedBox ABTTreeBuilder::ComputeBounds(const std::vector<ABTFace>& faces) const
{
    KAxisAlignedBox box;
    if (faces.empty())
        return box;
    KVector3 low = mVertices[faces[0].vertices[0]].position;
    KVector3 high = low;
    for (const ABTFace& face : faces)
        for (std::uint32_t index : face.vertices) {
            const KVector3& p = mVertices[index].position;
            low.x = std::min(low.x, p.x);
            low.y = std::min(low.y, p.y);
            low.z = std::min(low.z, p.z);
            high.x = std::max(high.x, p.x);
            high.y = std::max(high.y, p.y);
            high.z = std::max(high.z, p.z);
        }
    box.SetExtents(low, high);
    return box;
}

void ABTTreeBuilder::GrowAncestors(int node, const KAxisAlignedBox& box)
{
    for (int n = node; n >= 0; n = mNodes[n].parent)
        mNodes[n].box.Merge(box);
}

void ABTTreeBuilder::BuildNode(std::vector<ABTFace>& faces, int parent, unsigned int depth)
{
    if (faces.empty())
        return;
    // An index, never a reference: the recursion below appends to mNodes.
    const int n = static_cast<int>(mNodes.size());
    mNodes.emplace_back();
    mNodes[n].parent = parent;
    if (parent < 0)
        mRoot = n;

    const KAxisAlignedBox bounds = ComputeBounds(faces);
    if (faces.size() <= mMaxFaces || depth >= mMaxDepth) {
        MakeLeaf(n, faces, bounds);
        return;
    }

    double sum[3] = {0.0, 0.0, 0.0};
    for (const ABTFace& face : faces)
        for (std::uint32_t index : face.vertices) {
            const KVector3& p = mVertices[index].position;
            sum[0] += p.x;
            sum[1] += p.y;
            sum[2] += p.z;
        }
    const double corners = 3.0 * static_cast<double>(faces.size());
    const KVector3 centroid(static_cast<float>(sum[0] / corners),
                            static_cast<float>(sum[1] / corners),
                            static_cast<float>(sum[2] / corners));
    const KVector3 point = bounds.GetCenter() * mWeights.x + centroid * mWeights.y;

    // The longest axis; of equal ones the later (z before y before x).
    const KVector3 size = bounds.GetSize();
    KVector3 axis(1, 0, 0);
    if (size.y >= size.x && size.y >= size.z)
        axis = KVector3(0, 1, 0);
    if (size.z >= size.x && size.z >= size.y)
        axis = KVector3(0, 0, 1);
    const KPlane plane(axis, point);
    const float extentNegative = std::fabs((bounds.GetMinimum() - point).DotProduct(axis));
    const float extentPositive = std::fabs((bounds.GetMaximum() - point).DotProduct(axis));

    std::vector<ABTFace> negative;
    std::vector<ABTFace> positive;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const ABTFace& face = faces[i];
        float d[3];
        for (int k = 0; k < 3; ++k) {
            d[k] = plane.GetDistance(mVertices[face.vertices[k]].position);
            KMath::SnapToZero(d[k]);
        }
        if (d[0] >= 0.0f && d[1] >= 0.0f && d[2] >= 0.0f) {
            positive.push_back(face);
            continue;
        }
        if (d[0] <= 0.0f && d[1] <= 0.0f && d[2] <= 0.0f) {
            negative.push_back(face);
            continue;
        }
        const float overPositive = std::max(std::max(d[0], d[1]), d[2]);
        const float overNegative = -std::min(std::min(d[0], d[1]), d[2]);
        // A zero extent counts as an infinite ratio: the face is cut.
        if (overPositive > overNegative) {
            if (extentPositive > 0.0f && overNegative / extentPositive < mOvergrow) {
                positive.push_back(face);
                continue;
            }
        } else if (extentNegative > 0.0f && overPositive / extentNegative < mOvergrow) {
            negative.push_back(face);
            continue;
        }
        SplitFace(plane, i, faces, negative, positive);
    }
    // A split that leaves one side empty (the other has every face, uncut)
    // makes no progress, and one past the cap would make the tree outgrow its
    // input: the node stays a leaf. Cut vertices made for it stay unused.
    const std::size_t live = mLiveFaces - faces.size() + negative.size() + positive.size();
    const bool overCap = live > mFaceCap;
    if (overCap || negative.empty() || positive.empty()) {
        mCapped = mCapped || overCap;
        MakeLeaf(n, faces, bounds);
        return;
    }
    mLiveFaces = live;
    std::vector<ABTFace>().swap(faces);
    BuildNode(negative, n, depth + 1);
    BuildNode(positive, n, depth + 1);
}

void ABTTreeBuilder::MakeLeaf(int node, std::vector<ABTFace>& faces, const KAxisAlignedBox& bounds)
{
    mNodes[node].faces.swap(faces);
    mNodes[node].box = bounds;
    if (mNodes[node].parent >= 0)
        GrowAncestors(mNodes[node].parent, bounds);
}
