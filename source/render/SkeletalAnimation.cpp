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
    return true;
}

void SkeletalAnimation::BindToModel(const SkinnedModel& model)
{
    for (AnimationTrack& track : mTracks) {
        track.bone = model.FindBone(track.name);
        mBoneTracks.emplace(track.bone, &track);
    }
}

const AnimationTrack* SkeletalAnimation::FindTrack(int bone) const
{
    const auto found = mBoneTracks.find(bone);
    return found == mBoneTracks.end() ? nullptr : found->second;
}
