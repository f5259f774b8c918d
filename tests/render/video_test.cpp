/*
 * Drives VideoStream through a FakeVideoSink and checks its texture pool, its buffering and
 * playing states, frame timing, stamp drawing and its limits on frame size, pool count and read
 * size. Each test opens a clip by a name found through the virtual file system. It then calls
 * Update with a rising clock and reads back the stream's free and ready lists, its display and
 * cursor textures, or the sink's counters and texels. Frames are recognised by colour: SolidIndex
 * matches a texture's centre texel against the known colours of the solid fixtures. The fixture
 * adds the fixture and data folders to the search path once per suite and keeps a clock in now
 * that rises in 1 ms steps.
 */
#include "FakeVideoSink.h"

#include "core/VirtualFileSystem.h"
#include "render/VideoStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The frame colours of fixtures/solid.m1v, in display order.
const int kSolid[12][3] = {
    {200, 40, 40},   {40, 200, 40}, {40, 40, 200}, {200, 200, 40}, {40, 200, 200}, {200, 40, 200},
    {220, 220, 220}, {30, 30, 30},  {160, 96, 32}, {32, 160, 96},  {96, 32, 160},  {128, 128, 128},
};

// The "buffer" stamp, row by row (# white, . black).
const char* const kStamp[8] = {
    "..#.............#...#...........", "..#............#...#............",
    "..#.##..#...#.###.###..###..#.#.", "..##..#.#...#..#...#..#...#.##..",
    "..#...#.#...#..#...#..#####.#...", "..#...#.#...#..#...#..#.....#...",
    "..##..#.#..##..#...#..#...#.#...", "..#.##...##.#..#...#...###..#...",
};

// MPEG's colour conversion and quantiser move a solid colour by a few steps.
const int kTolerance = 12;

// Index into kSolid of the colour a texture shows at its centre; -1 for none.
int SolidIndex(const FakeVideoSink& sink, unsigned int texture)
{
    const FakeVideoSink::Texels& texels = sink.textures.at(texture);
    // Only the centre texel is sampled, e.g. (32, 24) for a 64 x 48 frame, so the colour is judged
    // away from the frame's edges.
    const unsigned char* p = sink.At(texture, texels.width / 2, texels.height / 2);
    // Returns the first colour, in kSolid order, whose three channels each lie within kTolerance
    // of the texel.
    for (int i = 0; i < 12; ++i) {
        if (std::abs(p[0] - kSolid[i][0]) <= kTolerance &&
            std::abs(p[1] - kSolid[i][1]) <= kTolerance &&
            std::abs(p[2] - kSolid[i][2]) <= kTolerance)
            return i;
    }
    // -1 makes any comparison against an expected list of indices fail visibly.
    return -1;
}

// Writes bytes to a folder of this process on the virtual file system and
// returns the name to open.
std::string ScratchVideo(const std::string& name, const std::vector<unsigned char>& bytes)
{
    // The lambda runs only on the first call, so the folder is made and added to the search path
    // once per process; later calls only write files into it.
    static const std::string folder = [] {
        const std::string path =
            std::string(TARNHAL_TEST_TMP) + "/video_" + std::to_string(getpid());
        std::system(("mkdir -p '" + path + "'").c_str());
        VirtualFileSystem::AddToSearchPath(path);
        return path;
    }();
    // Writing an existing name replaces its bytes, so one name can be reused for each case. The
    // temporary stream is flushed and closed at the end of this statement, before the name is
    // returned.
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The bare name is returned, not the full path, because the folder is on the search path.
    return name;
}

// fixtures/solid.m1v with its sequence header claiming another frame size.
std::vector<unsigned char> SolidResized(int width, int height)
{
    std::ifstream file(TARNHAL_SOURCE_DIR "/tests/render/fixtures/solid.m1v", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // The bound i + 7 < size keeps bytes i to i + 6 in range. Every sequence header found is
    // rewritten, so a file with repeated headers still declares one size.
    for (size_t i = 0; i + 7 < bytes.size(); ++i) {
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && bytes[i + 3] == 0xB3) {
            // The header packs width and height as 12 bits each across three bytes. For 2049 x
            // 2048 (0x801 x 0x800) the three bytes become 0x80, 0x18 and 0x00.
            bytes[i + 4] = static_cast<unsigned char>(width >> 4);
            bytes[i + 5] = static_cast<unsigned char>(((width & 0xF) << 4) | (height >> 8));
            bytes[i + 6] = static_cast<unsigned char>(height & 0xFF);
        }
    }
    return bytes;
}

class VideoStreamTest : public ::testing::Test
{
protected:
    // Runs once before the suite's tests, so fixture clips open by bare name and game clips by
    // paths under data.
    static void SetUpTestSuite()
    {
        VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/tests/render/fixtures");
        VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data");
    }

    // Updates a game running at 1000 frames/s until the stream returns
    // `state`; false when it does not within `steps` updates.
    bool RunUntil(VideoStream& stream, int state, int steps = 2000)
    {
        for (int i = 0; i < steps; ++i) {
            // Fixed 1 ms steps: the default 2000 steps cover 2 s of clock.
            now += 0.001f;
            if (stream.Update(now) == state)
                return true;
        }
        return false;
    }

    // gtest builds a new fixture object for each test, so every test starts with a fresh sink and
    // a clock at zero.
    FakeVideoSink sink;
    float now = 0.0f;
};

TEST_F(VideoStreamTest, OpenShowsTheFirstPictureAndMakesThePool)
{
    VideoStream stream(&sink);
    // With a pool of 5, Open decodes the first picture straight into the display texture, makes
    // five more textures at the frame size, and leaves the stream buffering with nothing ready.
    ASSERT_TRUE(stream.Open("solid.m1v", 5));
    EXPECT_EQ(64, stream.GetWidth());
    EXPECT_EQ(48, stream.GetHeight());
    EXPECT_EQ(5u, stream.GetFreeList().size());
    EXPECT_TRUE(stream.GetReadyList().empty());
    EXPECT_EQ(VideoStream::StateBuffering, stream.GetState());
    EXPECT_EQ(0, SolidIndex(sink, stream.GetDisplayTexture()));
    for (const auto& texture : sink.textures) {
        EXPECT_EQ(64, texture.second.width);
        EXPECT_EQ(48, texture.second.height);
    }
}

TEST_F(VideoStreamTest, BuffersFiveFramesThenPlays)
{
    VideoStream stream(&sink);
    ASSERT_TRUE(stream.Open("solid.m1v", 5));
    int buffering = 0;
    int result = VideoStream::StateBuffering;
    // The cap of 1000 steps ends a stream stuck in buffering. The ready list is checked on every
    // step never to hold more than the pool of 5.
    while (result == VideoStream::StateBuffering && buffering < 1000) {
        EXPECT_LE(stream.GetReadyList().size(), 5u);
        now += 0.001f;
        result = stream.Update(now);
        ++buffering;
    }
    EXPECT_EQ(VideoStream::StatePlaying, result);
    EXPECT_EQ(5u, stream.GetReadyList().size());
    EXPECT_TRUE(stream.GetFreeList().empty());
    // Decoded in order: frame 0 went to the display in Open.
    std::vector<int> pool;
    for (unsigned int texture : stream.GetReadyList())
        pool.push_back(SolidIndex(sink, texture));
    // Frame 0 has been on display since Open, so the five pool textures hold frames 1 to 5.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), pool);
}

TEST_F(VideoStreamTest, FirstAdvanceIsPassedOverThenFramesFollowInOrder)
{
    VideoStream stream(&sink);
    ASSERT_TRUE(stream.Open("solid.m1v", 5));
    ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
    const unsigned int before = stream.GetDisplayTexture();
    // The frame period has passed since time 0: this update advances.
    now = 0.5f;
    EXPECT_EQ(VideoStream::StatePlaying, stream.Update(now));
    EXPECT_EQ(before, stream.GetDisplayTexture());
    EXPECT_EQ(0, SolidIndex(sink, stream.GetDisplayTexture()));
    EXPECT_EQ(stream.GetReadyList().front(), stream.GetCursorTexture());

    // Every later advance shows the next decoded frame; frame 1 is never shown.
    std::vector<int> shown;
    unsigned int display = stream.GetDisplayTexture();
    for (int i = 0; i < 2000 && stream.GetState() == VideoStream::StatePlaying; ++i) {
        now += 0.001f;
        stream.Update(now);
        if (stream.GetDisplayTexture() != display) {
            display = stream.GetDisplayTexture();
            shown.push_back(SolidIndex(sink, display));
        }
    }
    ASSERT_GE(shown.size(), 4u);
    // shown[0] must be 2, then 3, 4 and so on. The first change is frame 2 because frame 1 sat at
    // the ready head during the advance that was passed over.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(static_cast<int>(i) + 2, shown[i]) << "advance " << i;
    EXPECT_EQ(0, sink.badUploads);
}

TEST_F(VideoStreamTest, PlaysTwentyFiveFramesPerSecond)
{
    VideoStream stream(&sink);
    ASSERT_TRUE(stream.Open("resources/videos/intro.m1v", 5));
    EXPECT_EQ(320, stream.GetWidth());
    EXPECT_EQ(240, stream.GetHeight());
    ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
    std::vector<float> changes;
    unsigned int display = stream.GetDisplayTexture();
    const float start = now;
    // Two seconds of 1 ms updates; at 25 frames a second that is 50 advances, and the stream must
    // stay playing throughout.
    while (now < start + 2.0f) {
        now += 0.001f;
        ASSERT_EQ(VideoStream::StatePlaying, stream.Update(now)) << "at " << now;
        if (stream.GetDisplayTexture() != display) {
            display = stream.GetDisplayTexture();
            changes.push_back(now);
        }
    }
    // 25 a second, less the advance that is passed over.
    EXPECT_GE(changes.size(), 47u);
    EXPECT_LE(changes.size(), 50u);
    // Consecutive changes must be one 40 ms period apart. The window from 0.0399 to 0.0425 allows
    // for the 1 ms update steps and float rounding in the summed clock.
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 0.0399f);
        EXPECT_LE(changes[i] - changes[i - 1], 0.0425f);
    }
}

TEST_F(VideoStreamTest, StoppedReturnsZeroAndResumesBuffering)
{
    VideoStream stream(&sink);
    ASSERT_TRUE(stream.Open("solid.m1v", 5));
    // One 1 ms update still returns buffering, so the stop lands in the middle of buffering.
    ASSERT_EQ(VideoStream::StateBuffering, stream.Update(0.001f));
    stream.SetStopped(true);
    // These are snapshots: while stopped, Update must return StateStopped and neither decode into
    // the ready list nor upload, even across 5 s of clock.
    const auto ready = stream.GetReadyList();
    const int uploads = sink.frameUploads;
    for (int i = 1; i <= 50; ++i)
        EXPECT_EQ(VideoStream::StateStopped, stream.Update(0.1f * i));
    EXPECT_EQ(ready, stream.GetReadyList());
    EXPECT_EQ(uploads, sink.frameUploads);

    // Clearing the stop returns the stream to buffering, not playing, and even a jump to 5 s still
    // buffers first.
    stream.SetStopped(false);
    EXPECT_EQ(VideoStream::StateBuffering, stream.GetState());
    EXPECT_EQ(VideoStream::StateBuffering, stream.Update(5.0f));
}

TEST_F(VideoStreamTest, SlowGameRebuffersWithTheStampAndPassesOverAgain)
{
    VideoStream stream(&sink);
    ASSERT_TRUE(stream.Open("resources/videos/intro.m1v", 5));
    ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
    // Each slow frame advances once but decodes one parser step only.
    int result = VideoStream::StatePlaying;
    // Each 100 ms step uses up ready frames faster than one decode step refills them, so within 50
    // steps the list runs dry and the stream drops back to buffering.
    for (int i = 0; i < 50 && result != VideoStream::StateBuffering; ++i) {
        now += 0.1f;
        result = stream.Update(now);
    }
    ASSERT_EQ(VideoStream::StateBuffering, result);
    EXPECT_TRUE(stream.GetReadyList().empty());
    // With the ready list empty, the cursor texture is 0.
    EXPECT_EQ(0u, stream.GetCursorTexture());
    const unsigned int display = stream.GetDisplayTexture();
    // The 32 x 8 stamp is expected one texel in from the top-left corner, covering (1, 1) to (32,
    // 8), in pure white or black on all three channels.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            const unsigned char* p = sink.At(display, x + 1, y + 1);
            const int expected = kStamp[y][x] == '#' ? 255 : 0;
            ASSERT_EQ(expected, p[0]) << x << "," << y;
            ASSERT_EQ(expected, p[1]) << x << "," << y;
            ASSERT_EQ(expected, p[2]) << x << "," << y;
        }
    }

    // After rebuffering the pool is full again. As at the start, the first advance (50 ms, more
    // than one 40 ms period) is passed over: the display is unchanged and the cursor is at the
    // ready head.
    ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
    EXPECT_EQ(5u, stream.GetReadyList().size());
    now += 0.05f;
    stream.Update(now);
    EXPECT_EQ(display, stream.GetDisplayTexture());
    EXPECT_EQ(stream.GetReadyList().front(), stream.GetCursorTexture());
}

TEST_F(VideoStreamTest, MissingFilePrintsItsNameAndStaysInert)
{
    VideoStream stream(&sink);
    testing::internal::CaptureStdout();
    // Open fails and prints the name as it was given. Updates afterwards still return playing or
    // buffering rather than an error, and no texture is ever made.
    EXPECT_FALSE(stream.Open("videos/none.m1v", 5));
    EXPECT_EQ("Could not open 'videos/none.m1v'\n", testing::internal::GetCapturedStdout());
    for (int i = 0; i < 200; ++i) {
        const int result = stream.Update(0.013f * i);
        EXPECT_TRUE(result == VideoStream::StatePlaying || result == VideoStream::StateBuffering)
            << result;
    }
    EXPECT_EQ(0, sink.created);
    // A display texture of 0 means no texture.
    EXPECT_EQ(0u, stream.GetDisplayTexture());
}

TEST_F(VideoStreamTest, FramesAboveTheTextureLimitFailOpen)
{
    // A largest side of 32 cannot hold 64 x 48 frames, so Open refuses before creating any
    // texture, and later Updates create none either.
    sink.maxSide = 32;
    VideoStream stream(&sink);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(stream.Open("solid.m1v", 5));
    EXPECT_EQ("Video 'solid.m1v' has frames of 64 x 48, larger than the largest texture\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(0, sink.created);
    for (int i = 0; i < 50; ++i)
        stream.Update(0.05f * i);
    EXPECT_EQ(0, sink.created);
}

TEST_F(VideoStreamTest, FileWithoutPicturesSaysSo)
{
    // A zero-byte file and a fixture without a picture get the same message. A fresh stream per
    // name keeps one failure from touching the next.
    const std::string empty = ScratchVideo("empty.m1v", {});
    for (const std::string& name : {std::string("not_a_video.m1v"), empty}) {
        VideoStream stream(&sink);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(stream.Open(name, 5));
        EXPECT_EQ("Video '" + name + "' has no picture before its end\n",
                  testing::internal::GetCapturedStdout());
        EXPECT_EQ(0, sink.created);
    }
}

// However large the textures may be, frames above 2048 x 2048 pixels are
// refused, and the pool keeps at most 64 MB of frames.
TEST_F(VideoStreamTest, FrameAreaAndPoolBytesAreBounded)
{
    sink.maxSide = 16384;
    const struct
    {
        int width, height;
        bool opens;
        size_t pool;
        // The decoder rounds the sides up to whole macroblocks of 16; the
        // line gives the size the file declares.
        const char* size;
    } cases[] = {{4095, 4095, false, 0, "4095 x 4095"},
                 {2049, 2048, false, 0, "2049 x 2048"},
                 {2048, 2048, true, 5, "2048 x 2048"}};
    // 4095 x 4095 is the largest size the 12-bit fields hold, and 2049 x 2048 is one over in
    // width; both are refused. 2048 x 2048 opens, and the 60 textures asked for shrink to 5 under
    // the byte bound.
    for (const auto& c : cases) {
        const std::string size = c.size;
        const std::string name = ScratchVideo("large.m1v", SolidResized(c.width, c.height));
        // A fresh sink for each case makes created count only that case's textures, and its raised
        // maxSide leaves only the stream's own bounds to decide.
        FakeVideoSink own;
        own.maxSide = 16384;
        VideoStream stream(&own);
        testing::internal::CaptureStdout();
        EXPECT_EQ(stream.Open(name, 60), c.opens) << size;
        const std::string out = testing::internal::GetCapturedStdout();
        if (!c.opens) {
            EXPECT_EQ("Video 'large.m1v' has frames of " + size + ", larger than the game plays\n",
                      out);
            EXPECT_EQ(0, own.created) << size;
            continue;
        }
        EXPECT_EQ(c.pool, stream.GetFreeList().size()) << size;
    }
}

TEST_F(VideoStreamTest, PoolCountIsClamped)
{
    const struct
    {
        int asked;
        size_t made;
    } cases[] = {{-3, 5}, {0, 5}, {1, 1}, {2, 2}, {60, 60}, {1000, 60}};
    for (const auto& c : cases) {
        FakeVideoSink own;
        VideoStream stream(&own);
        ASSERT_TRUE(stream.Open("tiny.m1v", c.asked));
        EXPECT_EQ(c.made, stream.GetFreeList().size()) << c.asked;
    }
}

TEST_F(VideoStreamTest, ReadSizeIsClamped)
{
    const struct
    {
        int asked;
        int kept;
    } cases[] = {{-1, 8000},        {0, 8000},          {1, 1},
                 {4096, 4096},      {1 << 20, 1 << 20}, {(1 << 20) + 1, 1 << 20},
                 {1 << 30, 1 << 20}};
    for (const auto& c : cases) {
        VideoStream stream(&sink);
        ASSERT_TRUE(stream.Open("tiny.m1v", 5));
        // Every freshly opened stream starts with a read size of 8000.
        EXPECT_EQ(8000, stream.GetReadBufferSize());
        stream.SetBufferSize(c.asked);
        EXPECT_EQ(c.kept, stream.GetReadBufferSize()) << c.asked;
    }
}

// A read size changed in the middle of play: the decoder may still hold the
// old buffer, which must stay valid (AddressSanitizer watches).
TEST_F(VideoStreamTest, ReadSizeChangesDuringPlay)
{
    VideoStream stream(&sink);
    ASSERT_TRUE(stream.Open("resources/videos/intro.m1v", 5));
    stream.SetBufferSize(100);
    int ended = 0;
    for (int i = 0; i < 20000 && ended == 0; ++i) {
        // Every seventh update sets a size from 50 to 349 bytes, so reads and buffer changes
        // interleave for the whole clip.
        if (i % 7 == 0)
            stream.SetBufferSize(50 + (i % 300));
        now += 0.001f;
        // ended becomes 1 on StateEnded, which stops the loop; 20000 steps of 1 ms give 20 s of
        // clock for the clip to finish.
        ended = stream.Update(now) == VideoStream::StateEnded;
    }
    EXPECT_EQ(1, ended);
    EXPECT_EQ(0, sink.badUploads);
}

// Whole, cut inside a picture, or without the end code: each stream ends.
TEST_F(VideoStreamTest, EveryFixtureEnds)
{
    for (const char* name :
         {"solid.m1v", "solid_truncated.m1v", "solid_noend.m1v", "tiny.m1v", "two_sizes.m1v"}) {
        FakeVideoSink own;
        VideoStream stream(&own);
        ASSERT_TRUE(stream.Open(name, 5)) << name;
        float time = 0.0f;
        int result = 0;
        // 5000 steps of 1 ms, 5 s of clock, within which each fixture must reach StateEnded.
        for (int i = 0; i < 5000 && result != VideoStream::StateEnded; ++i) {
            time += 0.001f;
            result = stream.Update(time);
        }
        EXPECT_EQ(VideoStream::StateEnded, result) << name;
        EXPECT_EQ(0, own.badUploads) << name;
    }
}

TEST_F(VideoStreamTest, FramesOfAnotherSizeAreSkipped)
{
    VideoStream stream(&sink);
    // A pool of 60 has room for every frame of the first size to stay in the ready list until the
    // end.
    ASSERT_TRUE(stream.Open("two_sizes.m1v", 60));
    ASSERT_TRUE(RunUntil(stream, VideoStream::StateEnded, 5000));
    // The 32 x 16 frames after the first sequence never reach the textures.
    std::vector<int> pool;
    for (unsigned int texture : stream.GetReadyList())
        pool.push_back(SolidIndex(sink, texture));
    // Frames 1 to 11 of the first size fill the ready list in order, with frame 0 on display.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), pool);
    EXPECT_EQ(0, sink.badUploads);
}

TEST_F(VideoStreamTest, NoStampOnFramesTooSmallForIt)
{
    VideoStream stream(&sink);
    // The frames are 32 wide, but a stamp drawn from column 1 needs 33 columns. Rebuffering must
    // therefore make no partial upload at all.
    ASSERT_TRUE(stream.Open("tiny.m1v", 1));
    ASSERT_EQ(32, stream.GetWidth());
    ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
    int result = VideoStream::StatePlaying;
    for (int i = 0; i < 20 && result != VideoStream::StateBuffering; ++i) {
        now += 0.1f;
        result = stream.Update(now);
    }
    ASSERT_EQ(VideoStream::StateBuffering, result);
    EXPECT_EQ(0, sink.partUploads);
    EXPECT_EQ(0, sink.badUploads);
}

TEST_F(VideoStreamTest, DestructorDeletesEveryTexture)
{
    {
        VideoStream stream(&sink);
        ASSERT_TRUE(stream.Open("solid.m1v", 5));
        ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
        now += 0.1f;
        stream.Update(now);
    }
    // Six textures, the display texture from Open plus a pool of five. All are deleted when the
    // stream leaves scope, which empties the sink's map.
    EXPECT_EQ(6, sink.created);
    EXPECT_EQ(6, sink.deleted);
    EXPECT_TRUE(sink.textures.empty());
}

TEST_F(VideoStreamTest, DumpListsFreeThenReady)
{
    VideoStream stream(&sink);
    ASSERT_TRUE(stream.Open("solid.m1v", 3));
    // Updates with the clock held at 1 ms decode without advancing until a frame is ready, which
    // leaves two of the three free.
    stream.Update(0.001f);
    while (stream.GetReadyList().empty())
        stream.Update(0.001f);
    // The expected text is built from the lists themselves, so the test checks the format and
    // order (free first as fl, then ready as al) and not the texture numbers.
    std::string expected = "===========frame==================\n";
    for (unsigned int texture : stream.GetFreeList())
        expected += "fl: " + std::to_string(texture) + "\n";
    for (unsigned int texture : stream.GetReadyList())
        expected += "al: " + std::to_string(texture) + "\n";
    testing::internal::CaptureStdout();
    stream.Dump();
    EXPECT_EQ(expected, testing::internal::GetCapturedStdout());
    EXPECT_EQ(2u, stream.GetFreeList().size());
}

} // namespace
