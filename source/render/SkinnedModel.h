#ifndef TARNHAL_RENDER_SKINNEDMODEL_H
#define TARNHAL_RENDER_SKINNEDMODEL_H

#include "math/kquaternion.h"
#include "math/kvector2.h"
#include "math/kvector3.h"
#include "math/kvector4.h"
#include "render/Bone.h"
#include "resources/ResourceKindOf.h"

#include <cstdint>
#include <string>
#include <vector>

class CfoNode;
class SkeletalAnimation;

// A triangle mesh with a bone hierarchy, read from a VXM file. The mesh stays
// in bind pose; the skinning vertex program moves it by the pose arrays, one
// rotation and translation per bone, which the animation side fills through
// the Pose* operations and UpdatePoseArrays. Every triangle corner is a
// vertex of its own. The model owns all its arrays. An empty model (not yet
// loaded, or failed) draws nothing.
//
// Characters hold their own model by value; "vxm" is also registered with the
// resource manager.
class SkinnedModel : public ResourceKindOf<SkinnedModel, Resource>
{
public:
    static const int PoseCount = 30;

    SkinnedModel();
    ~SkinnedModel() override;

    // Reads the VXM file. False when the document cannot be read, lacks
    // texture coordinates or normals, or is invalid (one line says why); the
    // model is then left as it was.
    bool Load(std::string fileName) override;
    // Load on a document already parsed; `fileName` names it in messages.
    bool ReadVXM(const CfoNode& document, const std::string& fileName);

    // Draws the bind-pose mesh with vertex arrays: bone weights in the
    // primary colour, bone indices in texture-coordinate set 1. The caller
    // binds textures and the skinning program and sets the pose arrays. Leaves
    // every array off and unit 0 client-active. Needs GL.
    void Render() const;

    // Index of the first bone named exactly `name`, or -1.
    int FindBone(const std::string& name) const;
    int GetRootBone() const { return mRootBone; }
    // Copies each bone's skin pair into the pose arrays.
    void UpdatePoseArrays();
    // CPU skinning: positions from bindPositions and the pose arrays.
    void SkinVertices();

    // Pose operations of the animation player (frames in animation frames).
    // Each poses bone `bone` and its subtree; a bone index outside the model
    // poses nothing, and a null animation gives every bone its bind rotation.
    void PoseBone(const SkeletalAnimation* animation, float frame, int bone);
    // Blends the new world pose over the current one by `weight`.
    void PoseBoneWeighted(const SkeletalAnimation* animation, float frame, float weight, int bone);
    // Cross-fade: alpha 1 gives `previous` at its frame, alpha 0 `next` at its.
    void PoseBoneBlended(const SkeletalAnimation* previous, float previousFrame,
                         const SkeletalAnimation* next, float nextFrame, float alpha, int bone);
    // world from local and the parent's pose (null for a root), then skin.
    static void ComposeBone(Bone& bone, const Bone* parent);

    // Lines through the bones' world positions and a white unit cube at each
    // bone, for debugging. Needs GL; line width is 1 afterwards.
    void DrawSkeleton() const;

    const std::vector<Bone>& GetBones() const { return mBones; }
    unsigned int GetCornerCount() const { return mCornerCount; }
    const std::vector<std::uint16_t>& GetIndices() const { return mIndices; }
    const std::vector<KVector3>& GetBindPositions() const { return mBindPositions; }
    const std::vector<KVector3>& GetPositions() const { return mPositions; }
    const std::vector<KVector2>& GetTexCoords() const { return mTexCoords; }
    const std::vector<KVector3>& GetNormals() const { return mNormals; }
    const std::vector<KVector4>& GetBoneWeights() const { return mBoneWeights; }
    const std::vector<KVector4>& GetBoneIndices() const { return mBoneIndices; }
    // PoseCount entries each.
    const KQuaternion* GetPoseRotations() const { return mPoseRotations; }
    const KVector3* GetPoseTranslations() const { return mPoseTranslations; }

private:
    // The parent's world pose moved by local, or local for a root (null parent).
    static BonePose ComposeWorld(const BonePose& local, const Bone* parent);
    const Bone* ParentOf(const Bone& bone) const;
    // The bone's local pose for one animation's sample at `frame`.
    BonePose SampleLocal(const SkeletalAnimation* animation, float frame, int bone) const;
    bool ValidBone(int bone) const;
    void DrawBoneStrip(int bone) const;

    int mRootBone;
    std::vector<Bone> mBones;
    unsigned int mCornerCount;
    std::vector<std::uint16_t> mIndices;
    std::vector<KVector3> mBindPositions;
    std::vector<KVector3> mPositions;
    std::vector<KVector2> mTexCoords;
    std::vector<KVector3> mNormals;
    std::vector<KVector4> mBoneWeights;
    std::vector<KVector4> mBoneIndices;
    KQuaternion mPoseRotations[PoseCount];
    KVector3 mPoseTranslations[PoseCount];
};

#endif
