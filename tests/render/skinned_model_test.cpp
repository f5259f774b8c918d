/*
 * Tests, without GL, how SkinnedModel reads VXM text through CfoDocument, and how it poses and
 * skins vertices. BoneText and VxmText build the text, with each section kept as its own string so
 * a test can replace one. Read parses the text, loads it and captures what the loader prints. The
 * tests cover unwelded loading, weight slots, root choice and bone lookup, refused files leaving
 * the model unchanged, the corner limit, bone order, skinning of a two-bone chain, out-of-range
 * bone indices, and copies of bound animations.
 */
#include "core/CfoDocument.h"
#include "render/SkeletalAnimation.h"
#include "render/SkinnedModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// These are the nine numbers of a 3x3 identity rotation, and BoneText appends a translation to
// them, giving twelve numbers in each transf.
const char* const identity = "1,0,0,0,1,0,0,0,1";

std::string BoneText(const std::string& name, int parent, float x, float y, float z)
{
    // std::to_string prints floats with six decimals, for example "10.000000".
    return "{name=" + name + ";parent_id=" + std::to_string(parent) + ";transf={" + identity + "," +
           std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "}}";
}

// Three positions, one triangle, two bones (a root and its child).
struct VxmText
{
    // Three positions, with corner 2 at height 15 and so past the knee at 10.
    std::string verts = "verts={{0,0,0}{1,0,0}{0,0,15}}";
    std::string texcoords = "texcoords={{0,0}{1,0}{0,1}}";
    std::string normals = "normals={{0,0,1}{0,1,0}}";
    // The face has three lists: position, texture-coordinate and normal indices for its three
    // corners.
    std::string faces = "faces={{{0,1,2}{0,1,2}{0,1,1}}}";
    // Each entry gives the bone indices and weights of one position, and -1 ends the list of
    // influences.
    std::string weights = "weights={{{0,-1,-1,-1}{1,0,0,0}}{{0,1,-1,-1}{0.5,0.5,0,0}}"
                          "{{1,-1,-1,-1}{1,0,0,0}}}";
    std::string bones =
        "bones={" + BoneText("hip", -1, 0, 0, 0) + BoneText("knee", 0, 0, 0, 10) + "}";

    std::string Text() const { return verts + texcoords + normals + faces + weights + bones; }
};

bool Read(SkinnedModel& model, const std::string& text, std::string* printed = nullptr)
{
    CfoDocument document;
    // EXPECT rather than ASSERT, so the helper still returns a bool when parsing fails.
    EXPECT_TRUE(document.Parse(text)) << text;
    testing::internal::CaptureStdout();
    const bool ok = model.ReadVXM(document, "test.vxm");
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed != nullptr)
        *printed = out;
    return ok;
}

// An ASSERT failure here returns only from this helper, not from the calling test.
void ReadAnimation(SkeletalAnimation& animation, const std::string& text)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse(text)) << text;
    animation.Read(document);
}

void ExpectNear(const KVector3& got, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-4f) << what;
    EXPECT_NEAR(got.y, y, 1e-4f) << what;
    EXPECT_NEAR(got.z, z, 1e-4f) << what;
}

} // namespace

TEST(SkinnedModelVxm, LoadsTheArraysUnweldedWithTheirWeights)
{
    SkinnedModel model;
    std::string printed;
    ASSERT_TRUE(Read(model, VxmText().Text(), &printed));
    EXPECT_EQ(printed, "");
    ASSERT_EQ(model.GetCornerCount(), 3u);
    // Each face corner becomes its own vertex, numbered in order.
    EXPECT_EQ(model.GetIndices(), (std::vector<std::uint16_t>{0, 1, 2}));
    ExpectNear(model.GetBindPositions()[2], 0, 0, 15, "position of corner 2");
    EXPECT_FLOAT_EQ(model.GetTexCoords()[1].x, 1.0f);
    ExpectNear(model.GetNormals()[1], 0, 1, 0, "normal of corner 1");
    // Corner 1 is position 1, weighted 0.5 on each of bones 0 and 1; its third slot holds -1 with
    // weight 0.
    EXPECT_FLOAT_EQ(model.GetBoneIndices()[1][1], 1.0f);
    EXPECT_FLOAT_EQ(model.GetBoneWeights()[1][1], 0.5f);
    EXPECT_FLOAT_EQ(model.GetBoneIndices()[1][2], -1.0f);
    EXPECT_FLOAT_EQ(model.GetBoneWeights()[1][2], 0.0f);
    // The state after loading: drawn positions are the bind pose, the pose
    // arrays the identity.
    for (unsigned int v = 0; v < model.GetCornerCount(); ++v) {
        EXPECT_EQ(model.GetPositions()[v].x, model.GetBindPositions()[v].x);
        EXPECT_EQ(model.GetPositions()[v].z, model.GetBindPositions()[v].z);
    }
    // All PoseCount entries are identity, including those past the two bones.
    for (int i = 0; i < SkinnedModel::PoseCount; ++i) {
        EXPECT_TRUE(model.GetPoseRotations()[i] == KQuaternion::IDENTITY) << i;
        ExpectNear(model.GetPoseTranslations()[i], 0, 0, 0, "pose translation");
    }
    ASSERT_EQ(model.GetBones().size(), 2u);
    // The children lists are built from the parent ids.
    EXPECT_EQ(model.GetBones()[0].children, (std::vector<std::uint16_t>{1}));
    ExpectNear(model.GetBones()[1].bindLocal.translation, 0, 0, 10, "bind-local offset");
}

TEST(SkinnedModelVxm, PoseTranslationsStartAtZero)
{
    const SkinnedModel model;
    EXPECT_EQ(model.GetCornerCount(), 0u);
    EXPECT_EQ(model.GetRootBone(), 0);
    for (int i = 0; i < SkinnedModel::PoseCount; ++i) {
        EXPECT_TRUE(model.GetPoseRotations()[i] == KQuaternion::IDENTITY) << i;
        ExpectNear(model.GetPoseTranslations()[i], 0, 0, 0, "pose translation");
    }
}

TEST(SkinnedModelVxm, FileCases)
{
    // A face of one entry: texture-coordinate and normal index 0 everywhere.
    {
        VxmText t;
        // A face with only a position list: corner 0 takes position 2, at (0,0,15).
        t.faces = "faces={{{2,1,0}}}";
        SkinnedModel model;
        ASSERT_TRUE(Read(model, t.Text()));
        ExpectNear(model.GetBindPositions()[0], 0, 0, 15, "first corner");
        for (int v = 0; v < 3; ++v) {
            EXPECT_FLOAT_EQ(model.GetTexCoords()[v].x, 0.0f);
            ExpectNear(model.GetNormals()[v], 0, 0, 1, "normal 0");
        }
    }
    // Two faces sharing positions: six vertices.
    {
        VxmText t;
        // Shared positions are not welded, so two faces give six corners.
        t.faces = "faces={{{0,1,2}{0,0,0}{0,0,0}}{{2,1,0}{0,0,0}{0,0,0}}}";
        SkinnedModel model;
        ASSERT_TRUE(Read(model, t.Text()));
        EXPECT_EQ(model.GetCornerCount(), 6u);
        EXPECT_EQ(model.GetIndices(), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
    }
    // Indices 2, -1, 5, 3: one influence; what follows -1 is never read.
    {
        VxmText t;
        t.bones = "bones={" + BoneText("a", -1, 0, 0, 0) + BoneText("b", 0, 0, 0, 1) +
                  BoneText("c", 1, 0, 0, 2) + "}";
        // Three bones means index 5 would be out of range, yet the file is accepted, because
        // reading stops at the -1 after bone 2.
        t.weights = "weights={{{2,-1,5,3}{0.25,0.5,0.75,1}}{{0}{1}}{{0}{1}}}";
        SkinnedModel model;
        ASSERT_TRUE(Read(model, t.Text()));
        const KVector4 indices = model.GetBoneIndices()[0];
        const KVector4 weights = model.GetBoneWeights()[0];
        EXPECT_FLOAT_EQ(indices[0], 2.0f);
        EXPECT_FLOAT_EQ(weights[0], 0.25f);
        for (int j = 1; j < 4; ++j) {
            EXPECT_FLOAT_EQ(indices[j], -1.0f) << j;
            EXPECT_FLOAT_EQ(weights[j], 0.0f) << j;
        }
    }
    // Two roots: the later one is the model's root.
    {
        VxmText t;
        // Bones a and c both have parent -1; c, at index 2, becomes the root. FindBone is
        // case-sensitive and returns -1 for a miss.
        t.bones = "bones={" + BoneText("a", -1, 0, 0, 0) + BoneText("b", 0, 0, 0, 1) +
                  BoneText("c", -1, 0, 0, 2) + BoneText("d", 2, 0, 0, 3) + "}";
        SkinnedModel model;
        ASSERT_TRUE(Read(model, t.Text()));
        EXPECT_EQ(model.GetRootBone(), 2);
        EXPECT_EQ(model.FindBone("d"), 3);
        EXPECT_EQ(model.FindBone("D"), -1);
        EXPECT_EQ(model.FindBone("missing"), -1);
    }
}

// Each row breaks one rule; the model keeps what it held before.
TEST(SkinnedModelVxm, InvalidFilesAreRefusedAndLeaveTheModel)
{
    const std::string bone0 = BoneText("hip", -1, 0, 0, 0);
    const std::string bone1 = BoneText("knee", 0, 0, 0, 10);
    // The hip plus thirty more bones gives 31, one over the limit.
    std::string many = "bones={" + bone0;
    for (int i = 1; i <= 30; ++i)
        many += BoneText("b" + std::to_string(i), 0, 0, 0, 1);
    many += "}";
    // In order, the cases are: a missing section; position 3 of 3; texture-coordinate -1; normal 2
    // of 2; two weight entries for three positions; bone 2 of 2; bone 30; parent 2 of 2; no
    // transf; 31 bones; no parent of -1; a two-bone cycle; a bone that is its own parent.
    const struct
    {
        const char* part;
        std::string value;
        const char* message;
    } cases[] = {
        {"texcoords", "", "VXM loader: texcoords and normals required\n"},
        {"normals", "", "VXM loader: texcoords and normals required\n"},
        {"faces", "faces={{{0,1,3}{0,1,2}{0,1,1}}}",
         "VXM loader: face index out of range in 'test.vxm'\n"},
        {"faces", "faces={{{0,1,2}{0,1,-1}{0,1,1}}}",
         "VXM loader: face index out of range in 'test.vxm'\n"},
        {"faces", "faces={{{0,1,2}{0,1,2}{0,1,2}}}",
         "VXM loader: face index out of range in 'test.vxm'\n"},
        {"weights", "weights={{{0}{1}}{{0}{1}}}",
         "VXM loader: no weights for position 2 in 'test.vxm'\n"},
        {"weights", "weights={{{0}{1}}{{0,2}{1,0}}{{1}{1}}}",
         "VXM loader: weight bone index out of range in 'test.vxm'\n"},
        {"weights", "weights={{{0}{1}}{{30}{1}}{{1}{1}}}",
         "VXM loader: weight bone index out of range in 'test.vxm'\n"},
        {"bones", "bones={" + bone0 + BoneText("knee", 2, 0, 0, 10) + "}",
         "VXM loader: parent id out of range in 'test.vxm'\n"},
        {"bones", "bones={" + bone0 + "{name=knee;parent_id=0;}}",
         "VXM loader: bone 'knee' has no transf in 'test.vxm'\n"},
        {"bones", many, "VXM loader: more than 30 bones in 'test.vxm'\n"},
        {"bones", "bones={" + BoneText("a", 1, 0, 0, 0) + BoneText("b", 0, 0, 0, 0) + "}",
         "VXM loader: no root bone in 'test.vxm'\n"},
        {"bones", "bones={" + bone0 + BoneText("a", 2, 0, 0, 0) + BoneText("b", 1, 0, 0, 0) + "}",
         "VXM loader: parent cycle in 'test.vxm'\n"},
        {"bones", "bones={" + bone0 + BoneText("a", 1, 0, 0, 0) + "}",
         "VXM loader: parent cycle in 'test.vxm'\n"},
        // Weights of bones when there are none.
        {"bones", "", "VXM loader: weight bone index out of range in 'test.vxm'\n"},
    };
    for (const auto& c : cases) {
        VxmText t;
        const std::string part = c.part;
        (part == "texcoords" ? t.texcoords
         : part == "normals" ? t.normals
         : part == "faces"   ? t.faces
         : part == "weights" ? t.weights
                             : t.bones) = c.value;
        SkinnedModel model;
        // A valid model is loaded first so that a refused read can be shown to keep it; a fresh
        // model must then stay empty.
        ASSERT_TRUE(Read(model, VxmText().Text()));
        std::string printed;
        EXPECT_FALSE(Read(model, t.Text(), &printed)) << c.value;
        EXPECT_EQ(printed, c.message) << c.value;
        EXPECT_EQ(model.GetCornerCount(), 3u) << c.value;
        EXPECT_EQ(model.GetBones().size(), 2u) << c.value;

        SkinnedModel empty;
        EXPECT_FALSE(Read(empty, t.Text())) << c.value;
        EXPECT_EQ(empty.GetCornerCount(), 0u) << c.value;
        EXPECT_TRUE(empty.GetBones().empty()) << c.value;
    }
}

TEST(SkinnedModelVxm, MoreThan65536CornersAreRefused)
{
    VxmText t;
    t.faces = "faces={";
    // 21846 faces of three corners is 65538 corners, two more than the 16-bit indices can number.
    for (int i = 0; i < 65536 / 3 + 1; ++i)
        t.faces += "{{0,1,2}{0,1,2}{0,1,1}}";
    t.faces += "}";
    SkinnedModel model;
    std::string printed;
    EXPECT_FALSE(Read(model, t.Text(), &printed));
    EXPECT_EQ(printed, "VXM loader: more than 65536 corners in 'test.vxm'\n");
    EXPECT_EQ(model.GetCornerCount(), 0u);
}

TEST(SkinnedModelVxm, AParentAfterItsChildPosesAsIfFirst)
{
    // A chain with a turned parent: "arm" at (0,0,10) turned 90 degrees
    // about z, "hand" at (5,0,10) below it.
    const std::string arm = "{name=arm;parent_id=-1;transf={0,1,0,-1,0,0,0,0,1,0,0,10}}";
    VxmText first, last;
    first.bones = "bones={" + arm + "{name=hand;parent_id=0;transf={" + identity + ",5,0,10}}}";
    // The same two bones in reverse order, so the hand's parent id becomes 1.
    last.bones =
        "bones={{name=hand;parent_id=1;transf={" + std::string(identity) + ",5,0,10}}" + arm + "}";
    // The weights are renumbered to match: position 0 uses the arm (now bone 1), position 2 uses
    // the hand (now bone 0), and position 1 is split between them.
    last.weights = "weights={{{1}{1}}{{1,0}{0.5,0.5}}{{0}{1}}}";
    SkinnedModel a, b;
    ASSERT_TRUE(Read(a, first.Text()));
    ASSERT_TRUE(Read(b, last.Text()));
    const Bone& handA = a.GetBones()[a.FindBone("hand")];
    const Bone& handB = b.GetBones()[b.FindBone("hand")];
    EXPECT_NEAR(handA.bindLocal.rotation.Dot(handB.bindLocal.rotation), 1.0f, 1e-5f);
    // The bind-local offset of (5,0,0) comes out the same when the parent is listed after its
    // child.
    ExpectNear(handB.bindLocal.translation, 5, 0, 0, "bind-local offset");
    EXPECT_EQ(b.GetBones()[1].children, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(b.GetRootBone(), 1);

    SkeletalAnimation animation;
    ReadAnimation(animation,
                  "arm={rot={{0,0,0,0.70710678,0.70710678}{9,0,0,0.70710678,"
                  "0.70710678}}}hand={rot={{0,0.5,0,0,0.8660254}{9,0.5,0,0,0.8660254}}}");
    SkeletalAnimation animationB;
    ReadAnimation(animationB,
                  "arm={rot={{0,0,0,0.70710678,0.70710678}{9,0,0,0.70710678,"
                  "0.70710678}}}hand={rot={{0,0.5,0,0,0.8660254}{9,0.5,0,0,0.8660254}}}");
    // Each animation is bound to its own model, since the two models number their bones
    // differently.
    animation.BindToModel(a);
    animationB.BindToModel(b);
    // Frame 3 lies between two equal keys at 0 and 9, so both models get the same pose.
    a.PoseBone(&animation, 3, a.GetRootBone());
    b.PoseBone(&animationB, 3, b.GetRootBone());
    a.UpdatePoseArrays();
    b.UpdatePoseArrays();
    a.SkinVertices();
    b.SkinVertices();
    for (unsigned int v = 0; v < 3; ++v) {
        const KVector3 p = a.GetPositions()[v];
        ExpectNear(b.GetPositions()[v], p.x, p.y, p.z, "skinned corner");
    }
}

TEST(SkinnedModelVxm, SkinVerticesOfATwoBoneChain)
{
    VxmText t;
    // One position per case: hip-only at (1,0,0), split half and half at the joint (0,0,10), and
    // knee-only at (0,0,15).
    t.verts = "verts={{1,0,0}{0,0,10}{0,0,15}}";
    SkinnedModel model;
    ASSERT_TRUE(Read(model, t.Text()));
    // Keys are inverse local rotations: hip 90 degrees about z, knee 90
    // degrees about x.
    SkeletalAnimation animation;
    // Each key is a frame followed by four quaternion numbers, and the equal keys at 0 and 10 make
    // frame 5 the same pose.
    ReadAnimation(animation, "hip={rot={{0,0,0,-0.70710678,0.70710678}{10,0,0,-0.70710678,"
                             "0.70710678}}}knee={rot={{0,-0.70710678,0,0,0.70710678}"
                             "{10,-0.70710678,0,0,0.70710678}}}");
    animation.BindToModel(model);
    model.PoseBone(&animation, 5, model.GetRootBone());
    model.UpdatePoseArrays();
    model.SkinVertices();
    // (1,0,0) on the hip turns to (0,1,0); (0,0,15) on the knee bends to the
    // hip's +x; (0,0,10), half on each, stays at the joint.
    ExpectNear(model.GetPositions()[0], 0, 1, 0, "hip vertex");
    ExpectNear(model.GetPositions()[1], 0, 0, 10, "joint vertex");
    ExpectNear(model.GetPositions()[2], 5, 0, 10, "knee vertex");
    // The knee's world rotation takes (0,0,10) to (10,0,0), so its translation is (0,0,10) -
    // (10,0,0) = (-10,0,10); likewise (0,0,15) goes to (15,0,0) + (-10,0,10) = (5,0,10).
    ExpectNear(model.GetPoseTranslations()[1], -10, 0, 10, "knee skin translation");
    // Bind positions stay.
    ExpectNear(model.GetBindPositions()[2], 0, 0, 15, "bind position");
}

TEST(SkinnedModelVxm, PosingABoneOutsideTheModelDoesNothing)
{
    SkinnedModel model;
    ASSERT_TRUE(Read(model, VxmText().Text()));
    SkeletalAnimation animation;
    ReadAnimation(animation, "hip={rot={{0,0,0,-0.70710678,0.70710678}{10,0,0,-0.70710678,"
                             "0.70710678}}}");
    animation.BindToModel(model);
    // -1, the first index past the two bones, and a far index; each posing call must leave every
    // bone unchanged.
    for (int bone : {-1, 2, 1000}) {
        model.PoseBone(&animation, 5, bone);
        model.PoseBoneWeighted(&animation, 5, 0.5f, bone);
        model.PoseBoneBlended(&animation, 5, &animation, 0, 0.5f, bone);
    }
    for (const Bone& b : model.GetBones())
        EXPECT_TRUE(b.world.rotation == KQuaternion::IDENTITY) << b.name;
    SkinnedModel empty;
    // A model with no bones or corners only has to get through these calls.
    empty.PoseBone(&animation, 5, 0);
    empty.UpdatePoseArrays();
    empty.SkinVertices();
}

// A bound animation copied or assigned keeps working on its own tracks, whichever
// of the two is destroyed first (a freed track would show up under ASan).
TEST(SkeletalAnimationCopy, ACopyOfABoundAnimationOutlivesItsOriginalAndTheOtherWayRound)
{
    SkinnedModel model;
    ASSERT_TRUE(Read(model, VxmText().Text()));
    const int knee = model.FindBone("knee");
    // Both destruction orders are run, so a track freed by the wrong object would be used
    // afterwards.
    for (bool originalFirst : {true, false}) {
        SCOPED_TRACE(originalFirst ? "original destroyed first" : "copy destroyed first");
        std::unique_ptr<SkeletalAnimation> original(new SkeletalAnimation());
        ReadAnimation(*original, "hip={rot={{0,0,0,-0.70710678,0.70710678}{10,0,0,-0.70710678,"
                                 "0.70710678}}}knee={rot={{0,-0.70710678,0,0,0.70710678}"
                                 "{10,-0.70710678,0,0,0.70710678}}}");
        original->BindToModel(model);
        std::unique_ptr<SkeletalAnimation> copy(new SkeletalAnimation(*original));
        SkeletalAnimation assigned;
        assigned = *original;
        (originalFirst ? original : copy).reset();
        const SkeletalAnimation* kept = originalFirst ? copy.get() : original.get();
        for (const SkeletalAnimation* left :
             {kept, static_cast<const SkeletalAnimation*>(&assigned)}) {
            const AnimationTrack* track = left->FindTrack(knee);
            ASSERT_NE(track, nullptr);
            // The track must lie in this object's own array (index 1 is knee, the second track in
            // the text), not in the destroyed one's.
            EXPECT_EQ(track, &left->GetTracks()[1]);
            EXPECT_EQ(track->name, "knee");
            model.PoseBone(left, 5, model.GetRootBone());
            model.UpdatePoseArrays();
            model.SkinVertices();
            // The same knee vertex result as the two-bone chain test, because the keys are the
            // same.
            ExpectNear(model.GetPositions()[2], 5, 0, 10, "knee vertex");
        }
    }
}
