/*
 * Checks the shipped character data rather than the loader's edge cases. SetUpTestSuite adds the
 * source tree's data directory to the search path once, before any test, so the relative model and
 * animation paths below resolve. The first test loads each model in kModels and checks its bone
 * count, its chest hierarchy, its identity bind rotations, its feet, height and facing, and its
 * weights. The second test loads each animation, binds it to the first model and checks its
 * frames, its key continuity and how it ends. Every load must print nothing to stdout.
 */
#include "core/VirtualFileSystem.h"
#include "render/SkeletalAnimation.h"
#include "render/SkinnedModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The heights array in the first test is indexed in this same order.
const char* const kModels[] = {"resources/models/orlec.vxm", "resources/models/police.vxm"};
const char* const kChest = "Mugurkauls_krutis";

// An animation file with the frame count expected after binding, and whether it loops.
struct AnimationFile
{
    const char* name;
    int frames;
    // True: every track's last key sits on frame `frames` and repeats the first rotation. False:
    // every track must drive a bone strictly below the chest.
    bool cycle;
};
const AnimationFile kAnimations[] = {
    {"animations/orlec_idle.cfo", 40, true},
    {"animations/orlec_walk.cfo", 70, true},
    {"animations/orlec_run.cfo", 70, true},
    {"animations/orlec_attack.cfo", 80, false},
};

class CharacterData : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data"));
    }

    // Captures stdout around the load, so any message the loader prints fails the second
    // expectation; the name is streamed so a failure says which file it was.
    static void LoadSilently(SkinnedModel& model, const std::string& name)
    {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(model.Load(name)) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
    }

    // Whether `bone` lies in the subtree of `top` (itself included).
    static bool Below(const SkinnedModel& model, int bone, int top)
    {
        // Climbs parent_id links from `bone`, so the loop ends only when a chain reaches a
        // negative id. A call with bone == top returns true on the first pass.
        for (int at = bone; at >= 0; at = model.GetBones()[at].parent_id)
            if (at == top)
                return true;
        return false;
    }
};

} // namespace

TEST_F(CharacterData, ModelsLoadWithTheSkeletonThePlayerNeeds)
{
    // Expected top heights in the order of kModels: 62 for the first model and 95 for the second,
    // each within 2 units.
    const float heights[] = {62.0f, 95.0f};
    for (int m = 0; m < 2; ++m) {
        SkinnedModel model;
        LoadSilently(model, kModels[m]);
        const std::vector<Bone>& bones = model.GetBones();
        EXPECT_GE(bones.size(), 18u);
        EXPECT_LE(bones.size(), 30u);
        EXPECT_GT(model.GetCornerCount(), 0u);
        const int chest = model.FindBone(kChest);
        ASSERT_GE(chest, 0);
        int arms = 0;
        for (std::size_t b = 0; b < bones.size(); ++b) {
            const std::string& name = bones[b].name;
            // The names tested as upper body must all hang under the chest, and exactly 7 bones
            // must match.
            const bool upper = name.find("delms") != std::string::npos ||
                               name.find("Plauksta") != std::string::npos || name == "Galva";
            // Leg bones must sit outside the chest's subtree, so the upper and lower body can be
            // posed apart.
            const bool leg =
                name.find("Gurns") != std::string::npos || name.find("Celis") != std::string::npos;
            if (upper) {
                EXPECT_TRUE(Below(model, static_cast<int>(b), chest)) << name;
                ++arms;
            }
            if (leg) {
                EXPECT_FALSE(Below(model, static_cast<int>(b), chest)) << name;
            }
            // Requires an exact identity bind rotation on every bone, not a near one.
            EXPECT_TRUE(bones[b].bind.rotation == KQuaternion::IDENTITY) << name;
        }
        EXPECT_EQ(arms, 7);
        EXPECT_EQ(bones[model.GetRootBone()].name, "Iegurnis");

        // Feet on the ground, the stated height, toes towards -y.
        float low = 1e9f, high = -1e9f, front = 1e9f;
        // Scans every bind position: the lowest z must be near 0, the highest z gives the height,
        // and the smallest y must lie beyond -5.
        for (const KVector3& p : model.GetBindPositions()) {
            low = std::min(low, p.z);
            high = std::max(high, p.z);
            front = std::min(front, p.y);
        }
        EXPECT_NEAR(low, 0.0f, 0.5f) << kModels[m];
        EXPECT_NEAR(high, heights[m], 2.0f) << kModels[m];
        EXPECT_LT(front, -5.0f) << kModels[m];
        // Every vertex's four weights must sum to 1 within 1e-4.
        for (const KVector4& w : model.GetBoneWeights())
            EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f);
    }
}

TEST_F(CharacterData, AnimationsBindAndCycle)
{
    SkinnedModel model;
    LoadSilently(model, kModels[0]);
    const int chest = model.FindBone(kChest);
    for (const AnimationFile& file : kAnimations) {
        SkeletalAnimation animation;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(animation.Load(file.name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << file.name;
        // Binding fills track.bone; the check below needs every track name to resolve to a bone of
        // this model.
        animation.BindToModel(model);
        EXPECT_EQ(animation.GetFrameCount(), file.frames) << file.name;
        ASSERT_FALSE(animation.GetTracks().empty()) << file.name;
        for (const AnimationTrack& track : animation.GetTracks()) {
            EXPECT_GE(track.bone, 0) << file.name << " " << track.name;
            // At least two keys are needed, so the continuity loop runs and front() and back() are
            // distinct keys.
            ASSERT_GE(track.rotationKeys.size(), 2u) << track.name;
            // A positive dot product keeps neighbouring keys in the same hemisphere. q and -q give
            // the same rotation, but interpolating across a negative dot takes the long way round.
            for (std::size_t k = 1; k < track.rotationKeys.size(); ++k)
                EXPECT_GT(track.rotationKeys[k].rotation.Dot(track.rotationKeys[k - 1].rotation),
                          0.0f)
                    << file.name << " " << track.name << " " << k;
            if (file.cycle) {
                EXPECT_EQ(track.rotationKeys.back().frame, file.frames);
                EXPECT_TRUE(track.rotationKeys.back().rotation ==
                            track.rotationKeys.front().rotation)
                    << file.name << " " << track.name;
            } else {
                // The only non-looping entry, the attack, may move bones below the chest only,
                // never the chest itself or the legs.
                EXPECT_TRUE(Below(model, track.bone, chest) && track.bone != chest)
                    << file.name << " " << track.name;
            }
        }
    }
}
