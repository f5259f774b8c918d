/*
 * Tests reading animation tracks, sampling rotation keys, posing a three-bone chain and the
 * channel states of AnimationPlayer: playing, cross-fading, paused, stopped, looped and once. The
 * single-object operator new and delete are replaced so that one test can count the allocations
 * Update makes. The helpers build key text and parse it into documents. The player fixture loads
 * the chain, binds three animations to it, sets the fixed step to 0.016 s and sets up channel 0
 * from the root bone. Most of the expected frames follow from 10 frames per second.
 */
#include "core/CfoDocument.h"
#include "core/EngineSettings.h"
#include "render/AnimationPlayer.h"
#include "render/SkeletalAnimation.h"
#include "render/SkinnedModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

// Counts allocations while `counting` is set, for the test that Update
// allocates nothing. The single-object forms are replaced as a set (the
// array and aligned forms keep the library's own pair); everything passes
// straight through to malloc and free.
namespace {
// Allocations are counted only while this is set, so setup and gtest's own allocations are left
// out.
bool counting = false;
int allocations = 0;

// A size of 0 becomes 1 so that each zero-byte new still gets its own non-null block from malloc.
void* Allocate(std::size_t size)
{
    if (counting)
        ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

// Throws std::bad_alloc when malloc fails, since throwing new must never return null.
void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

// The nothrow form returns null on failure instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

// The sized form is replaced too, so every delete reaches free to match the malloc above.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

const float kPi = 3.14159265f;

// A key turning a bone by `degrees` about x: the inverse of that rotation, as
// "frame,x,y,z,w".
std::string KeyX(int frame, float degrees)
{
    // The half angle in radians is degrees * pi / 360. For KeyX(0, 90) that is 0.7854, and the key
    // text is "{0,-0.707107,0,0,0.707107}": the negated sine makes it the inverse rotation.
    const float half = degrees * kPi / 360.0f;
    return "{" + std::to_string(frame) + "," + std::to_string(-std::sin(half)) + ",0,0," +
           std::to_string(std::cos(half)) + "}";
}

std::string KeyZ(int frame, float degrees)
{
    // The same as KeyX, but the sine goes into the z slot, turning about z.
    const float half = degrees * kPi / 360.0f;
    return "{" + std::to_string(frame) + ",0,0," + std::to_string(-std::sin(half)) + "," +
           std::to_string(std::cos(half)) + "}";
}

// A chain pelvis (0,0,5) - spine (0,0,10) - head (0,0,15), one triangle on
// the head.
const char* const chain = "verts={{0,0,15}{1,0,15}{0,1,15}}texcoords={{0,0}}normals={{0,0,1}}"
                          "faces={{{0,1,2}}}weights={{{2}{1}}{{2}{1}}{{2}{1}}}"
                          "bones={{name=pelvis;parent_id=-1;transf={1,0,0,0,1,0,0,0,1,0,0,5}}"
                          "{name=spine;parent_id=0;transf={1,0,0,0,1,0,0,0,1,0,0,10}}"
                          "{name=head;parent_id=1;transf={1,0,0,0,1,0,0,0,1,0,0,15}}}";

void LoadChain(SkinnedModel& model)
{
    CfoDocument document;
    // A failed ASSERT only returns from this helper, so the calling test goes on running with an
    // unloaded model.
    ASSERT_TRUE(document.Parse(chain));
    ASSERT_TRUE(model.ReadVXM(document, "chain.vxm"));
}

void Read(SkeletalAnimation& animation, const std::string& text)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse(text)) << text;
    // The result of Read is not checked; each test judges the tracks it produces.
    animation.Read(document);
}

// The signed angle in degrees of a rotation about x.
float AngleX(const KQuaternion& q)
{
    // For a unit rotation about x, x = sin(h) and w = cos(h), so atan2 gives h and doubling it
    // gives the angle. The key from KeyX(10, 20) reads -20.
    return 2.0f * std::atan2(q.x, q.w) * 180.0f / kPi;
}

void ExpectNear(const KVector3& got, float x, float y, float z, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 1e-3f) << what;
    EXPECT_NEAR(got.y, y, 1e-3f) << what;
    EXPECT_NEAR(got.z, z, 1e-3f) << what;
}

} // namespace

TEST(SkeletalAnimation, ReadsTracksSortsRotationKeysAndCountsFrames)
{
    SkeletalAnimation animation;
    // The empty row, the key at frame -3 and the two-number row are all dropped, which leaves the
    // keys at 20 and 5. The "empty" track with no keys is dropped as well.
    Read(animation, "a={rot={" + KeyX(20, 10) + KeyX(5, 20) + "{}" + KeyX(-3, 0) +
                        "{1,2}}}"
                        "empty={rot={}pos={}}"
                        "b={pos={{30,1,2,3}{7,0,0,0}}other=1;}");
    ASSERT_EQ(animation.GetTracks().size(), 2u);
    const AnimationTrack& a = animation.GetTracks()[0];
    EXPECT_EQ(a.name, "a");
    ASSERT_EQ(a.rotationKeys.size(), 2u);
    // Rotation keys come back sorted by frame: 5 before 20.
    EXPECT_EQ(a.rotationKeys[0].frame, 5);
    EXPECT_EQ(a.rotationKeys[1].frame, 20);
    const AnimationTrack& b = animation.GetTracks()[1];
    ASSERT_EQ(b.positionKeys.size(), 2u);
    EXPECT_EQ(b.positionKeys[0].frame, 30);
    EXPECT_FLOAT_EQ(b.positionKeys[0].position.z, 3.0f);
    // Position keys stay in file order (30, then 7), so the key found for frame 40 is at index 1.
    EXPECT_EQ(b.FindPositionKey(40), 1); // file order, unsorted
    // The frame count is the largest key frame of any track: 30.
    EXPECT_EQ(animation.GetFrameCount(), 30);
}

TEST(SkeletalAnimation, AMissingFileLeavesItEmpty)
{
    SkeletalAnimation animation;
    testing::internal::CaptureStdout();
    // A missing file still reports success; it prints a message and leaves no tracks.
    EXPECT_TRUE(animation.Load("animations/no_such_file.cfo"));
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(animation.GetTracks().empty());
    EXPECT_EQ(animation.GetFrameCount(), 0);
}

TEST(SkeletalAnimation, BindingKeepsTheFirstTrackPerBone)
{
    SkinnedModel model;
    LoadChain(model);
    SkeletalAnimation animation;
    Read(animation, "spine={rot={" + KeyX(0, 10) + "}}spine={rot={" + KeyX(0, 20) +
                        "}}nobody={rot={" + KeyX(0, 30) + "}}ghost={rot={" + KeyX(0, 40) + "}}");
    animation.BindToModel(model);
    // Of the two spine tracks, the first one binds to bone 1.
    ASSERT_NE(animation.FindTrack(1), nullptr);
    EXPECT_EQ(animation.FindTrack(1), &animation.GetTracks()[0]);
    // Tracks naming no bone stay at bone -1. FindTrack(-1) returns the first of them, "nobody".
    EXPECT_EQ(animation.FindTrack(-1), &animation.GetTracks()[2]);
    EXPECT_EQ(animation.GetTracks()[3].bone, -1);
    // Pelvis and head have no track at all.
    EXPECT_EQ(animation.FindTrack(0), nullptr);
    EXPECT_EQ(animation.FindTrack(2), nullptr);
}

TEST(SkeletalAnimation, Sampling)
{
    SkeletalAnimation animation;
    Read(animation,
         "two={rot={" + KeyX(20, 40) + KeyX(10, 20) + "}}one={rot={" + KeyX(0, 30) + "}}");
    const AnimationTrack& two = animation.GetTracks()[0];
    const AnimationTrack& one = animation.GetTracks()[1];
    const struct
    {
        const AnimationTrack* track;
        float frame;
        int key;
        // The angle is that of the stored key, which is the inverse of the local rotation, hence
        // the negative values.
        float degrees; // of the key's rotation (the inverse local one)
    } cases[] = {
        {&one, 0.0f, 0, 0.0f},     // under two keys: identity
        {&one, 5.0f, 0, 0.0f},     //
        {&two, 5.0f, -1, 0.0f},    // before the first key
        {&two, 10.0f, 0, -20.0f},  // on a key
        {&two, 15.0f, 0, -30.0f},  // between (unsorted in the file)
        {&two, 20.0f, 1, -40.0f},  // the last key
        {&two, 35.5f, 1, -40.0f},  // held after it
        {&two, 12.5f, 0, -25.01f}, // normalised linear blend, not spherical
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.track->FindRotationKey(c.frame), c.key) << c.frame;
        const RotationKey sample = c.track->SampleRotation(c.frame);
        // The sample's frame is the requested frame truncated: 35.5 gives 35 and 12.5 gives 12.
        EXPECT_EQ(sample.frame, static_cast<int>(c.frame));
        // At 12.5, a quarter of the way from -20 to -40, a spherical blend would give -25. The
        // normalised linear blend gives -25.01.
        EXPECT_NEAR(AngleX(sample.rotation), c.degrees, 0.02f) << c.frame;
        EXPECT_NEAR(sample.rotation.Norm(), 1.0f, 1e-5f);
    }
}

TEST(SkeletalAnimation, AThreeBoneChainPoses)
{
    SkinnedModel model;
    LoadChain(model);
    SkeletalAnimation animation;
    Read(animation, "pelvis={rot={" + KeyZ(0, 90) + KeyZ(10, 90) + "}}spine={rot={" + KeyX(0, 90) +
                        KeyX(10, 90) + "}}");
    animation.BindToModel(model);
    // The pelvis turns 90 degrees about z and the spine 90 degrees about x, posed at frame 3 from
    // the root.
    model.PoseBone(&animation, 3, model.GetRootBone());
    const std::vector<Bone>& bones = model.GetBones();
    ExpectNear(bones[0].world.translation, 0, 0, 5, "pelvis");
    // The pelvis turns about its own position (0,0,5), so its skin carries no translation.
    ExpectNear(bones[0].skin.translation, 0, 0, 0, "pelvis skin");
    // Turning the pelvis about z leaves the spine's offset (0,0,5) along z where it was, at
    // (0,0,10).
    ExpectNear(bones[1].world.translation, 0, 0, 10, "spine");
    ExpectNear(bones[1].skin.translation, -10, 0, 10, "spine skin");
    // The head's offset turns with the spine: 5 units along the pelvis' +x.
    ExpectNear(bones[2].world.translation, 5, 0, 10, "head");
    ExpectNear(bones[2].skin.translation, -10, 0, 10, "head skin");
    EXPECT_NEAR(std::fabs(bones[2].world.rotation.Dot(bones[1].world.rotation)), 1.0f, 1e-5f);
    // The skin maps the bind position to the world one.
    ExpectNear(bones[2].skin.rotation * bones[2].bind.translation + bones[2].skin.translation, 5, 0,
               10, "head through its skin");
    // The head has no track, so its local rotation stays at zero degrees.
    EXPECT_NEAR(AngleX(bones[2].local.rotation), 0.0f, 1e-4f);
}

TEST(SkeletalAnimation, AHalfWeightChannelFromAnUpperBone)
{
    SkinnedModel model;
    LoadChain(model);
    SkeletalAnimation bend;
    Read(bend, "spine={rot={" + KeyX(0, 90) + KeyX(10, 90) + "}}");
    bend.BindToModel(model);
    // The base pose is taken with no animation at frame 0, so every bone starts at its bind pose.
    model.PoseBone(nullptr, 0, model.GetRootBone());
    model.PoseBoneWeighted(&bend, 2, 0.5f, model.FindBone("spine"));
    const std::vector<Bone>& bones = model.GetBones();
    // The spine gets half of its 90-degree key: 45 degrees.
    EXPECT_NEAR(AngleX(bones[1].world.rotation), 45.0f, 1e-3f);
    ExpectNear(bones[1].world.translation, 0, 0, 10, "spine");
    // The head blends its new pose (from the half-turned spine) with its old.
    EXPECT_NEAR(AngleX(bones[2].world.rotation), 22.5f, 1e-3f);
    const float s = 5.0f * std::sin(kPi / 4.0f);
    // Turning the head's offset of 5 by 45 degrees about x puts it at (0, -s, 10 + s) with s = 5
    // sin 45. Averaging that with the old (0,0,15) gives this point.
    ExpectNear(bones[2].world.translation, 0, -s / 2.0f, (10.0f + s + 15.0f) / 2.0f, "head");
    ExpectNear(bones[0].world.translation, 0, 0, 5, "pelvis untouched");
}

// The player's clock in seconds; walk: spine at 60 degrees, 40 frames; idle:
// spine from -30 degrees at frame 0 to -10 at frame 10; speed 10 frames/s.
class AnimationPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Updates closer than 0.016 s to the last accepted time are ignored, as
        // UpdatesWithinTheStepChangeNothing shows.
        AnimationStep = 0.016f;
        LoadChain(model);
        Read(walk, "spine={rot={" + KeyX(0, 60) + KeyX(40, 60) + "}}");
        Read(idle, "spine={rot={" + KeyX(0, -30) + KeyX(10, -10) + "}}");
        Read(run, "spine={rot={" + KeyX(0, 80) + KeyX(40, 80) + "}}");
        for (SkeletalAnimation* a : {&walk, &idle, &run})
            a->BindToModel(model);
        player.SetupChannel(0, 1.0f, 0.0f, model.GetRootBone());
    }

    // The spine is bone 1 of the chain, and its world angle about x is what most checks read.
    float Spine() const { return AngleX(model.GetBones()[1].world.rotation); }
    const AnimationChannel& Channel(unsigned int n = 0) const { return *player.GetChannel(n); }

    SkinnedModel model;
    SkeletalAnimation walk, idle, run;
    AnimationPlayer player;
};

TEST_F(AnimationPlayerTest, CrossFadeScript)
{
    // A blend of 0 starts walk at once: at 10 frames/s, time 1.0 is frame 10.
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    const struct
    {
        float time;
        const SkeletalAnimation* play; // PlayLooped with blend 0.5 before the update
        int state;
        float frame;
        float spine;
    } rows[] = {
        {1.0f, nullptr, AnimationChannel::Playing, 10.0f, 60.0f},
        {1.0f, &idle, AnimationChannel::CrossFading, 10.0f, 60.0f},    // within the step
        {1.25f, nullptr, AnimationChannel::CrossFading, -2.5f, 15.0f}, // alpha 0.5
        {1.5f, nullptr, AnimationChannel::CrossFading, 0.0f, -30.0f},  // alpha 0
        {1.6f, nullptr, AnimationChannel::Playing, 1.0f, -30.0f},      // ends, poses nothing
        {1.7f, nullptr, AnimationChannel::Playing, 1.0f, -28.0f},      // idle frame 1
    };
    // At 1.25 the fade is half done: 60 and -30 blend to 15, and the new frame counts up from -5
    // (the 0.5 s blend times 10) to 0 when the fade ends at 1.5.
    for (const auto& row : rows) {
        if (row.play != nullptr)
            player.PlayLooped(row.play, 0.5f, 10.0f, 0);
        player.Update(model, row.time);
        EXPECT_EQ(Channel().state, row.state) << row.time;
        EXPECT_NEAR(Channel().frame, row.frame, 1e-3f) << row.time;
        EXPECT_NEAR(Spine(), row.spine, 0.05f) << row.time;
    }
    // The fade's source and the frame it left at stay recorded after the fade has ended.
    EXPECT_EQ(Channel().previousAnimation, &walk);
    EXPECT_FLOAT_EQ(Channel().previousFrame, 10.0f);
    // The pose arrays follow the bones.
    EXPECT_NEAR(AngleX(model.GetPoseRotations()[1]), -28.0f, 0.05f);
}

TEST_F(AnimationPlayerTest, APlayDuringAFadeCutsIt)
{
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.Update(model, 1.0f);
    player.PlayLooped(&idle, 0.5f, 10.0f, 0);
    player.Update(model, 1.2f);
    ASSERT_EQ(Channel().state, AnimationChannel::CrossFading);
    player.PlayLooped(&run, 0.5f, 10.0f, 0);
    // A new play during a fade ends the fade at once and restarts the clock from the current time,
    // 1.2.
    EXPECT_EQ(Channel().state, AnimationChannel::Playing);
    EXPECT_FLOAT_EQ(Channel().anchorTime, 1.2f);
    EXPECT_EQ(Channel().previousAnimation, &walk); // a looped play keeps the fade's source
    player.Update(model, 1.3f);
    // At 1.3, run is at (1.3 - 1.2) * 10 = frame 1, with the spine at run's 80 degrees.
    EXPECT_NEAR(Channel().frame, 1.0f, 1e-3f);
    EXPECT_NEAR(Spine(), 80.0f, 0.05f);
}

TEST_F(AnimationPlayerTest, TheSameAnimationWithBlendZeroKeepsRunning)
{
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.Update(model, 1.0f);
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.Update(model, 2.0f);
    EXPECT_EQ(Channel().state, AnimationChannel::Playing);
    // Replaying the animation that is already running keeps its anchor at 0, so time 2.0 is still
    // frame 20.
    EXPECT_NEAR(Channel().frame, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Channel().anchorTime, 0.0f);
}

TEST_F(AnimationPlayerTest, SetupChannelStopsItsContribution)
{
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.Update(model, 1.0f);
    player.SetupChannel(0, 1.0f, 0.0f, model.GetRootBone());
    // SetupChannel turns the channel off but leaves its state as it was.
    EXPECT_FALSE(Channel().active);
    EXPECT_EQ(Channel().state, AnimationChannel::Playing);
    player.PlayLooped(&run, 0.0f, 10.0f, 0);
    player.SetupChannel(0, 1.0f, 0.0f, model.GetRootBone());
    player.Update(model, 2.0f);
    // A channel set up again after a play does not advance, so the spine keeps walk's 60 degrees
    // and the frame stays at 10.
    EXPECT_NEAR(Spine(), 60.0f, 0.05f);
    EXPECT_NEAR(Channel().frame, 10.0f, 1e-3f);
}

TEST_F(AnimationPlayerTest, PauseAndResume)
{
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.Update(model, 2.0f);
    player.Pause(0);
    EXPECT_EQ(Channel().state, AnimationChannel::Paused);
    EXPECT_FALSE(Channel().active);
    player.Update(model, 3.0f);
    EXPECT_NEAR(Channel().frame, 20.0f, 1e-3f);
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    EXPECT_EQ(Channel().state, AnimationChannel::Playing);
    // Resuming moves the anchor to 3.0 - 20 / 10 = 1.0, so the frame goes on from 20. At 3.5 it is
    // 25.
    EXPECT_FLOAT_EQ(Channel().anchorTime, 1.0f);
    player.Update(model, 3.5f);
    EXPECT_NEAR(Channel().frame, 25.0f, 1e-3f);
    player.Stop(0);
    EXPECT_EQ(Channel().state, AnimationChannel::Stopped);
    // Stopping records the time of the last update as the start time.
    EXPECT_FLOAT_EQ(Channel().startTime, 3.5f);
}

TEST_F(AnimationPlayerTest, LoopedWrapsAndOnceHolds)
{
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.PlayOnce(&walk, 0.0f, 10.0f, 1);
    player.SetupChannel(1, 1.0f, 0.0f, model.GetRootBone());
    player.PlayOnce(&walk, 0.0f, 10.0f, 1);
    player.Update(model, 4.5f);
    // Looped: at 4.5 s the frame would be 45, which wraps past 40 frames to 5. Once: the frame
    // holds at 40.
    EXPECT_NEAR(Channel(0).frame, 5.0f, 1e-3f);
    EXPECT_NEAR(Channel(1).frame, 40.0f, 1e-3f);
    EXPECT_FALSE(Channel(1).looped);
    player.Update(model, 4.0f + 0.016f * 100);
    EXPECT_NEAR(Channel(1).frame, 40.0f, 1e-3f);
    // Exactly the frame count stays.
    AnimationPlayer exact;
    exact.SetupChannel(0, 1.0f, 0.0f, 0);
    exact.PlayLooped(&walk, 0.0f, 10.0f, 0);
    exact.Update(model, 4.0f);
    // A frame exactly equal to the frame count is kept as 40 rather than wrapped to 0.
    EXPECT_NEAR(exact.GetChannel(0)->frame, 40.0f, 1e-3f);
}

TEST_F(AnimationPlayerTest, UpdatesWithinTheStepChangeNothing)
{
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.Update(model, 1.0f);
    player.Update(model, 1.015f);
    EXPECT_FLOAT_EQ(player.GetTime(), 1.0f);
    EXPECT_NEAR(Channel().frame, 10.0f, 1e-4f);
    player.Update(model, 1.02f);
    EXPECT_FLOAT_EQ(player.GetTime(), 1.02f);
}

TEST_F(AnimationPlayerTest, OutOfRangeChannelsBonesAndEmptyAnimations)
{
    player.SetupChannel(5, 1.0f, 0.0f, 0);
    player.PlayLooped(&walk, 0.0f, 10.0f, 5);
    player.PlayLooped(nullptr, 0.0f, 10.0f, 0);
    player.Stop(7);
    player.Pause(9);
    player.SetSpeed(5, 3.0f);
    // Channels 5, 7 and 9 do not exist; these calls are ignored and GetChannel returns null for
    // them.
    EXPECT_EQ(player.GetChannel(5), nullptr);
    // Playing a null animation leaves channel 0 inactive.
    EXPECT_FALSE(Channel().active);

    // A start bone of -1 (a failed FindBone) poses nothing.
    player.SetupChannel(0, 1.0f, 0.0f, model.FindBone("no such bone"));
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.Update(model, 1.0f);
    EXPECT_NEAR(Spine(), 0.0f, 1e-4f);

    // Frame count 0 on a looped channel plays frame 0.
    SkeletalAnimation empty;
    player.SetupChannel(1, 1.0f, 0.0f, 0);
    player.PlayLooped(&empty, 0.0f, 10.0f, 1);
    player.Update(model, 2.0f);
    // An animation with no frames, played looped, stays at frame 0 and poses nothing.
    EXPECT_EQ(Channel(1).frame, 0.0f);
    EXPECT_NEAR(Spine(), 0.0f, 1e-4f);
}

TEST_F(AnimationPlayerTest, PoseFirstFrame)
{
    player.PoseFirstFrame(model, &walk);
    // The first frame of walk puts the spine at 60 degrees without any call to Update.
    EXPECT_NEAR(Spine(), 60.0f, 0.05f);
}

TEST_F(AnimationPlayerTest, UpdateAllocatesNothing)
{
    player.SetupChannel(1, 0.5f, 0.0f, model.FindBone("spine"));
    player.PlayLooped(&walk, 0.0f, 10.0f, 0);
    player.PlayLooped(&run, 0.0f, 10.0f, 1);
    player.Update(model, 1.0f);
    // The fade begins before counting starts, so the counted updates run through cross-fading and
    // back to playing.
    player.PlayLooped(&idle, 0.5f, 10.0f, 0);
    allocations = 0;
    counting = true;
    // Steps of 0.02 s are longer than the 0.016 s step, so every update is processed. They run up
    // to 2.98 s, well past the 0.5 s fade.
    for (int i = 1; i < 100; ++i)
        player.Update(model, 1.0f + 0.02f * static_cast<float>(i));
    counting = false;
    // None of the 99 updates may allocate, with two channels running and one of them fading.
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(Channel().state, AnimationChannel::Playing);
}
