/*
 * Drives the per-channel animation clocks of one model. Play requests set a channel's animation
 * and state, Update moves the shared time mTime forward at most once per AnimationStep, and
 * Advance turns each active channel's elapsed time into a frame and poses the bones below its
 * start bone. A channel's anchorTime is the time at which its frame is 0. A fade sets anchorTime
 * to the fade's end, so the new animation is held at frame 0 while the previous one is blended
 * out. Pause and Stop record mTime in startTime, which Resume uses to restore the time already
 * played.
 */
#include "render/AnimationPlayer.h"

#include "core/EngineSettings.h"
#include "render/SkeletalAnimation.h"
#include "render/SkinnedModel.h"

#include <cmath>

AnimationPlayer::AnimationPlayer() : mTime(0.0f), mLastUpdate(0.0f) {}

const AnimationChannel* AnimationPlayer::GetChannel(unsigned int channel) const
{
    return channel < ChannelCount ? &mChannels[channel] : nullptr;
}

void AnimationPlayer::SetupChannel(unsigned int channel, float weight, float blendTime,
                                   int startBone)
{
    if (channel >= ChannelCount)
        return;
    AnimationChannel& c = mChannels[channel];
    c.weight = weight;
    c.blendTime = blendTime;
    c.startBone = startBone;
    // The state is left alone: Update skips the channel until Play sets active again, and that
    // Play still sees the old state.
    c.active = false;
}

void AnimationPlayer::PlayLooped(const SkeletalAnimation* animation, float blendTime, float speed,
                                 unsigned int channel)
{
    Play(animation, blendTime, speed, channel, true);
}

void AnimationPlayer::PlayOnce(const SkeletalAnimation* animation, float blendTime, float speed,
                               unsigned int channel)
{
    Play(animation, blendTime, speed, channel, false);
}

void AnimationPlayer::Play(const SkeletalAnimation* animation, float blendTime, float speed,
                           unsigned int channel, bool looped)
{
    if (animation == nullptr || channel >= ChannelCount)
        return;
    AnimationChannel& c = mChannels[channel];
    // A looped play during a fade keeps the fade's source.
    if (animation != c.animation && (!looped || c.state != AnimationChannel::CrossFading)) {
        // Recorded before the fields below are overwritten; Advance blends from this animation at
        // this one fixed frame, so the source pose does not move during the fade.
        c.previousAnimation = c.animation;
        c.previousFrame = c.frame;
    }
    c.animation = animation;
    c.active = true;
    c.speed = speed;
    c.blendTime = blendTime;
    c.looped = looped;
    if (blendTime <= 0.0f || c.state == AnimationChannel::CrossFading) {
        // A second request during a fade cuts it short.
        StartNow(c);
        return;
    }
    c.state = AnimationChannel::CrossFading;
    // The fade ends at anchorTime: with mTime 10 and blendTime 0.5 it ends at 10.5, and Advance
    // counts the new animation's frames from there.
    c.anchorTime = mTime + blendTime;
}

// A playing channel keeps its clock, so a new animation continues at the
// elapsed time of the old one.
void AnimationPlayer::StartNow(AnimationChannel& c)
{
    // A paused channel goes through Resume so its clock keeps the time already played; a stopped,
    // never started or fading channel restarts from frame 0 at mTime.
    if (c.state == AnimationChannel::Paused) {
        Resume(c);
    } else if (c.state != AnimationChannel::Playing) {
        c.state = AnimationChannel::Playing;
        c.anchorTime = c.startTime = mTime;
    }
}

void AnimationPlayer::Resume(AnimationChannel& c)
{
    // Pause set startTime to mTime, so this is the time played before the pause. Anchored at 2 and
    // paused at 5 gives 3; resuming at 9 moves anchorTime to 6, and Advance computes 9 - 6 = 3
    // again.
    const float elapsed = c.startTime - c.anchorTime;
    // The anchor only ever moves later here, never earlier.
    if (mTime - elapsed > c.anchorTime)
        c.anchorTime = mTime - elapsed;
    c.state = AnimationChannel::Playing;
}

void AnimationPlayer::Stop(unsigned int channel)
{
    if (channel >= ChannelCount)
        return;
    // Update skips inactive channels, so Advance no longer poses this channel's bones.
    mChannels[channel].active = false;
    mChannels[channel].state = AnimationChannel::Stopped;
    mChannels[channel].startTime = mTime;
}

void AnimationPlayer::Pause(unsigned int channel)
{
    if (channel >= ChannelCount)
        return;
    mChannels[channel].active = false;
    mChannels[channel].state = AnimationChannel::Paused;
    // Recorded for Resume, which takes startTime - anchorTime as the time already played.
    mChannels[channel].startTime = mTime;
}

void AnimationPlayer::SetSpeed(unsigned int channel, float speed)
{
    if (channel < ChannelCount)
        mChannels[channel].speed = speed;
}

void AnimationPlayer::PoseFirstFrame(SkinnedModel& model, const SkeletalAnimation* animation)
{
    model.PoseBone(animation, 0.0f, model.GetRootBone());
}

void AnimationPlayer::Update(SkinnedModel& model, float now)
{
    // Calls that come before AnimationStep has passed since the last run change nothing, not even
    // mTime, so channels see time advance in steps.
    if (mLastUpdate + AnimationStep > now)
        return;
    mLastUpdate = mTime = now;
    for (AnimationChannel& c : mChannels)
        if (c.active && c.animation != nullptr)
            Advance(c, model);
    // Runs once per update, after every channel has posed its bones.
    model.UpdatePoseArrays();
}

void AnimationPlayer::Advance(AnimationChannel& c, SkinnedModel& model)
{
    // Elapsed time since the anchor; during a fade the anchor lies ahead, so this is negative.
    float frame = (mTime - c.anchorTime) * c.speed;
    const float count = static_cast<float>(c.animation->GetFrameCount());
    // Past the end, a one-shot clip holds its last frame and a looped one wraps: count 30 and
    // frame 75 give 75 - 2 * 30 = 15. A frame exactly equal to count is kept as it is.
    if (frame > count) {
        // An empty animation has nothing to wrap over: frame 0.
        if (!c.looped)
            frame = count;
        else if (count > 0.0f)
            frame = frame - std::floor(frame / count) * count;
        else
            frame = 0.0f;
    }
    c.frame = frame;

    // With no previous animation there is nothing to fade from, so the channel poses directly, its
    // frames counted from the fade's end.
    if (c.state == AnimationChannel::CrossFading && c.previousAnimation != nullptr) {
        if (mTime <= c.anchorTime) {
            // alpha falls from 1 when the fade starts to 0 at its end: a 0.5 fade ending at 10.5
            // gives (10.5 - 10.2) / 0.5 = 0.6 at mTime 10.2.
            const float alpha = c.blendTime > 0.0f ? (c.anchorTime - mTime) / c.blendTime : 0.0f;
            model.PoseBoneBlended(c.previousAnimation, c.previousFrame, c.animation, 0.0f, alpha,
                                  c.startBone);
        } else {
            // The fade is over: the new animation starts now and poses from
            // the next update.
            c.state = AnimationChannel::Playing;
            c.anchorTime = c.startTime = mTime;
        }
        return;
    }
    // Weights within float error of 1 count as full and use the unweighted pose call.
    if (c.weight >= 0.99999f)
        model.PoseBone(c.animation, frame, c.startBone);
    else
        model.PoseBoneWeighted(c.animation, frame, c.weight, c.startBone);
}
