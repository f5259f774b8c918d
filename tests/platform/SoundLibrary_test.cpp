/*
 * Tests SoundLibrary with SDL's dummy audio driver: loading WAV and Ogg images from memory,
 * refusing bad images, per-sample loop flags, play handles, stopping and freeing. WAV images are
 * built in memory by MakeWav; the Ogg image comes from a fixture file in the source tree. The
 * final test runs in a child process with an audio driver that does not exist.
 */
#include "platform/SoundLibrary.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Appends the lowest bytes of value, least significant first, as RIFF fields require.
void PutLE(std::vector<unsigned char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A 16-bit mono PCM WAV image of a square wave lasting the given seconds.
std::vector<unsigned char> MakeWav(double seconds)
{
    const uint32_t rate = 22050;
    // At 22050 frames a second, 0.1 seconds gives 2205 frames, which is 4410 data bytes.
    uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::vector<unsigned char> wav;
    const char* riff = "RIFF";
    wav.insert(wav.end(), riff, riff + 4);
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    PutLE(wav, 36 + frames * 2, 4);
    const char* wave = "WAVEfmt ";
    wav.insert(wav.end(), wave, wave + 8);
    PutLE(wav, 16, 4);
    PutLE(wav, 1, 2); // PCM
    PutLE(wav, 1, 2); // mono
    PutLE(wav, rate, 4);
    PutLE(wav, rate * 2, 4); // bytes per second
    PutLE(wav, 2, 2);        // block align
    PutLE(wav, 16, 2);       // bits per sample
    const char* data = "data";
    wav.insert(wav.end(), data, data + 4);
    PutLE(wav, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        PutLE(wav, (i / 25) % 2 ? 0x2000 : 0xE000, 2);
    return wav;
}

std::vector<unsigned char> ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(TARNHAL_SOURCE_DIR) + "/tests/platform/fixtures/" + name,
                     std::ios::binary);
    // A file that cannot be opened yields an empty vector, which the test asserts against.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

class SoundLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dummy driver plays without audio hardware; the final argument 1 overwrites any
        // driver already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(SoundLibrary::Init(44100, 32));
        // Stopping every channel keeps sounds left from an earlier test out of the handle and
        // playing checks.
        SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);
    }
};

TEST_F(SoundLibraryTest, LoadsWavAndOggFromMemory)
{
    std::vector<unsigned char> wav = MakeWav(0.1);
    SoundSample* fromWav = SoundLibrary::LoadSample(wav.data(), static_cast<int>(wav.size()));
    EXPECT_NE(fromWav, nullptr);

    std::vector<unsigned char> ogg = ReadFixture("tone.ogg");
    ASSERT_FALSE(ogg.empty());
    SoundSample* fromOgg = SoundLibrary::LoadSample(ogg.data(), static_cast<int>(ogg.size()));
    EXPECT_NE(fromOgg, nullptr);

    int handle = SoundLibrary::Play(fromOgg);
    EXPECT_NE(handle, 0);
    EXPECT_TRUE(SoundLibrary::IsPlaying(handle));
    SoundLibrary::FreeSample(fromWav);
    SoundLibrary::FreeSample(fromOgg);
}

TEST_F(SoundLibraryTest, RefusesGarbageAndEmptyImages)
{
    const unsigned char garbage[] = "this is not a sound file at all, just some text bytes";
    EXPECT_EQ(SoundLibrary::LoadSample(garbage, sizeof garbage), nullptr);
    std::vector<unsigned char> wav = MakeWav(0.1);
    // A RIFF header cut short after the format chunk.
    EXPECT_EQ(SoundLibrary::LoadSample(wav.data(), 30), nullptr);
    EXPECT_EQ(SoundLibrary::LoadSample(wav.data(), 0), nullptr);
    EXPECT_EQ(SoundLibrary::LoadSample(nullptr, 10), nullptr);
}

TEST_F(SoundLibraryTest, LoopModeBelongsToTheSampleAndAppliesAtPlay)
{
    std::vector<unsigned char> wav = MakeWav(0.05);
    SoundSample* once = SoundLibrary::LoadSample(wav.data(), static_cast<int>(wav.size()));
    SoundSample* looping = SoundLibrary::LoadSample(wav.data(), static_cast<int>(wav.size()));
    ASSERT_TRUE(once && looping);
    EXPECT_FALSE(SoundLibrary::IsSampleLooping(once));
    SoundLibrary::SetSampleLoop(looping, true);
    EXPECT_TRUE(SoundLibrary::IsSampleLooping(looping));
    EXPECT_FALSE(SoundLibrary::IsSampleLooping(once));

    int onceHandle = SoundLibrary::Play(once);
    int loopHandle = SoundLibrary::Play(looping);
    ASSERT_NE(onceHandle, 0);
    ASSERT_NE(loopHandle, 0);
    // The dummy device consumes audio at about real time, later on a loaded
    // machine: wait for the short sound to end, generously.
    for (int i = 0; i < 600 && SoundLibrary::IsPlaying(onceHandle); ++i)
        SDL_Delay(100);
    EXPECT_FALSE(SoundLibrary::IsPlaying(onceHandle));
    // The looping copy of the same image is still playing, so looping came from the sample and not
    // from the data.
    EXPECT_TRUE(SoundLibrary::IsPlaying(loopHandle));
    EXPECT_TRUE(SoundLibrary::Stop(loopHandle));
    EXPECT_FALSE(SoundLibrary::IsPlaying(loopHandle));
    SoundLibrary::FreeSample(once);
    SoundLibrary::FreeSample(looping);
}

TEST_F(SoundLibraryTest, StaleAndNeverPlayedHandlesStopNothing)
{
    std::vector<unsigned char> wav = MakeWav(0.05);
    SoundSample* sample = SoundLibrary::LoadSample(wav.data(), static_cast<int>(wav.size()));
    ASSERT_NE(sample, nullptr);
    SoundLibrary::SetSampleLoop(sample, true);

    int first = SoundLibrary::Play(sample);
    ASSERT_TRUE(SoundLibrary::Stop(first));
    // The freed channel is taken again by the next play.
    int second = SoundLibrary::Play(sample);
    ASSERT_NE(second, 0);
    // Handles differ even when a channel is reused, so the stale first handle cannot stop the
    // second sound.
    EXPECT_NE(second, first);

    EXPECT_FALSE(SoundLibrary::Stop(first));
    EXPECT_FALSE(SoundLibrary::Stop(0));
    // Zero and a handle that was never issued stop nothing and return false.
    EXPECT_FALSE(SoundLibrary::Stop(12345));
    EXPECT_TRUE(SoundLibrary::IsPlaying(second));

    EXPECT_TRUE(SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS));
    EXPECT_FALSE(SoundLibrary::IsPlaying(second));
    SoundLibrary::FreeSample(sample);
}

TEST_F(SoundLibraryTest, FreeingAPlayingSampleStopsIt)
{
    std::vector<unsigned char> wav = MakeWav(0.05);
    SoundSample* sample = SoundLibrary::LoadSample(wav.data(), static_cast<int>(wav.size()));
    ASSERT_NE(sample, nullptr);
    SoundLibrary::SetSampleLoop(sample, true);
    int handle = SoundLibrary::Play(sample);
    // Freeing the sample stops its looping sound; freeing null does nothing.
    SoundLibrary::FreeSample(sample);
    EXPECT_FALSE(SoundLibrary::IsPlaying(handle));
    SoundLibrary::FreeSample(nullptr);
}

TEST(SoundLibraryNoDevice, StaysSilent)
{
    // The threadsafe style runs the child in a fresh run of the test binary, so the changed
    // environment and the failed Init stay out of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no device, every call must stay quiet: the library is not running, no sample loads,
    // Play returns 0 and stopping all channels stops nothing.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            bool started = SoundLibrary::Init(44100, 32);
            std::vector<unsigned char> wav = MakeWav(0.05);
            SoundSample* sample =
                SoundLibrary::LoadSample(wav.data(), static_cast<int>(wav.size()));
            bool quiet = !started && !SoundLibrary::IsRunning() && !sample &&
                         SoundLibrary::Play(sample) == 0 &&
                         !SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);
            std::exit(quiet ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}
