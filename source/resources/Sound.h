#ifndef TARNHAL_RESOURCES_SOUND_H
#define TARNHAL_RESOURCES_SOUND_H

#include <string>

#include "resources/ResourceKindOf.h"

struct SoundSample;

// A sound effect or ambient loop: the bytes of a "wav" or "ogg" file read
// through the virtual file system and handed to the sound library as one
// sample. Shared by file name through the ResourceManager, so every holder of
// a file plays the same sample and shares the channel it played last.
//
// While the library is not running (Enabled false) nothing loads, and Play,
// Stop and SetLoop do nothing: the game runs silent.
class Sound : public ResourceKindOf<Sound, Resource>
{
public:
    // Set by StartSound when the library runs.
    static bool Enabled;
    // The loop mode last given to SetLoop by any sound. Kept for those who
    // read it; a newly loaded sound does not loop whatever it says.
    static bool Looping;

    Sound();
    // A copy (a registration prototype) holds no sample of its own.
    Sound(const Sound& other);
    // Frees the sample, stopping any channel still playing it.
    ~Sound() override;

    // Reads the file whole and makes the sample, not looping. False when the
    // library is not running, the file is missing or empty, or the library
    // refuses the bytes.
    bool Load(std::string fileName) override;

    // Starts the sample on a free channel and remembers that channel; playing
    // again starts another copy and remembers the newest.
    void Play();
    // Stops the remembered channel. A sound never played, or whose channel
    // has since been taken by another play, stops nothing.
    void Stop();
    // Sets this sound's loop mode, used from its next play on, and Looping.
    void SetLoop(bool loop);

    bool IsLoaded() const { return mSample != nullptr; }
    bool IsLooping() const;
    // Handle of the last play; 0 before the first.
    int GetChannel() const { return mChannel; }

private:
    Sound& operator=(const Sound&) = delete;

    SoundSample* mSample;
    int mChannel;
};

// Starts the sound library (44100 Hz, 32 channels) once, before any sound
// loads. Without an audio device it prints "FMOD failed to initialise" and
// returns false; Sound::Enabled then stays false.
bool StartSound();

#endif
