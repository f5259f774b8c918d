/*
 * Reads a VXM document into the model's arrays and turns bone poses into skinned positions.
 * ReadVXM copies SkinnedModelData into the bind-pose, texture, normal, weight and index arrays and
 * resets the pose arrays. The animation side then sets each bone's skin pose, UpdatePoseArrays
 * copies those poses into the pose arrays, and SkinVertices blends the bind positions through
 * them.
 */
#include "render/SkinnedModel.h"

#include "core/CfoDocument.h"
#include "render/SkinnedModelData.h"

SkinnedModel::SkinnedModel() : mRootBone(0), mCornerCount(0)
{
    for (int i = 0; i < PoseCount; ++i)
        mPoseTranslations[i] = KVector3(0.0f, 0.0f, 0.0f);
}

SkinnedModel::~SkinnedModel() = default;

bool SkinnedModel::Load(std::string fileName)
{
    CfoDocument document;
    if (!document.Load(fileName))
        return false;
    return ReadVXM(document, fileName);
}

bool SkinnedModel::ReadVXM(const CfoNode& document, const std::string& fileName)
{
    SkinnedModelData data;
    // Reading into a local record first leaves the model untouched when the read fails.
    if (!data.Read(document, fileName))
        return false;

    // One corner per position, so the corner count follows the position list.
    mCornerCount = static_cast<unsigned int>(data.positions.size());
    mBindPositions = data.positions;
    mPositions = data.positions;
    mTexCoords = data.texCoords;
    mNormals = data.normals;
    mBoneWeights.assign(mCornerCount, KVector4(0.0f, 0.0f, 0.0f, 0.0f));
    // Bone indices are stored as floats in four-float slots, the same layout as the weights; -1
    // marks an empty slot.
    mBoneIndices.assign(mCornerCount, KVector4(-1.0f, -1.0f, -1.0f, -1.0f));
    for (unsigned int v = 0; v < mCornerCount; ++v) {
        const WeightRecord& record = data.weights[v];
        // A negative index ends the list even when later slots name bones.
        for (int j = 0; j < 4 && record.bones[j] >= 0; ++j) {
            mBoneIndices[v][j] = static_cast<float>(record.bones[j]);
            mBoneWeights[v][j] = record.weights[j];
        }
    }
    mIndices = data.indices;
    for (int i = 0; i < PoseCount; ++i) {
        mPoseRotations[i] = KQuaternion::IDENTITY;
        mPoseTranslations[i] = KVector3(0.0f, 0.0f, 0.0f);
    }
    mBones = data.bones;
    mRootBone = data.rootBone;
    return true;
}

int SkinnedModel::FindBone(const std::string& name) const
{
    for (std::size_t i = 0; i < mBones.size(); ++i)
        if (mBones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void SkinnedModel::UpdatePoseArrays()
{
    // Only the first PoseCount (30) bones fit the pose arrays; later bones are not copied.
    for (std::size_t i = 0; i < mBones.size() && i < static_cast<std::size_t>(PoseCount); ++i) {
        mPoseRotations[i] = mBones[i].skin.rotation;
        mPoseTranslations[i] = mBones[i].skin.translation;
    }
}

void SkinnedModel::SkinVertices()
{
    for (unsigned int v = 0; v < mCornerCount; ++v) {
        const KVector3& bind = mBindPositions[v];
        KVector3 sum(0.0f, 0.0f, 0.0f);
        for (int j = 0; j < 4; ++j) {
            // The first slot at -1 ends the corner's bones, matching how ReadVXM filled them.
            const int b = static_cast<int>(mBoneIndices[v][j]);
            if (b < 0)
                break;
            // Each bone places the bind position by its rotation and translation, scaled by its
            // weight; with weights 0.75 and 0.25 the result is three parts the first bone's
            // placement and one part the second's.
            sum += (mPoseRotations[b] * bind + mPoseTranslations[b]) * mBoneWeights[v][j];
        }
        // A corner with no bones ends at the origin.
        mPositions[v] = sum;
    }
}
