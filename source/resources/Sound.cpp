/*
 * Implements Sound's loading and playback on top of SoundLibrary, and StartSound, which sets the
 * shared Enabled flag. StartSound must succeed before any Load, since Load refuses while Enabled
 * is false. Every playback call checks both the sample and Enabled.
 */
#include "resources/Sound.h"

#include <iostream>

#include "core/VirtualFile.h"
#include "platform/SoundLibrary.h"

bool Sound::Enabled = false;
bool Sound::Looping = false;

Sound::Sound() : mSample(nullptr), mChannel(0) {}

// The copy starts with no sample, so destroying the copy and the original never frees one sample
// twice.
Sound::Sound(const Sound& other) : ResourceKindOf(other), mSample(nullptr), mChannel(0) {}

Sound::~Sound()
{
    SoundLibrary::FreeSample(mSample);
    mSample = nullptr;
}

bool Sound::Load(std::string fileName)
{
    // Clearing first keeps a success, or a ReadWhole failure, from carrying an older reason.
    SetLoadError(std::string());
    std::string bytes;
    if (!Enabled) {
        SetLoadError("sound is off");
        return false;
    }
    if (!ReadWhole(fileName, bytes))
        return false;
    SoundSample* sample = SoundLibrary::LoadSample(bytes.data(), static_cast<int>(bytes.size()));
    if (!sample) {
        SetLoadError("not a WAV or OGG sound");
        return false;
    }
    // The old sample is freed only once the new one exists, so a failed reload keeps the sound
    // playable.
    SoundLibrary::FreeSample(mSample);
    mSample = sample;
    // Each sound starts without looping; only its own SetLoop changes that.
    SoundLibrary::SetSampleLoop(mSample, false);
    return true;
}

void Sound::Play()
{
    // Only the newest play's channel is kept, so Stop reaches that copy alone.
    if (mSample && Enabled)
        mChannel = SoundLibrary::Play(mSample);
}

void Sound::Stop()
{
    if (mSample && Enabled)
        SoundLibrary::Stop(mChannel);
}

void Sound::SetLoop(bool loop)
{
    if (!mSample || !Enabled)
        return;
    SoundLibrary::SetSampleLoop(mSample, loop);
    // The static flag changes only when this call reached the library.
    Looping = loop;
}

bool Sound::IsLooping() const
{
    return SoundLibrary::IsSampleLooping(mSample);
}

bool StartSound()
{
    if (!SoundLibrary::Init(44100, 32)) {
        std::cout << "FMOD failed to initialise" << std::endl;
        return false;
    }
    Sound::Enabled = true;
    return true;
}
