/*
 * GL tests of VideoStream: frame textures sized to the video, frame colours reaching the textures
 * in display order, drawing of the display texture, the stamp shown while rebuffering, and ending
 * on cut or endless streams. The solid-colour fixture has twelve frames of known colours.
 * ReadTexture reads a texture's level 0 back as tightly packed RGB, and Near compares a pixel
 * against a colour within kTolerance. RunUntil advances the shared clock 1 ms per Update until the
 * stream reports a given state.
 */
#include "../gl/GLTestSupport.h"

#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "render/VideoStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using gltest::Picture;
using gltest::Rgb;

// The frame colours of fixtures/solid.m1v, in display order.
const int kSolid[12][3] = {
    {200, 40, 40},   {40, 200, 40}, {40, 40, 200}, {200, 200, 40}, {40, 200, 200}, {200, 40, 200},
    {220, 220, 220}, {30, 30, 30},  {160, 96, 32}, {32, 160, 96},  {96, 32, 160},  {128, 128, 128},
};

// Eight rows of 32 cells, '#' for white and '.' for black. The rebuffering test expects this
// pattern in the display texture starting at texel (1, 1).
const char* const kStamp[8] = {
    "..#.............#...#...........", "..#............#...#............",
    "..#.##..#...#.###.###..###..#.#.", "..##..#.#...#..#...#..#...#.##..",
    "..#...#.#...#..#...#..#####.#...", "..#...#.#...#..#...#..#.....#...",
    "..##..#.#..##..#...#..#...#.#...", "..#.##...##.#..#...#...###..#...",
};

// Per-channel tolerance for the lossy decoding of the video frames.
const int kTolerance = 12;

bool Near(const unsigned char* p, const int* colour)
{
    return std::abs(p[0] - colour[0]) <= kTolerance && std::abs(p[1] - colour[1]) <= kTolerance &&
           std::abs(p[2] - colour[2]) <= kTolerance;
}

// A texture's level 0 as GL holds it: its size and packed RGB texels.
struct TexImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // Index (y × width + x) × 3 assumes rows with no padding. This holds because ReadTexture sets
    // the pack alignment to 1.
    const unsigned char* At(int x, int y) const { return &rgb[(y * width + x) * 3]; }
};

TexImage ReadTexture(unsigned int texture)
{
    TexImage image;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    // With the default alignment of 4, a row whose byte count is not a multiple of 4 would be
    // padded and At would drift.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

class VideoGLTest : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/tests/render/fixtures");
    }

    // A game at 1000 frames/s until the stream returns `state`.
    bool RunUntil(VideoStream& stream, int state, int steps = 5000)
    {
        // Gives up and returns false after `steps` updates, which is 5 seconds of game time by
        // default.
        for (int i = 0; i < steps; ++i) {
            now += 0.001f;
            if (stream.Update(now) == state)
                return true;
        }
        return false;
    }

    // The clock is kept on the fixture, so later Update calls in a test continue forward from
    // where RunUntil stopped.
    float now = 0.0f;
};

TEST_F(VideoGLTest, TexturesHaveExactlyTheFrameSize)
{
    const struct
    {
        const char* name;
        int width, height;
    } cases[] = {{"solid.m1v", 64, 48}, {"resources/videos/intro.m1v", 320, 240}};
    for (const auto& c : cases) {
        VideoStream stream;
        // Opened with 5, the free list plus the display texture are expected to make six textures,
        // each exactly the frame size.
        ASSERT_TRUE(stream.Open(c.name, 5)) << c.name;
        std::vector<unsigned int> textures(stream.GetFreeList().begin(),
                                           stream.GetFreeList().end());
        textures.push_back(stream.GetDisplayTexture());
        EXPECT_EQ(6u, textures.size());
        for (unsigned int texture : textures) {
            const TexImage image = ReadTexture(texture);
            EXPECT_EQ(c.width, image.width) << c.name;
            EXPECT_EQ(c.height, image.height) << c.name;
        }
    }
}

TEST_F(VideoGLTest, FramesReachTheTexturesInTheirColours)
{
    VideoStream stream;
    ASSERT_TRUE(stream.Open("solid.m1v", 5));
    // Right after Open, the display texture must already hold frame 0. It is sampled every 7
    // texels.
    const TexImage first = ReadTexture(stream.GetDisplayTexture());
    for (int y = 0; y < first.height; y += 7)
        for (int x = 0; x < first.width; x += 7)
            ASSERT_TRUE(Near(first.At(x, y), kSolid[0])) << x << "," << y;

    ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
    int expected = 1;
    // The ready list is expected to hold frames 1 onward, in display order.
    for (unsigned int texture : stream.GetReadyList()) {
        const TexImage image = ReadTexture(texture);
        EXPECT_TRUE(Near(image.At(32, 24), kSolid[expected])) << "frame " << expected;
        ++expected;
    }

    // Passed over, then frame 2 on display.
    now += 0.05f;
    stream.Update(now);
    now += 0.05f;
    stream.Update(now);
    EXPECT_TRUE(Near(ReadTexture(stream.GetDisplayTexture()).At(10, 40), kSolid[2]));
}

TEST_F(VideoGLTest, DrawShowsTheDisplayTexture)
{
    VideoStream stream;
    ASSERT_TRUE(stream.Open("solid.m1v", 5));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, ScreenWidth, ScreenHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The checks use a point inside the drawn area, (164, 148), and a point left of it, (90, 148),
    // which must stay black.
    stream.Draw(KVector2(100.0f, 100.0f), KVector2(228.0f, 196.0f));
    glDisable(GL_TEXTURE_2D);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const Rgb inside = picture.At(164, 148);
    const unsigned char pixel[3] = {static_cast<unsigned char>(inside.r),
                                    static_cast<unsigned char>(inside.g),
                                    static_cast<unsigned char>(inside.b)};
    EXPECT_TRUE(Near(pixel, kSolid[0])) << inside.r << " " << inside.g << " " << inside.b;
    const Rgb outside = picture.At(90, 148);
    EXPECT_EQ(0, outside.r + outside.g + outside.b);
}

TEST_F(VideoGLTest, RebufferingStampsTheDisplayTexture)
{
    VideoStream stream;
    ASSERT_TRUE(stream.Open("resources/videos/intro.m1v", 5));
    ASSERT_TRUE(RunUntil(stream, VideoStream::StatePlaying));
    int result = VideoStream::StatePlaying;
    // Steps of 0.1 s run the clock faster than frames can be decoded. The stream is expected to
    // run dry and report StateBuffering within 50 steps.
    for (int i = 0; i < 50 && result != VideoStream::StateBuffering; ++i) {
        now += 0.1f;
        result = stream.Update(now);
    }
    ASSERT_EQ(VideoStream::StateBuffering, result);
    const TexImage image = ReadTexture(stream.GetDisplayTexture());
    ASSERT_EQ(320, image.width);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            const unsigned char* p = image.At(x + 1, y + 1);
            // The stamp is compared exactly, with no tolerance: each cell must be pure white or
            // pure black.
            const int expected = kStamp[y][x] == '#' ? 255 : 0;
            ASSERT_EQ(expected, p[0]) << x << "," << y;
            ASSERT_EQ(expected, p[1]) << x << "," << y;
            ASSERT_EQ(expected, p[2]) << x << "," << y;
        }
    }
}

TEST_F(VideoGLTest, CutAndEndlessStreamsEnd)
{
    // Both a truncated stream and one without an end marker must reach StateEnded within
    // RunUntil's 5000 steps.
    for (const char* name : {"solid_truncated.m1v", "solid_noend.m1v"}) {
        VideoStream stream;
        ASSERT_TRUE(stream.Open(name, 5)) << name;
        EXPECT_TRUE(RunUntil(stream, VideoStream::StateEnded)) << name;
    }
}

} // namespace
