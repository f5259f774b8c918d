#ifndef TARNHAL_RENDER_ANIMATIONCHANNEL_H
#define TARNHAL_RENDER_ANIMATIONCHANNEL_H

class SkeletalAnimation;

// One channel of an AnimationPlayer: an animation played on the subtree below
// its start bone. Times are seconds of the player's clock, frames animation
// frames. The animations belong to the character, not the channel.
struct AnimationChannel
{
    enum State
    {
        Playing = 0,
        CrossFading = 1,
        Stopped = 2,
        Paused = 3
    };

    const SkeletalAnimation* animation = nullptr;
    const SkeletalAnimation* previousAnimation = nullptr; // faded out
    float previousFrame = 0.0f;                           // where the faded-out animation is frozen
    int startBone = 0;
    float frame = 0.0f;
    float weight = 0.0f; // over what earlier channels left
    float speed = 0.0f;  // frames per second
    float blendTime = 0.0f;
    float startTime = 0.0f;  // last start, stop or pause
    float anchorTime = 0.0f; // when frame 0 plays; while fading, when the fade ends
    bool active = false;
    bool looped = false;
    int state = Stopped;
};

#endif
