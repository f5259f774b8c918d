#include "render/SkinnedModel.h"

#include "render/SkeletalAnimation.h"

// Bone indices come from the loader, which refuses files whose parents or
// children name nothing or form a cycle, so the recursions below end.

bool SkinnedModel::ValidBone(int bone) const
{
    return bone >= 0 && static_cast<std::size_t>(bone) < mBones.size();
}

BonePose SkinnedModel::SampleLocal(const SkeletalAnimation* animation, float frame, int bone) const
{
    BonePose local = mBones[bone].bindLocal;
    const AnimationTrack* track = animation ? animation->FindTrack(bone) : nullptr;
    if (track == nullptr)
        return local;
    // A track key is the inverse of the local rotation; the identity means
    // "no key here" and keeps the bind rotation.
    const KQuaternion sample = track->SampleRotation(frame).rotation;
    if (!(sample == KQuaternion::IDENTITY))
        local.rotation = sample.Inverse();
    return local;
}

BonePose SkinnedModel::ComposeWorld(const BonePose& local, const Bone* parent)
{
    if (parent == nullptr)
        return local;
    BonePose world;
    world.rotation = parent->world.rotation * local.rotation;
    // The bind-local offset is in model space: it turns with the parent's
    // bind-to-current rotation, not its world rotation.
    world.translation = parent->world.translation + parent->skin.rotation * local.translation;
    return world;
}

const Bone* SkinnedModel::ParentOf(const Bone& bone) const
{
    return bone.parent_id >= 0 ? &mBones[bone.parent_id] : nullptr;
}

void SkinnedModel::ComposeBone(Bone& bone, const Bone* parent)
{
    bone.world = ComposeWorld(bone.local, parent);
    bone.UpdateSkin();
}

void SkinnedModel::PoseBone(const SkeletalAnimation* animation, float frame, int bone)
{
    if (!ValidBone(bone))
        return;
    Bone& b = mBones[bone];
    b.local = SampleLocal(animation, frame, bone);
    ComposeBone(b, ParentOf(b));
    for (std::uint16_t child : b.children)
        PoseBone(animation, frame, child);
}

void SkinnedModel::PoseBoneWeighted(const SkeletalAnimation* animation, float frame, float weight,
                                    int bone)
{
    if (!ValidBone(bone))
        return;
    Bone& b = mBones[bone];
    b.local = SampleLocal(animation, frame, bone);
    b.world = ComposeWorld(b.local, ParentOf(b)).Blend(b.world, weight);
    b.UpdateSkin();
    for (std::uint16_t child : b.children)
        PoseBoneWeighted(animation, frame, weight, child);
}

void SkinnedModel::PoseBoneBlended(const SkeletalAnimation* previous, float previousFrame,
                                   const SkeletalAnimation* next, float nextFrame, float alpha,
                                   int bone)
{
    if (!ValidBone(bone))
        return;
    Bone& b = mBones[bone];
    const AnimationTrack* previousTrack = previous ? previous->FindTrack(bone) : nullptr;
    const AnimationTrack* nextTrack = next ? next->FindTrack(bone) : nullptr;
    const KQuaternion from = previousTrack
                                 ? previousTrack->SampleRotation(previousFrame).rotation.Inverse()
                                 : b.bindLocal.rotation;
    const KQuaternion to =
        nextTrack ? nextTrack->SampleRotation(nextFrame).rotation.Inverse() : b.bindLocal.rotation;
    const KQuaternion r = KQuaternion::Slerp(alpha, to, from, true);
    b.local = b.bindLocal;
    if (!(r == KQuaternion::IDENTITY))
        b.local.rotation = r;
    ComposeBone(b, ParentOf(b));
    for (std::uint16_t child : b.children)
        PoseBoneBlended(previous, previousFrame, next, nextFrame, alpha, child);
}
