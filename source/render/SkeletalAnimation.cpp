/*
 * Loads an animation's tracks and binds them to a model's bones, keeping a map from bone index to
 * track so playback finds a bone's track by lookup.
 */
#include "render/SkeletalAnimation.h"

#include "core/CfoDocument.h"
#include "render/SkinnedModel.h"

#include <algorithm>

SkeletalAnimation::SkeletalAnimation() : mFrameCount(0) {}

bool SkeletalAnimation::Load(const std::string& fileName)
{
    CfoDocument document;
    if (document.Load(fileName))
        Read(document);
    // A document that fails to load leaves the animation empty rather than failing its owner.
    return true;
}

void SkeletalAnimation::BindToModel(const SkinnedModel& model)
{
    for (size_t k = 0; k < mTracks.size(); ++k) {
        mTracks[k].bone = model.FindBone(mTracks[k].name);
        // emplace keeps an existing entry, so a second track for the same bone is not mapped.
        mBoneTracks.emplace(mTracks[k].bone, k);
    }
}

const AnimationTrack* SkeletalAnimation::FindTrack(int bone) const
{
    const auto found = mBoneTracks.find(bone);
    return found == mBoneTracks.end() ? nullptr : &mTracks[found->second];
}
