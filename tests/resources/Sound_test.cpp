/*
 * Tests Sound loaded through ResourceManager: one object shared per name, playing and stopping
 * channels, a loop mode for each sound, refusal of bad files with a reason, and running silent
 * without an audio device. SetUp selects SDL's dummy audio driver, copies fixtures into a scratch
 * folder for this process, mounts the folder on the virtual file system and registers Sound for
 * wav and ogg. TearDown unmounts the folder. Each test calls StartSound before loading.
 */
#include "resources/Sound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL.h>
#include <physfs.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "core/VirtualFileSystem.h"
#include "platform/SoundLibrary.h"
#include "resources/ResourceHandle.h"
#include "resources/ResourceManager.h"

namespace {

void CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    // The output stream is a temporary, flushed and closed at the end of the statement.
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}

// Sounds read through the virtual file system from a scratch folder holding
// a WAV, an OGG, garbage and an empty file.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any StartSound so sound plays without a real device; the last argument
        // overwrites any value already present.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A folder of its own: tests run in parallel processes.
        folder = std::string(TARNHAL_TEST_TMP) + "/sounds_" + std::to_string(getpid());
        mkdir(folder.c_str(), 0755);
        CopyFile(std::string(TARNHAL_SOURCE_DIR) + "/data/resources/sounds/click.wav",
                 folder + "/click.wav");
        CopyFile(std::string(TARNHAL_SOURCE_DIR) + "/tests/platform/fixtures/tone.ogg",
                 folder + "/tone.ogg");
        // The text starts with RIFF but decodes as no wave. Together with the empty ogg, it gives
        // the two reasons the refusal test expects.
        std::ofstream(folder + "/garbage.wav") << "RIFF but nothing that decodes as a wave";
        std::ofstream(folder + "/empty.ogg");
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));
        manager.RegisterConstructor<Sound>("wav");
        manager.RegisterConstructor<Sound>("ogg");
    }

    // Undoes the mount made in SetUp.
    void TearDown() override { PHYSFS_unmount(folder.c_str()); }

    std::string folder;
    ResourceManager manager;
};

TEST_F(SoundTest, LoadsSharesPlaysAndStops)
{
    ASSERT_TRUE(StartSound());
    EXPECT_TRUE(Sound::Enabled);
    SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);

    ResourceHandle<Sound> first, second, ambient;
    ASSERT_TRUE(manager.Get(first, "click.wav"));
    ASSERT_TRUE(manager.Get(second, "click.wav"));
    ASSERT_TRUE(manager.Get(ambient, "tone.ogg"));
    // Two Gets of one name share a single object with a count of 2.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.Get()->GetReferenceCount(), 2);

    ambient.Get()->SetLoop(true);
    ambient.Get()->Play();
    first.Get()->SetLoop(true);
    first.Get()->Play();
    int channel = first.Get()->GetChannel();
    EXPECT_TRUE(SoundLibrary::IsPlaying(channel));
    // The second holder stops the channel the first one started.
    second.Get()->Stop();
    EXPECT_FALSE(SoundLibrary::IsPlaying(channel));
    EXPECT_TRUE(SoundLibrary::IsPlaying(ambient.Get()->GetChannel()));

    // Once that channel is taken by another play, stopping through the old
    // handle leaves the new play alone.
    ambient.Get()->Play();
    int reused = ambient.Get()->GetChannel();
    first.Get()->Stop();
    EXPECT_TRUE(SoundLibrary::IsPlaying(reused));
    // Stopping every channel leaves the next test with silent channels.
    SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);
    EXPECT_FALSE(SoundLibrary::IsPlaying(reused));
}

TEST_F(SoundTest, LoopModeBelongsToEachSound)
{
    ASSERT_TRUE(StartSound());
    ResourceHandle<Sound> ambient, door;
    ASSERT_TRUE(manager.Get(ambient, "tone.ogg"));
    ambient.Get()->SetLoop(true);
    // Sound::Looping is set through SetLoop, but IsLooping reports each sound's own mode, which is
    // what the later checks rely on.
    EXPECT_TRUE(Sound::Looping);
    // A sound first loaded after an ambient loop started does not loop.
    ASSERT_TRUE(manager.Get(door, "click.wav"));
    EXPECT_TRUE(ambient.Get()->IsLooping());
    EXPECT_FALSE(door.Get()->IsLooping());
    door.Get()->SetLoop(false);
    EXPECT_TRUE(ambient.Get()->IsLooping());
}

TEST_F(SoundTest, NeverPlayedSoundStopsNothing)
{
    ASSERT_TRUE(StartSound());
    ResourceHandle<Sound> playing, idle;
    ASSERT_TRUE(manager.Get(playing, "tone.ogg"));
    ASSERT_TRUE(manager.Get(idle, "click.wav"));
    playing.Get()->SetLoop(true);
    playing.Get()->Play();
    idle.Get()->Stop();
    // A sound that never played reports channel 0, and its Stop leaves the looping sound playing.
    EXPECT_EQ(idle.Get()->GetChannel(), 0);
    EXPECT_TRUE(SoundLibrary::IsPlaying(playing.Get()->GetChannel()));
    SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);
}

TEST_F(SoundTest, RefusesGarbageEmptyAndMissingFiles)
{
    ASSERT_TRUE(StartSound());
    const struct
    {
        const char* name;
        const char* reason;
    } files[] = {
        {"garbage.wav", ": not a WAV or OGG sound"},
        {"empty.ogg", ": the file is empty or unreadable"},
        {"missing.wav", ""},
    };
    // A missing file gets no reason; the other two append the load error after a colon.
    for (const auto& file : files) {
        const char* name = file.name;
        ResourceHandle<Sound> handle;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(manager.Get(handle, name)) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Could not load resource '") + name + "'" + file.reason + "\n");
        // The empty handle's default sound does nothing when used.
        handle.Get()->SetLoop(true);
        handle.Get()->Play();
        handle.Get()->Stop();
        EXPECT_FALSE(handle.Get()->IsLoaded());
    }
}

TEST_F(SoundTest, AGoodLoadAfterAFailedOneHasNoReason)
{
    ASSERT_TRUE(StartSound());
    Sound sound;
    // GetLoadError keeps the last failure's reason until a later successful load clears it.
    EXPECT_FALSE(sound.Load("garbage.wav"));
    EXPECT_EQ(sound.GetLoadError(), "not a WAV or OGG sound");
    EXPECT_TRUE(sound.Load("click.wav"));
    EXPECT_EQ(sound.GetLoadError(), "");
}

TEST_F(SoundTest, WithoutADeviceTheGameRunsSilent)
{
    // The threadsafe style runs the statement in a freshly started child process, so the changed
    // driver variable and the failed start stay out of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if every silent condition holds: start fails with its message,
    // sound stays disabled, the load fails and SetLoop leaves Looping false.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            testing::internal::CaptureStdout();
            bool started = StartSound();
            std::string out = testing::internal::GetCapturedStdout();
            Sound sound;
            bool loaded = sound.Load("click.wav");
            sound.SetLoop(true);
            bool silent = !started && !Sound::Enabled && !loaded && !Sound::Looping &&
                          out == "FMOD failed to initialise\n";
            std::exit(silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}
