/*
 * Checks the path from track text to animation. Track text is parsed by CfoDocument, and
 * ReadTrackFile turns it into TrackFile records of position and rotation keys. Those records feed
 * KeyframeTrack sampling and Animation. The tests cover which rows are dropped, how the frame
 * count is derived, and how a time becomes a frame when looping, holding or with no frames. They
 * also cover interpolation between keys, track lookup by name or id, and loading through the
 * virtual file system.
 */
#include "core/CfoDocument.h"
#include "core/VirtualFileSystem.h"
#include "render/Animation.h"
#include "render/AnimationTrackFile.h"

#include <gtest/gtest.h>

#include <physfs.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

TrackFile ReadText(const std::string& text)
{
    // A parse failure is reported, but the reader still runs on whatever the document holds.
    CfoDocument document;
    EXPECT_TRUE(document.Parse(text)) << text;
    TrackFile file;
    ReadTrackFile(document, file);
    return file;
}

KeyframeTrack TrackOf(const std::string& text)
{
    TrackFile file = ReadText(text);
    EXPECT_EQ(file.tracks.size(), 1u) << text;
    // Returns an empty track when there is none, so that a failed count check does not index an
    // empty vector.
    return file.tracks.empty() ? KeyframeTrack() : KeyframeTrack(file.tracks[0]);
}

// An animation over a scratch folder on the virtual file system.
class AnimationFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::string(TARNHAL_TEST_TMP) + "/animation_files";
        // The mkdir result is ignored because the folder may already exist. Mounting in each SetUp
        // and unmounting in TearDown keeps the folder mounted only during a test.
        mkdir(folder.c_str(), 0755);
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));
    }
    void TearDown() override { PHYSFS_unmount(folder.c_str()); }
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before Load reads it.
        std::ofstream(folder + "/" + name) << text;
    }
    std::string folder;
};

}

TEST(TrackFile, ReadsPositionAndRotationRowsWithWLast)
{
    // Position rows are {frame, x, y, z} and rotation rows {frame, x, y, z, w}. The track "empty"
    // has only an unknown key, so it is dropped. The frame count is the highest frame of any kept
    // key, 10 here.
    const TrackFile file = ReadText("cam={pos={{0,1,2,3}{10,4,5,6}}rot={{4,0.1,0.2,0.3,0.9}}}"
                                    "empty={other={{1,2,3,4}}}"
                                    "second={rot={{7,0,0,0,1}}}");
    ASSERT_EQ(file.tracks.size(), 2u);
    EXPECT_EQ(file.frameCount, 10);
    const TrackRecord& cam = file.tracks[0];
    EXPECT_EQ(cam.name, "cam");
    ASSERT_EQ(cam.positionKeys.size(), 2u);
    EXPECT_EQ(cam.positionKeys[1].frame, 10);
    EXPECT_FLOAT_EQ(cam.positionKeys[1].position.x, 4.0f);
    EXPECT_FLOAT_EQ(cam.positionKeys[1].position.z, 6.0f);
    ASSERT_EQ(cam.rotationKeys.size(), 1u);
    EXPECT_EQ(cam.rotationKeys[0].frame, 4);
    EXPECT_FLOAT_EQ(cam.rotationKeys[0].rotation.w, 0.9f);
    EXPECT_FLOAT_EQ(cam.rotationKeys[0].rotation.x, 0.1f);
    EXPECT_FLOAT_EQ(cam.rotationKeys[0].rotation.z, 0.3f);
    EXPECT_EQ(file.tracks[1].name, "second");
}

// Rows the reader must not take: a negative frame would make the frame count
// negative, a short row would leave numbers unset.
TEST(TrackFile, SkipsBadRows)
{
    const struct
    {
        const char* text;
        size_t positions;
        size_t rotations;
        int frameCount;
    } cases[] = {
        {"t={pos={{-5,1,1,1}{3,1,1,1}}}", 1, 0, 3},
        {"t={pos={{-5,1,1,1}}rot={{2,0,0,0,1}}}", 0, 1, 2},
        {"t={pos={{4,1,1}{2,1,1,1}}}", 1, 0, 2},
        {"t={rot={{9,0,0,1}{1,0,0,0,1}}}", 0, 1, 1},
        {"t={rot={{x,0,0,0,1}{1,0,0,0,1}}}", 0, 1, 1},
        {"t={pos={{}{1,0,0,0}}}", 1, 0, 1},
        {"t={pos={{-2147483648,0,0,0}}rot={{1,0,0,0,1}}}", 0, 1, 1},
    };
    for (const auto& c : cases) {
        const TrackFile file = ReadText(c.text);
        ASSERT_EQ(file.tracks.size(), 1u) << c.text;
        EXPECT_EQ(file.tracks[0].positionKeys.size(), c.positions) << c.text;
        EXPECT_EQ(file.tracks[0].rotationKeys.size(), c.rotations) << c.text;
        EXPECT_EQ(file.frameCount, c.frameCount) << c.text;
    }
    // A track left without keys is dropped, and the count stays 0.
    const TrackFile none = ReadText("t={pos={{-1,0,0,0}}rot={{2,0,0}}}");
    EXPECT_TRUE(none.tracks.empty());
    EXPECT_EQ(none.frameCount, 0);
}

Animation AnimationOf(const std::string& text)
{
    Animation animation;
    animation.Read(ReadText(text));
    return animation;
}

TEST(AnimationFrame, LoopsWrapsHoldsAndNeverDividesByZero)
{
    const struct
    {
        int frameCount; // from one key at that frame
        float seconds;  // since the start, at 5 frames a second
        bool looped;
        float frame;
    } cases[] = {
        {40, 9.0f, true, 5.0f},   {40, 9.0f, false, 40.0f}, {40, 8.0f, true, 40.0f},
        {40, 2.0f, false, 10.0f}, {40, 17.0f, true, 5.0f},  {0, 9.0f, true, 0.0f},
        {0, 9.0f, false, 0.0f},   {0, 0.0f, true, 0.0f},
    };
    for (const auto& c : cases) {
        Animation animation = AnimationOf("t={pos={{" + std::to_string(c.frameCount) + ",0,0,0}}}");
        ASSERT_EQ(animation.GetFrameCount(), c.frameCount);
        animation.speed = 5.0f;
        animation.looped = c.looped;
        animation.startTime = 100.0f;
        animation.time = 100.0f + c.seconds;
        const float frame = animation.GetFrame();
        EXPECT_FALSE(std::isnan(frame));
        EXPECT_NEAR(frame, c.frame, 1e-3f)
            << c.frameCount << " frames, " << c.seconds << " s, looped " << c.looped;
    }
}

TEST(KeyframeSampling, NeutralOutsideTheKeysAndLinearInside)
{
    // One key forms no interval, so every time, even the key's own frame, gives the neutral
    // position 0 and rotation w = 1.
    const KeyframeTrack single = TrackOf("t={pos={{0,5,5,5}}rot={{0,0,0.7071,0,0.7071}}}");
    for (float t : {-1.0f, 0.0f, 3.0f}) {
        EXPECT_FLOAT_EQ(single.SamplePosition(t).position.x, 0.0f);
        EXPECT_FLOAT_EQ(single.SampleRotation(t).rotation.w, 1.0f);
    }
    const KeyframeTrack track = TrackOf("t={pos={{10,0,0,0}{20,10,-20,40}}}");
    const struct
    {
        float t;
        float x, y, z;
        int frame;
    } cases[] = {
        {9.9f, 0, 0, 0, 9},      {10.0f, 0, 0, 0, 10}, {12.5f, 2.5f, -5, 10, 12},
        {19.0f, 9, -18, 36, 19}, {20.0f, 0, 0, 0, 20}, {25.0f, 0, 0, 0, 25},
    };
    for (const auto& c : cases) {
        const PositionKey key = track.SamplePosition(c.t);
        EXPECT_EQ(key.frame, c.frame) << c.t;
        EXPECT_NEAR(key.position.x, c.x, 1e-4f) << c.t;
        EXPECT_NEAR(key.position.y, c.y, 1e-4f) << c.t;
        EXPECT_NEAR(key.position.z, c.z, 1e-4f) << c.t;
    }
}

TEST(KeyframeSampling, OutOfOrderKeysStayInFileOrder)
{
    const KeyframeTrack track = TrackOf("t={pos={{20,10,0,0}{0,0,0,0}{10,5,0,0}}}");
    ASSERT_EQ(track.positionKeys.size(), 3u);
    EXPECT_EQ(track.positionKeys[0].frame, 20);
    // The intervals are [20, 0), which is empty, and [0, 10): frame 15 lies in
    // none, though keys at 10 and 20 surround it.
    EXPECT_FLOAT_EQ(track.SamplePosition(15.0f).position.x, 0.0f);
    // Frame 5 lies half-way through [0, 10), so x is half of 5.
    EXPECT_NEAR(track.SamplePosition(5.0f).position.x, 2.5f, 1e-4f);
}

TEST(KeyframeSampling, RotationsTakeTheShorterPath)
{
    // A quarter turn about z at frame 10, given as its negative quaternion:
    // half-way, the shorter path has turned an eighth, the longer three.
    const KeyframeTrack track = TrackOf("t={rot={{0,0,0,0,1}{10,0,0,-0.7071068,-0.7071068}}}");
    const KQuaternion q = track.SampleRotation(5.0f).rotation;
    // cos(π/8) ≈ 0.924 for a sixteenth of a turn per component, that is an eighth of a turn in
    // all. The norm check shows the result stays a unit quaternion.
    EXPECT_NEAR(std::fabs(q.w), std::cos(3.14159265f / 8.0f), 1e-3f);
    EXPECT_NEAR(std::fabs(q.z), std::sin(3.14159265f / 8.0f), 1e-3f);
    EXPECT_NEAR(q.Norm(), 1.0f, 1e-4f);
    // The interval's start is its first key (either sign is the same turn).
    const KQuaternion start = track.SampleRotation(0.0f).rotation;
    EXPECT_NEAR(std::fabs(start.w), 1.0f, 1e-5f);
}

TEST(AnimationTracks, FoundByNameOrIdFirstWins)
{
    const Animation animation =
        AnimationOf("a={pos={{1,0,0,0}}}b={pos={{2,0,0,0}}}a={rot={{3,0,0,0,1}}}");
    // Three tracks are kept even though two share the name "a". By name the first "a", the one
    // with the position key, is found, and lookup is case-sensitive.
    ASSERT_EQ(animation.GetTracks().size(), 3u);
    const KeyframeTrack* a = animation.FindTrack(std::string("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->positionKeys.size(), 1u);
    EXPECT_EQ(animation.FindTrack(std::string("b")), &animation.GetTracks()[1]);
    EXPECT_EQ(animation.FindTrack(std::string("A")), nullptr);
    // Integer id 0 finds the first track while id 1 finds none, although a second track exists.
    EXPECT_EQ(animation.FindTrack(0), &animation.GetTracks()[0]);
    EXPECT_EQ(animation.FindTrack(1), nullptr);
}

TEST_F(AnimationFile, LoadsThroughTheFileSystem)
{
    Write("path.cfo", "cam={pos={{0,0,0,0}{40,100,0,0}}}");
    Animation animation;
    EXPECT_TRUE(animation.Load("path.cfo"));
    // The frame count comes from the last key, at frame 40.
    EXPECT_EQ(animation.GetFrameCount(), 40);
    ASSERT_NE(animation.FindTrack(std::string("cam")), nullptr);
}

TEST_F(AnimationFile, AMissingFilePrintsTwoLinesAndStaysEmpty)
{
    Animation animation;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(animation.Load("animations/none.cfo"));
    const std::string printed = testing::internal::GetCapturedStdout();
    // The first line comes from the document loader and the second from Animation. The animation
    // stays empty, and GetFrame returns 0 even with a speed and time set.
    EXPECT_EQ(printed, "CFO Document 'animations/none.cfo' not found\n"
                       "Animation file not found 'animations/none.cfo'\n");
    EXPECT_TRUE(animation.GetTracks().empty());
    EXPECT_EQ(animation.GetFrameCount(), 0);
    animation.speed = 5.0f;
    animation.time = 3.0f;
    EXPECT_FLOAT_EQ(animation.GetFrame(), 0.0f);
}
