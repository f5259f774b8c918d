#include "../gl/GLTestSupport.h"
#include "../render/DdsFixture.h"
#include "ABTTestSupport.h"

#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/RenderQueue.h"
#include "platform/ShaderParameter.h"
#include "platform/ShaderProgram.h"
#include "render/CgProgram.h"
#include "render/CgRuntime.h"
#include "render/Frustum.h"
#include "render/TextureDDS.h"
#include "resources/ResourceManager.h"
#include "world/WorldGeometry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using gltest::Picture;
using gltest::Rgb;

// One square of side 2 * half at z = 0 around the origin, facing +z, in the
// texture "wg_grey.dds", as the only chunk of a root leaf.
std::string SquareTree(float half)
{
    char text[1024];
    std::snprintf(text, sizeof text,
                  "verts={\n"
                  "\t{%f,%f,0.0, 0,0,1, 0,0, 1,1,1}\n\t{%f,%f,0.0, 0,0,1, 1,0, 1,1,1}\n"
                  "\t{%f,%f,0.0, 0,0,1, 1,1, 1,1,1}\n\t{%f,%f,0.0, 0,0,1, 0,0, 1,1,1}\n"
                  "\t{%f,%f,0.0, 0,0,1, 1,1, 1,1,1}\n\t{%f,%f,0.0, 0,0,1, 0,1, 1,1,1}\n"
                  "}\nmat={\n\t{\"wg_grey.dds\"}\n}\n"
                  "nodes={\n\t{-1,%f,%f,1.0,0.0,0.0,0.0}\n}\nchunks={\n\t{0,0,0,6}\n}\n",
                  -half, -half, half, -half, half, half, -half, -half, half, half, -half, half,
                  2 * half, 2 * half);
    return text;
}

// Four chunks of three materials in one node (the square's triangles again
// and again): with buffers of at most 12 vertices, two buffers whose
// materials are visited unevenly, so that every F8 counter differs.
std::string CountersTree()
{
    std::string verts;
    const char* corners[] = {"-2,-2", "2,-2", "2,2", "-2,-2", "2,2", "-2,2"};
    for (int i = 0; i < 21; ++i)
        verts += std::string("\t{") + corners[i % 6] + ",0.0, 0,0,1, 0,0, 1,1,1}\n";
    return "verts={\n" + verts +
           "}\nmat={\n\t{\"wg_grey.dds\"}\n\t{\"wg_grey2.dds\"}\n\t{\"wg_grey3.dds\"}\n}\n"
           "nodes={\n\t{-1,4.0,4.0,1.0,0.0,0.0,0.0}\n}\n"
           "chunks={\n\t{0,0,0,6}\n\t{0,1,6,6}\n\t{0,2,12,6}\n\t{0,0,18,3}\n}\n";
}

// A program's local parameter, read back from GL by the parameter's name.
std::vector<float> ReadLocal(CgProgram* program, const std::string& name)
{
    std::vector<float> value(4, -99.0f);
    ShaderProgram* shader = program->GetProgram();
    if (shader == nullptr)
        return value;
    ShaderParameter* parameter = shader->GetNamedParameter(name);
    typedef void(APIENTRY * GetLocal)(GLenum, GLuint, GLfloat*);
    GetLocal get =
        reinterpret_cast<GetLocal>(SDL_GL_GetProcAddress("glGetProgramLocalParameterfvARB"));
    if (parameter == nullptr || get == nullptr)
        return value;
    GLExt.BindProgram(shader->GetTarget(), shader->GetName());
    get(shader->GetTarget(), static_cast<GLuint>(parameter->info.firstLocal), value.data());
    return value;
}

void ExpectNear(Rgb got, Rgb want, int tolerance)
{
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

// A grey texture (565 colour 0x8410: about 132, 130, 132) lit by the light
// colour (1, 1, 0.6) over an ambient 0.35.
// Simple path, light straight above: vertex colour (1, 1, 0.95).
const Rgb SimpleLit{132, 130, 125};
// Advanced path, light along (0.485, 0.485, 0.728), viewer straight above:
// diffuse (1.078, 1.078, 0.787) plus a small highlight.
const Rgb AdvancedLit{155, 153, 112};
// The simple path's fog colour (0.55, 0.5, 0.4).
const Rgb Fog{140, 128, 102};

class WorldGeometryGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        StoreElementLimits();
        gltest::MountData();
        ASSERT_TRUE(InitCg("arbvp1", "arbfp1"));
        folder = new std::string(abttest::MountScratch("entity_gl"));
        ddsfixture::WriteFile(*folder + "/wg_grey.dds", ddsfixture::SolidDxt1(4, 4, 3, 3, 0x8410));
        abttest::WriteText(*folder + "/wg_square.abt", SquareTree(2.0f));
        for (const char* name : {"/wg_grey2.dds", "/wg_grey3.dds"})
            ddsfixture::WriteFile(*folder + name, ddsfixture::SolidDxt1(4, 4, 3, 3, 0x8410));
        abttest::WriteText(*folder + "/wg_counters.abt", CountersTree());
        abttest::WriteText(*folder + "/wg_wide.abt", SquareTree(3000.0f));
        // Two triangles of the same square, for the builder.
        abttest::WriteText(*folder + "/wg_square.vxs",
                           "verts={{-2,-2,0}{2,-2,0}{2,2,0}{-2,2,0}}texcoords={{0,0}{1,0}{1,1}"
                           "{0,1}}normals={{0,0,1}}faces={{{0,1,2}{0,1,2}{0,0,0}}"
                           "{{0,2,3}{0,2,3}{0,0,0}}}");
    }
    static void TearDownTestSuite()
    {
        CloseWindow();
        delete folder;
    }

    void SetUp() override
    {
        manager.RegisterConstructor<TextureDDS>("dds");
        manager.RegisterConstructor<CgProgram>("cg");
        r_advanced_shading = false;
        r_abt_render_mode = 1;
        camera.eye = KVector3(0, 0, 5);
        camera.target = KVector3(0, 0, 0);
        camera.up = KVector3(0, 1, 0);
        queue.SetCamera(&camera);
    }
    void TearDown() override { r_advanced_shading = false; }

    // A black picture and a state unlike the one either path leaves.
    void ResetView()
    {
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glDisable(GL_BLEND);
        glDisable(GL_FOG);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1.0f, 1.0f, 1.0f);
        camera.Apply();
        camera.Update();
    }

    // Loads (and, with fragment programs, registers) a world from its keys.
    void Make(const std::string& keys, bool advanced)
    {
        r_advanced_shading = advanced;
        CfoDocument document;
        ASSERT_TRUE(document.Parse("WorldGeometry={" + keys + "}"));
        world.reset(new WorldGeometry());
        testing::internal::CaptureStdout();
        world->Load(document.FindChild("WorldGeometry"), &manager);
        world->Register(nullptr, nullptr, nullptr);
        testing::internal::GetCapturedStdout();
        ResetView();
    }

    static Rgb Centre()
    {
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        return picture.At(ScreenWidth / 2, ScreenHeight / 2);
    }

    static std::string* folder;
    ResourceManager manager;
    Frustum camera;
    RenderQueue queue;
    std::unique_ptr<WorldGeometry> world;
};

std::string* WorldGeometryGL::folder = nullptr;

bool Enabled(GLenum cap)
{
    return glIsEnabled(cap) == GL_TRUE;
}

GLint Integer(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace

TEST_F(WorldGeometryGL, TheGLRunsFragmentPrograms)
{
    Make("", false);
    ASSERT_TRUE(world->HasFragmentPrograms());
}

// The simple path: the texture lit per vertex, the outside left black.
TEST_F(WorldGeometryGL, TheSimplePathDrawsLitTexels)
{
    Make("file=wg_square.abt;", false);
    world->Render(&queue);
    ExpectNear(Centre(), SimpleLit, 6);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const Rgb corner = picture.At(5, 5);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    EXPECT_EQ(world->GetTree().drawCalls, 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Far away, the simple path's linear fog covers the texture.
TEST_F(WorldGeometryGL, TheSimplePathFogsDistantGeometry)
{
    camera.eye = KVector3(0, 0, 2500);
    Make("file=wg_wide.abt;", false);
    world->Render(&queue);
    ExpectNear(Centre(), Fog, 4);
}

// The advanced path: lit per pixel from the oblique light, with a highlight.
TEST_F(WorldGeometryGL, TheAdvancedPathDrawsLitTexels)
{
    Make("file=wg_square.abt;", true);
    ASSERT_NE(world->GetFragmentProgram()->GetProgram(), nullptr);
    world->Render(&queue);
    ExpectNear(Centre(), AdvancedLit, 8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The light reaches the fragment program as a unit direction; the camera
// direction is eye - target as it is; the vertex program has the eye (it
// declares no light).
TEST_F(WorldGeometryGL, TheAdvancedParametersReadBack)
{
    camera.eye = KVector3(3, -4, 12);
    camera.target = KVector3(1, 1, 0);
    Make("file=wg_square.abt;", true);
    world->Render(&queue);
    const std::vector<float> light = ReadLocal(world->GetFragmentProgram(), "LigthPos");
    EXPECT_NEAR(light[0], 0.485f, 0.001f);
    EXPECT_NEAR(light[1], 0.485f, 0.001f);
    EXPECT_NEAR(light[2], 0.728f, 0.001f);
    const std::vector<float> view = ReadLocal(world->GetFragmentProgram(), "CameraDir");
    EXPECT_FLOAT_EQ(view[0], 2.0f);
    EXPECT_FLOAT_EQ(view[1], -5.0f);
    EXPECT_FLOAT_EQ(view[2], 12.0f);
    const std::vector<float> colour = ReadLocal(world->GetFragmentProgram(), "LigthColor");
    EXPECT_FLOAT_EQ(colour[2], 0.6f);
    const std::vector<float> eye = ReadLocal(world->GetVertexProgram(), "CameraPos");
    EXPECT_FLOAT_EQ(eye[0], 3.0f);
    EXPECT_FLOAT_EQ(eye[2], 12.0f);
}

TEST_F(WorldGeometryGL, TheSimpleLightSitsAboveTheLevel)
{
    Make("file=wg_square.abt;", false);
    world->Render(&queue);
    const std::vector<float> light = ReadLocal(world->GetVertexProgram(), "LigthPos");
    EXPECT_EQ(light, (std::vector<float>{0.0f, 0.0f, 100.0f, 1.0f}));
}

// What each path leaves: depth test, colour material, back-face culling and
// alpha blending on, the alpha test off, no program stage on, the matrix as
// it was; fog on after the simple path only.
TEST_F(WorldGeometryGL, EachPathLeavesItsState)
{
    for (bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "simple");
        Make("file=wg_square.abt;", advanced);
        glTranslatef(0.25f, 0.0f, 0.0f);
        GLfloat before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        const GLint depth = Integer(GL_MODELVIEW_STACK_DEPTH);
        world->Render(&queue);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(before[i], after[i]) << i;
        EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), depth);
        EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
        EXPECT_TRUE(Enabled(GL_COLOR_MATERIAL));
        EXPECT_TRUE(Enabled(GL_CULL_FACE));
        EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
        EXPECT_TRUE(Enabled(GL_BLEND));
        EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
        EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_FALSE(Enabled(GL_ALPHA_TEST));
        EXPECT_EQ(Enabled(GL_FOG), !advanced);
        EXPECT_FALSE(Enabled(GL_VERTEX_PROGRAM_ARB));
        EXPECT_FALSE(Enabled(GL_FRAGMENT_PROGRAM_ARB));
        if (!advanced) {
            EXPECT_EQ(Integer(GL_FOG_MODE), GL_LINEAR);
            EXPECT_EQ(Integer(0x8450), 0x8451); // fog coordinate from the program
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Before any Scene has drawn, the queue has no camera: nothing is drawn and
// no state changes, in either path.
TEST_F(WorldGeometryGL, NoCameraNoPixels)
{
    for (bool advanced : {false, true}) {
        Make("file=wg_square.abt;", advanced);
        queue.SetCamera(nullptr);
        world->Render(&queue);
        world->RenderAdvanced(&queue);
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        for (int y = 0; y < ScreenHeight; y += 16)
            for (int x = 0; x < ScreenWidth; x += 16) {
                const Rgb c = picture.At(x, y);
                ASSERT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
            }
        EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
        EXPECT_FALSE(Enabled(GL_FOG));
        EXPECT_FALSE(Enabled(GL_BLEND));
        queue.SetCamera(&camera);
    }
}

// One description builds the file from a model, exports it and loads it.
TEST_F(WorldGeometryGL, OneLoadBuildsExportsAndLoads)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(folder->c_str()), 0);
    // The builder writes inside the data folder: the scratch folder's "data/",
    // which the loader reaches as "data/wg_built.abt" through the scratch mount.
    mkdir("data", 0777);
    std::remove("data/wg_built.abt");
    Make("file=data/wg_built.abt;ABTBuilder={output_file=data/wg_built.abt;"
         "Objects={{wg_square.vxs,wg_grey.dds}}}",
         false);
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_FALSE(world->GetTree().GetNodes().empty());
    world->Render(&queue);
    ExpectNear(Centre(), SimpleLit, 6);
}

// F8 after a frame: the rate and the counters of the last render, in their
// order (the tree gives each counter a value of its own).
TEST_F(WorldGeometryGL, F8PrintsTheLastRendersCounters)
{
    const int limit = MaxElementsIndices;
    MaxElementsIndices = 12;
    Make("file=wg_counters.abt;", false);
    MaxElementsIndices = limit;
    ASSERT_EQ(world->GetTree().GetVertexBuffers().size(), 2u);
    FrameEvent frame(0.5f, 1.0f, nullptr, nullptr);
    world->OnFrame(&frame);
    world->Render(&queue);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F8;
    InputEvent event(key);
    testing::internal::CaptureStdout();
    world->OnInput(&event);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "2 d:4 t:6 tpn:3 bsw:2  bs:3 6\n"
              "-2.000000,-2.000000,-0.500000\n2.000000,2.000000,0.500000\n");
}
