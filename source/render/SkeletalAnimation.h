#ifndef TARNHAL_RENDER_SKELETALANIMATION_H
#define TARNHAL_RENDER_SKELETALANIMATION_H

#include "render/AnimationTrack.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CfoNode;
class SkinnedModel;

// One animation file of a skinned character: a rotation track per bone name.
// Owned by its character, bound once to the character's model. An animation
// whose file could not be read has no tracks and frame count 0, so it leaves
// every bone at its bind pose. A copy is independent of the original, its
// binding included.
class SkeletalAnimation
{
public:
    SkeletalAnimation();

    // Reads the track file (missing files print the document loader's line).
    // Tracks without keys are dropped; rotation keys are sorted by frame.
    // Always true.
    bool Load(const std::string& fileName);
    // Load on a document already parsed.
    void Read(const CfoNode& document);

    // Looks up every track's bone by name in `model`. The first track for a
    // bone wins; tracks naming no bone get -1 and are never used.
    void BindToModel(const SkinnedModel& model);

    // The track bound to a bone index, or null.
    const AnimationTrack* FindTrack(int bone) const;
    // The largest key frame of the file.
    int GetFrameCount() const { return mFrameCount; }
    const std::vector<AnimationTrack>& GetTracks() const { return mTracks; }

private:
    std::vector<AnimationTrack> mTracks;
    // Bone index to the index of its track in mTracks.
    std::map<int, size_t> mBoneTracks;
    int mFrameCount;
};

#endif
