/*
 * Renders one posed humanoid model two ways, skinned on the GPU by a vertex program and skinned on
 * the CPU, and compares the two depth buffers pixel by pixel. The suite setup opens the window and
 * initialises the runtime once. Each test's setup loads the program, the model and four
 * animations, then sets a fixed orthographic camera and GL state. DrawOnGpu and DrawOnCpu each
 * clear, draw and read back depth, and Compare judges the pair. Further tests check the
 * client-array state Render leaves behind and the colours DrawSkeleton produces.
 */
#include "../gl/GLTestSupport.h"

#include "platform/ShaderGL.h"
#include "render/AnimationPlayer.h"
#include "render/CgProgram.h"
#include "render/CgRuntime.h"
#include "render/SkeletalAnimation.h"
#include "render/SkinnedModel.h"
#include "render/SkinningParameters.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gltest::Picture;

// The window's depth buffer, bottom row first; 1 where nothing was drawn.
std::vector<float> ReadDepth()
{
    // The width is widened to size_t before multiplying, so the product is computed in size_t.
    std::vector<float> depth(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    // Rows are read with no padding, so the buffer holds exactly width times height floats.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, ScreenWidth, ScreenHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    return depth;
}

// The humanoid drawn skinned by the program and by the CPU, one model and
// orthographic camera for both.
class SkinnedModelGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        ASSERT_TRUE(InitCg("arbvp1", "arbfp1"));
    }

    void SetUp() override
    {
        manager.RegisterConstructor<CgProgram>("cg");
        CgProgram::SetVertexMode(true);
        ASSERT_TRUE(manager.Get(program, "resources/shaders/quat_skinned_geometry.cg"));
        // Loader output is captured here and then discarded, which keeps it out of the test log.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(model.Load("resources/models/orlec.vxm"));
        const char* const files[] = {"animations/orlec_idle.cfo", "animations/orlec_walk.cfo",
                                     "animations/orlec_run.cfo", "animations/orlec_attack.cfo"};
        // The index follows the files array, so animations 1, 2 and 3 are the walk, run and attack
        // files that the tests use by number.
        for (int i = 0; i < 4; ++i) {
            animations[i].Load(files[i]);
            animations[i].BindToModel(model);
        }
        testing::internal::GetCapturedStdout();

        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // An orthographic volume, so depth is linear in eye z: the 120 units from -60 to 60 map
        // onto depth 0 to 1.
        glOrtho(-50.0, 50.0, -5.0, 70.0, -60.0, 60.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Seen from the front (-y), z up, a little from the side.
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        // The 20-degree turn about z is applied to the model before the -90-degree turn about x.
        glRotatef(20.0f, 0.0f, 0.0f, 1.0f);
    }
    // Leaves the vertex profile off for the next test, whichever draw ran last.
    void TearDown() override { CgProgram::DisableProfile(&VertexProfile); }

    std::vector<float> DrawOnGpu()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CgProgram& p = *program.Get();
        CgProgram::EnableProfile(&VertexProfile);
        p.Bind();
        p.SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                         SHADER_MATRIX_IDENTITY);
        // The combined matrix is passed as it is, while the model-view matrix is passed inverted.
        p.SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
        p.SetParameter3fv("LigthColor", KVector3(0.8f, 0.8f, 0.8f));
        // The pose data goes to the program before Render, and the program skins the positions
        // that Render draws.
        SetSkinningParameters(p, model);
        model.Render();
        CgProgram::DisableProfile(&VertexProfile);
        return ReadDepth();
    }

    std::vector<float> DrawOnCpu()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A copy: the program must keep getting bind positions.
        SkinnedModel skinned = model;
        skinned.SkinVertices();
        skinned.Render();
        return ReadDepth();
    }

    // Coverage may differ only next to an edge of the program's picture, and
    // depths agree where both drew.
    static void Compare(const std::vector<float>& gpu, const std::vector<float>& cpu,
                        const std::string& what)
    {
        const int w = ScreenWidth, h = ScreenHeight;
        // A depth below the clear value of 1 means a pixel was drawn.
        auto covered = [w](const std::vector<float>& d, int x, int y) {
            return d[static_cast<std::size_t>(y) * w + x] < 1.0f;
        };
        int drawn = 0, inner = 0, far = 0;
        float worst = 0.0f;
        // The outer one-pixel border is skipped, so the 3x3 neighbourhood below never leaves the
        // buffer.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                const bool g = covered(gpu, x, y);
                drawn += g ? 1 : 0;
                // The depth difference is tracked only where both paths drew.
                if (g && covered(cpu, x, y))
                    worst = std::max(worst, std::fabs(gpu[y * w + x] - cpu[y * w + x]));
                if (g == covered(cpu, x, y))
                    continue;
                bool edge = false;
                // A pixel that only one path drew counts as inner if any GPU neighbour differs
                // from it in coverage (an edge of the GPU picture), and as far otherwise.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        edge = edge || covered(gpu, x + dx, y + dy) != g;
                (edge ? inner : far) += 1;
            }
        // The depth tolerance of 0.002 is 0.24 eye units of the 120-unit depth range, and inner
        // pixels must stay under 1% of the GPU's drawn pixels.
        EXPECT_GT(drawn, 20000) << what;
        EXPECT_EQ(far, 0) << what << ": pixels drawn by one path only, away from edges";
        EXPECT_LT(inner, drawn / 100) << what;
        EXPECT_LT(worst, 0.002f) << what << ": depth";
    }

    ResourceManager manager;
    ResourceHandle<CgProgram> program;
    SkinnedModel model;
    SkeletalAnimation animations[4];
};

} // namespace

TEST_F(SkinnedModelGL, ProgramSkinningMatchesCpuSkinning)
{
    // Four frames for each of four animations gives sixteen comparisons, and 13.5 is exactly
    // representable, so the equality test below can match it.
    const float frames[] = {0.0f, 13.5f, 35.0f, 61.0f};
    for (int a = 0; a < 4; ++a)
        for (float frame : frames) {
            model.PoseBone(&animations[a], frame, model.GetRootBone());
            // The pose arrays must be refreshed after posing, because both draw paths read them.
            model.UpdatePoseArrays();
            const std::string what =
                "animation " + std::to_string(a) + " frame " + std::to_string(frame);
            const std::vector<float> gpu = DrawOnGpu();
            // The back buffer still holds the GPU picture here, before DrawOnCpu clears it.
            if (a == 1 && frame == 13.5f)
                Picture(GL_BACK, ScreenWidth, ScreenHeight)
                    .Save(TARNHAL_TEST_TMP "/skinned_walk.ppm");
            Compare(gpu, DrawOnCpu(), what);
        }
}

TEST_F(SkinnedModelGL, ProgramSkinningMatchesInACrossFade)
{
    AnimationPlayer player;
    // Channel 0 starts at the root bone and channel 1 at a named bone.
    player.SetupChannel(0, 1.0f, 0.0f, model.GetRootBone());
    player.SetupChannel(1, 0.5f, 0.0f, model.FindBone("Mugurkauls_krutis"));
    player.PlayLooped(&animations[1], 0.0f, 70.0f, 0);
    player.PlayLooped(&animations[3], 0.0f, 80.0f, 1);
    player.Update(model, 0.3f);
    // Starting a new animation on channel 0 after time has passed puts that channel into a
    // cross-fade, which the assertion confirms before comparing.
    player.PlayLooped(&animations[2], 0.5f, 100.0f, 0);
    player.Update(model, 0.55f);
    ASSERT_EQ(player.GetChannel(0)->state, AnimationChannel::CrossFading);
    Compare(DrawOnGpu(), DrawOnCpu(), "cross-fade");
}

TEST_F(SkinnedModelGL, RenderLeavesTheArraysOffAndUnitZeroClientActive)
{
    // Render runs here with no program bound and no pose set.
    model.Render();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    GLint active = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // The texture-coordinate array of unit 1 is checked too, then unit 0 is made active again so
    // the state matches what was expected.
    GLExt.ClientActiveTexture(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLExt.ClientActiveTexture(GL_TEXTURE0_ARB);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SkinnedModelGL, DrawSkeletonDrawsLinesAndCubes)
{
    model.PoseBone(&animations[1], 20.0f, model.GetRootBone());
    // With depth testing off, bones hidden behind the body still show.
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.DrawSkeleton();
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // DrawSkeleton must leave the line width at 1.
    EXPECT_FLOAT_EQ(width, 1.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(TARNHAL_TEST_TMP "/skinned_skeleton.ppm");
    int blue = 0, white = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const gltest::Rgb c = picture.At(x, y);
            // Pixels are counted by colour range, and at least 501 blue and 421 white pixels (21 ×
            // 20) are required.
            blue += (c.r > 100 && c.r < 160 && c.b > 240) ? 1 : 0;
            white += (c.r > 240 && c.g > 240 && c.b > 240) ? 1 : 0;
        }
    EXPECT_GT(blue, 500);
    EXPECT_GT(white, 21 * 20);
}
