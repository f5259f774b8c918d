/*
 * Loads the Player's skinned model and its four looped animations, sets up the whole-body and
 * upper-body channels, and maps between AnimationChoice values and the loaded animations. Play and
 * GetChannelChoice both go through AnimationOf, so the choice-to-animation mapping lives in one
 * switch; GetChannelChoice reverses it by comparing the channel's animation pointer with each
 * member. UpdateAnimation advances to mNow, so the frame time must be stored before it runs.
 */
#include "game/Player.h"

#include <iostream>

#include "render/AnimationChannel.h"

void Player::LoadModel()
{
    mModel.Load(ModelFile);
    mRun.Load("animations/orlec_run.cfo");
    mWalk.Load("animations/orlec_walk.cfo");
    mIdle.Load("animations/orlec_idle.cfo");
    mAttack.Load("animations/orlec_attack.cfo");
    mIdle.BindToModel(mModel);
    mWalk.BindToModel(mModel);
    mRun.BindToModel(mModel);
    mAttack.BindToModel(mModel);
    // The model is posed on the first idle frame before any channel plays.
    mAnimationPlayer.PoseFirstFrame(mModel, &mIdle);
    int upperBody = mModel.FindBone(UpperBodyBone);
    if (upperBody < 0) {
        // The layer would start at no bone and the attack would never show.
        std::cout << "Player: no bone '" << UpperBodyBone << "' in " << ModelFile
                  << ", the upper body follows the root" << std::endl;
        upperBody = mModel.GetRootBone();
    }
    mAnimationPlayer.SetupChannel(1, 1.0f, 0.0f, upperBody);
    mAnimationPlayer.SetupChannel(0, 1.0f, 0.0f, mModel.GetRootBone());
    // Both channels start idle with no blend at speed 20, then channel 1 is stopped, so only the
    // whole-body layer plays and GetChannelChoice(1) reports AnimationStopped.
    Play(AnimationIdle, 0.0f, 20.0f, 0);
    Play(AnimationIdle, 0.0f, 20.0f, 1);
    StopChannel(1);
}

void Player::UpdateAnimation()
{
    mAnimationPlayer.Update(mModel, mNow);
}

const SkeletalAnimation* Player::AnimationOf(AnimationChoice animation) const
{
    switch (animation) {
    case AnimationIdle: return &mIdle;
    case AnimationWalk: return &mWalk;
    case AnimationRun: return &mRun;
    case AnimationAttack: return &mAttack;
    // Any other choice, AnimationStopped included, yields null, which Play hands to PlayLooped
    // unchanged.
    default: return nullptr;
    }
}

void Player::Play(AnimationChoice animation, float blendTime, float speed, unsigned int channel)
{
    mAnimationPlayer.PlayLooped(AnimationOf(animation), blendTime, speed, channel);
}

void Player::StopChannel(unsigned int channel)
{
    mAnimationPlayer.Stop(channel);
}

Player::AnimationChoice Player::GetChannelChoice(int channel) const
{
    // A negative channel is caught before the cast, since -1 converted to unsigned would be a huge
    // index.
    const AnimationChannel* c =
        channel < 0 ? nullptr : mAnimationPlayer.GetChannel(static_cast<unsigned int>(channel));
    if (c == nullptr || c->state == AnimationChannel::Stopped)
        return AnimationStopped;
    for (AnimationChoice choice : {AnimationIdle, AnimationWalk, AnimationRun, AnimationAttack})
        if (c->animation == AnimationOf(choice))
            return choice;
    // A channel playing none of the four members, for example a null animation, also reports
    // AnimationStopped.
    return AnimationStopped;
}
