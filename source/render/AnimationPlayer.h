#ifndef TARNHAL_RENDER_ANIMATIONPLAYER_H
#define TARNHAL_RENDER_ANIMATIONPLAYER_H

#include "render/AnimationChannel.h"

class SkeletalAnimation;
class SkinnedModel;

// Mixes up to five animations on one character's model: each channel plays an
// animation on the subtree below its start bone, later channels over earlier
// ones. Owned by its character. Channel numbers of 5 or more are ignored;
// times are seconds, speeds frames per second.
class AnimationPlayer
{
public:
    static const unsigned int ChannelCount = 5;

    AnimationPlayer();

    // Sets the channel's weight, fade time and start bone, and makes it
    // contribute nothing until the next play request.
    void SetupChannel(unsigned int channel, float weight, float blendTime, int startBone);
    // Plays `animation` (owned by the caller, null ignored) looped or once,
    // fading over `blendTime` seconds from what the channel played before.
    void PlayLooped(const SkeletalAnimation* animation, float blendTime, float speed,
                    unsigned int channel);
    void PlayOnce(const SkeletalAnimation* animation, float blendTime, float speed,
                  unsigned int channel);
    void Stop(unsigned int channel);
    // A later play request resumes where the pause left off.
    void Pause(unsigned int channel);
    void SetSpeed(unsigned int channel, float speed);
    // Poses the whole model at frame 0 of `animation`.
    void PoseFirstFrame(SkinnedModel& model, const SkeletalAnimation* animation);

    // Advances every channel to `now` and poses the model, then refreshes its
    // pose arrays. Does nothing until AnimationStep has passed since the last
    // update that ran.
    void Update(SkinnedModel& model, float now);

    // Null for a number of 5 or more.
    const AnimationChannel* GetChannel(unsigned int channel) const;
    float GetTime() const { return mTime; }

private:
    void Play(const SkeletalAnimation* animation, float blendTime, float speed,
              unsigned int channel, bool looped);
    void StartNow(AnimationChannel& c);
    void Resume(AnimationChannel& c);
    void Advance(AnimationChannel& c, SkinnedModel& model);

    float mTime;
    float mLastUpdate;
    AnimationChannel mChannels[ChannelCount];
};

#endif
