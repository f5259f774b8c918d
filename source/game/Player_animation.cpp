#include "game/Player.h"

void Player::LoadModel()
{
    Play(AnimationIdle, 0.0f, 20.0f, 0);
    Play(AnimationIdle, 0.0f, 20.0f, 1);
    StopChannel(1);
}

void Player::UpdateAnimation() {}

void Player::Play(AnimationChoice animation, float, float, unsigned int channel)
{
    if (channel < 2)
        mChannelChoice[channel] = animation;
}

void Player::StopChannel(unsigned int channel)
{
    if (channel < 2)
        mChannelChoice[channel] = AnimationStopped;
}

void Player::Render(RenderQueue*) {}
