#ifndef TARNHAL_PLATFORM_SOUNDLIBRARY_H
#define TARNHAL_PLATFORM_SOUNDLIBRARY_H

// The sound library of the game: samples decoded from memory images of WAV and
// OGG files, played on a fixed set of mixing channels. Started once and never
// shut down; without an audio device it stays stopped and every call is a no-op.
//
// A channel handle names one play of a sample. It carries the channel's
// generation, so a handle whose channel was reused by a later play, or the
// value 0 of a sound never played, stops nothing.

struct SoundSample;

class SoundLibrary
{
public:
    // Value of Stop that stops every channel.
    static const int ALL_CHANNELS = -3;

    // Opens the audio device with the given mixing rate (Hz) and channel count.
    // False when there is no usable device; the library then stays stopped.
    // A second call while running changes nothing and returns true.
    static bool Init(int mixRate, int channels);
    static bool IsRunning();

    // Decodes a memory image of a WAV or OGG file (the bytes are copied as far
    // as the decoder needs them). Null when the library is stopped, the image
    // is empty or the decoder refuses the bytes. The new sample does not loop.
    static SoundSample* LoadSample(const void* bytes, int length);
    // Frees a sample (null accepted); channels still playing it are stopped.
    static void FreeSample(SoundSample* sample);

    // The loop mode belongs to the sample and is applied at each play; plays
    // already running keep the mode they started with.
    static void SetSampleLoop(SoundSample* sample, bool loop);
    static bool IsSampleLooping(const SoundSample* sample);

    // Starts the sample on a free channel. Returns the handle of this play,
    // or 0 when it could not start (no sample, library stopped, no free channel).
    static int Play(SoundSample* sample);
    // Stops the play named by the handle, or every channel for ALL_CHANNELS.
    // A stale, unknown or 0 handle stops nothing. False when nothing was stopped.
    static bool Stop(int handle);
    // True while the play named by the handle is still sounding.
    static bool IsPlaying(int handle);

private:
    static int ChannelOf(int handle);
};

#endif
