/*
 * Wraps SDL_mixer in static functions. Init opens the device once and sizes a per-channel
 * generation table, LoadSample decodes memory images into heap SoundSample objects, and Play
 * starts a sample on a free mixer channel. Each play gets a handle with the channel in the low 8
 * bits and a fresh generation above them. ChannelOf unpacks a handle and accepts it only while
 * that generation is current, which lets Stop and IsPlaying ignore stale handles.
 */
#include "platform/SoundLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

struct SoundSample
{
    Mix_Chunk* chunk;
    bool loop;
};

namespace {

bool running = false;
// Generation of each channel's current play; bumped at every play so that
// handles of earlier plays on the same channel go stale.
std::vector<int> generations;

const int CHANNEL_BITS = 8;
const int CHANNEL_MASK = (1 << CHANNEL_BITS) - 1;
// Keeps handles positive: the generation is shifted past the channel bits.
const int GENERATION_LIMIT = 1 << 22;

}

bool SoundLibrary::Init(int mixRate, int channels)
{
    if (running)
        return true;
    // A channel index must fit in CHANNEL_BITS, so at most 256 channels.
    if (channels < 1 || channels > CHANNEL_MASK + 1)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        return false;
    if (Mix_OpenAudio(mixRate, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        // Balances the SDL_InitSubSystem above when the mixer cannot open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int allocated = Mix_AllocateChannels(channels);
    // Sized from the count SDL_mixer actually allocated, which Play checks channel numbers
    // against.
    generations.assign(allocated, 0);
    running = true;
    return true;
}

bool SoundLibrary::IsRunning()
{
    return running;
}

SoundSample* SoundLibrary::LoadSample(const void* bytes, int length)
{
    if (!running || !bytes || length <= 0)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, length);
    if (!rw)
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk)
        return nullptr;
    return new SoundSample{chunk, false};
}

void SoundLibrary::FreeSample(SoundSample* sample)
{
    if (!sample)
        return;
    // Mix_FreeChunk halts the channels that play it; without the device open
    // the chunk's memory is all there is to release.
    Mix_FreeChunk(sample->chunk);
    delete sample;
}

void SoundLibrary::SetSampleLoop(SoundSample* sample, bool loop)
{
    if (sample)
        sample->loop = loop;
}

bool SoundLibrary::IsSampleLooping(const SoundSample* sample)
{
    return sample && sample->loop;
}

int SoundLibrary::Play(SoundSample* sample)
{
    if (!running || !sample)
        return 0;
    int channel = Mix_PlayChannel(-1, sample->chunk, sample->loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(generations.size()))
        return 0;
    // Generations run from 1 to GENERATION_LIMIT and then wrap to 1, never 0, so every handle is
    // at least 256. Example: the first play on channel 3 gives (1 << 8) | 3 = 259.
    int generation = generations[channel] % GENERATION_LIMIT + 1;
    generations[channel] = generation;
    return (generation << CHANNEL_BITS) | channel;
}

int SoundLibrary::ChannelOf(int handle)
{
    if (!running || handle <= 0)
        return -1;
    int channel = handle & CHANNEL_MASK;
    int generation = handle >> CHANNEL_BITS;
    if (channel >= static_cast<int>(generations.size()) || generations[channel] != generation)
        return -1;
    return channel;
}

bool SoundLibrary::Stop(int handle)
{
    if (handle == ALL_CHANNELS) {
        if (running)
            Mix_HaltChannel(-1);
        return running;
    }
    int channel = ChannelOf(handle);
    // A play that has already ended gives false even though its handle is current.
    if (channel < 0 || !Mix_Playing(channel))
        return false;
    Mix_HaltChannel(channel);
    return true;
}

bool SoundLibrary::IsPlaying(int handle)
{
    int channel = ChannelOf(handle);
    return channel >= 0 && Mix_Playing(channel) != 0;
}
