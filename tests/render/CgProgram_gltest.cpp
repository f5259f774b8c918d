/*
 * Runs CgProgram resources against a real GL window and shader runtime. Each shader the game ships
 * is loaded through a ResourceManager, and the load failures are checked for what they print and
 * what errors they record. Further tests cover reference sharing, cleanup of context programs and
 * GL program objects, and array uploads read back from GL. Rendered pixels are checked for
 * lighting, fog, skinning, point size and the per-pixel pairs. The runtime's error callback feeds
 * the shared `errors` list, which most tests expect empty at the end. Drawing always goes
 * EnableProfile, Bind, set parameters, draw, DisableProfile.
 */
#include "../gl/GLTestSupport.h"

#include "core/Application.h"
#include "core/CfoNode.h"
#include "core/VirtualFileSystem.h"
#include "gl/Window.h"
#include "platform/ShaderContext.h"
#include "platform/ShaderProgram.h"
#include "platform/ShaderRuntime.h"
#include "render/CgProgram.h"
#include "render/CgRuntime.h"
#include "resources/ResourceManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using gltest::Picture;
using gltest::Rgb;

// Error strings reported by the shader runtime while this suite runs. SetUp clears it, so each
// test counts only its own errors.
std::vector<std::string> errors;

// Installed as the runtime's error callback. It stores the current error's string instead of
// printing it, so tests can count errors and search their text.
void Record()
{
    errors.push_back(ShaderRuntime::GetErrorString(ShaderRuntime::GetError()));
}

// One window and shader context for the program; every test starts with an
// empty error list, a black picture and identity matrices.
class CgProgramGL : public gltest::WindowTest
{
protected:
    // The window comes first because the shader runtime needs its GL context, and the data must be
    // mounted before any shader file is looked up. The ARB profiles are asserted because ReadLocal
    // queries ARB program local parameters.
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        ASSERT_TRUE(InitCg("arbvp1", "arbfp1"));
        ASSERT_EQ(VertexProfile, SHADER_PROFILE_ARBVP1);
        ASSERT_EQ(FragmentProfile, SHADER_PROFILE_ARBFP1);
        ShaderRuntime::SetErrorCallback(Record);
    }
    static void TearDownTestSuite()
    {
        // Puts back the normal handler so that later suites stop writing into `errors`.
        ShaderRuntime::SetErrorCallback(CgErrorCallback);
        CloseWindow();
    }

    // Vertex mode is reset because several tests switch it off to load fragment programs. Depth,
    // culling, fog and texturing are turned off and the colour set to white, so a square at z = 0
    // reaches the centre pixel unaltered.
    void SetUp() override
    {
        errors.clear();
        CgProgram::SetVertexMode(true);
        manager.RegisterConstructor<CgProgram>("cg");
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Disabling both profiles here keeps a test that stopped early, with a profile still enabled,
    // from affecting the next one.
    void TearDown() override
    {
        CgProgram::DisableProfile(&VertexProfile);
        CgProgram::DisableProfile(&FragmentProfile);
    }

    // A handle whose load is expected to work.
    CgProgram* LoadVertex(ResourceHandle<CgProgram>& handle, const std::string& name)
    {
        // EXPECT rather than ASSERT, so a failed load is reported with its name and the test goes
        // on. The caller then gets whatever an unloaded handle's Get returns.
        EXPECT_TRUE(manager.Get(handle, name)) << name;
        return handle.Get();
    }

    // Reads the back buffer because the tests never swap. The centre pixel lies inside every
    // square the tests draw.
    static Rgb Centre()
    {
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        return picture.At(ScreenWidth / 2, ScreenHeight / 2);
    }

    // A new manager for each test, so a program is loaded afresh and released once the test's
    // handles go out of scope.
    ResourceManager manager;
};

// A program's local parameter, read back from GL.
std::vector<float> ReadLocal(GLenum target, int index)
{
    // The ARB entry point is fetched at run time through SDL.
    typedef void(APIENTRY * GetLocal)(GLenum, GLuint, GLfloat*);
    GetLocal get =
        reinterpret_cast<GetLocal>(SDL_GL_GetProcAddress("glGetProgramLocalParameterfvARB"));
    // Pre-filled with -99 so that a missing entry point shows up as -99 in the comparisons rather
    // than as a plausible 0.
    std::vector<float> value(4, -99.0f);
    if (get != nullptr)
        get(target, static_cast<GLuint>(index), value.data());
    return value;
}

// A quad centred on the origin with side 2 × `half`, wound counter-clockwise as seen from +z. Its
// normal points at a camera on the +z axis.
void Square(float half, float z)
{
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(-half, -half, z);
    glVertex3f(half, -half, z);
    glVertex3f(half, half, z);
    glVertex3f(-half, half, z);
    glEnd();
}

// GL program objects among the names a test can have made.
int GLProgramCount()
{
    // Probes names 1 to 511 with glIsProgramARB, so only objects whose names fall in that range
    // are counted. Without the entry point it returns 0 on every call, and before/after
    // comparisons still agree.
    typedef GLboolean(APIENTRY * IsProgram)(GLuint);
    IsProgram is = reinterpret_cast<IsProgram>(SDL_GL_GetProcAddress("glIsProgramARB"));
    int count = 0;
    for (GLuint name = 1; is != nullptr && name < 512; ++name)
        count += is(name) ? 1 : 0;
    return count;
}

// A folder of this process on the virtual file system, for shader files that
// the game's data has no reason to hold.
std::string ScratchShader(const std::string& name, const std::string& text)
{
    // Made once per process and named by the process id, so concurrent test runs write to
    // different folders. It is then added to the virtual file system's search path, which is why
    // the bare file name is returned and is enough for the manager to find the file.
    static const std::string folder = [] {
        const std::string path =
            std::string(TARNHAL_TEST_TMP) + "/cgprogram_" + std::to_string(getpid());
        std::system(("mkdir -p '" + path + "'").c_str());
        VirtualFileSystem::AddToSearchPath(path);
        return path;
    }();
    // If the file cannot be opened nothing is written, yet the name is still returned.
    std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return name;
}

// The tolerance is an absolute difference per channel, in 0 to 255 units.
void ExpectColour(Rgb got, Rgb want, int tolerance)
{
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

}

// Covers every vertex and fragment shader file the game's data holds, plus the test program
// cgtest.cg.
TEST_F(CgProgramGL, EveryShaderFileOfTheGameLoads)
{
    const struct
    {
        const char* name;
        bool vertex;
    } files[] = {
        {"resources/shaders/static_geometry.cg", true},
        {"resources/shaders/static_geometry_fragment.cg", false},
        {"resources/shaders/static_geometry_simple.cg", true},
        {"resources/shaders/quat_skinned_geometry.cg", true},
        {"resources/shaders/character_advanced.cg", true},
        {"resources/shaders/character_advanced_frag.cg", false},
        {"resources/shaders/particles.cg", true},
        {"cgtest.cg", true},
    };
    for (const auto& file : files) {
        ResourceHandle<CgProgram> handle;
        // Fragment files must be loaded with vertex mode off. The mode is restored right after the
        // load, before the ASSERT below can leave the loop early.
        CgProgram::SetVertexMode(file.vertex);
        EXPECT_TRUE(manager.Get(handle, file.name)) << file.name;
        CgProgram::SetVertexMode(true);
        ASSERT_NE(handle.Get()->GetProgram(), nullptr) << file.name;
        EXPECT_TRUE(ShaderGL::IsProgramLoaded(handle.Get()->GetProgram())) << file.name;
    }
    // Any runtime error raised while loading becomes a failure that shows its own text.
    for (const std::string& error : errors)
        ADD_FAILURE() << error;
}

// SetUp leaves vertex mode on, so a fragment program is compiled as a vertex program. The load
// must fail, print its message and record exactly one error that names vertex_program.
TEST_F(CgProgramGL, AFragmentProgramInVertexModeFails)
{
    ResourceHandle<CgProgram> handle;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager.Get(handle, "resources/shaders/static_geometry_fragment.cg"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_NE(out.find("Failed to load Cg program: "), std::string::npos) << out;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("vertex_program"), std::string::npos) << errors[0];
}

// Loading the same name twice yields the same object with a reference count of 2, one per handle.
TEST_F(CgProgramGL, TwoHandlesShareOneProgram)
{
    ResourceHandle<CgProgram> first;
    ResourceHandle<CgProgram> second;
    CgProgram* a = LoadVertex(first, "cgtest.cg");
    CgProgram* b = LoadVertex(second, "cgtest.cg");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetReferenceCount(), 2);
}

// A missing file produces only the manager's single line, and no runtime error is recorded.
TEST_F(CgProgramGL, AnEmptyOrMissingFileFailsQuietly)
{
    ResourceHandle<CgProgram> handle;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager.Get(handle, "resources/shaders/missing.cg"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Could not load resource 'resources/shaders/missing.cg'\n");
    EXPECT_TRUE(errors.empty());
}

// A zero-byte file is turned away with its own message. It never reaches the Cg load message, adds
// no runtime error and leaves the context's program count unchanged.
TEST_F(CgProgramGL, AZeroByteFileFailsQuietly)
{
    const std::string name = ScratchShader("empty.cg", "");
    const int programs = CgContext->GetProgramCount();
    ResourceHandle<CgProgram> handle;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager.Get(handle, name));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Could not load resource 'empty.cg': the file is empty or unreadable\n");
    EXPECT_EQ(out.find("Failed to load Cg program"), std::string::npos) << out;
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CgContext->GetProgramCount(), programs);
}

// Loading and releasing a program again and again, or having GL refuse one,
// leaves neither programs in the shader context nor GL program objects.
TEST_F(CgProgramGL, ReleasedAndRefusedProgramsLeaveNothing)
{
    // Assembly text in the ARB vertex program format that reads a vertex attribute the grammar has
    // no binding for, so GL rejects it.
    const std::string refused =
        ScratchShader("refused.cg", "!!ARBvp1.0\nMOV result.position, vertex.nowhere;\nEND\n");
    {
        // A load and release before the baseline is taken, so that whatever a first load leaves
        // behind for good is already included in both counts.
        ResourceHandle<CgProgram> warmUp;
        LoadVertex(warmUp, "resources/shaders/static_geometry_simple.cg");
    }
    const int programs = CgContext->GetProgramCount();
    const int objects = GLProgramCount();
    // Each round's handles go out of scope at the end of the round, releasing both programs. So
    // the counts climb by 2 inside a round and must be back at the baseline after the loop.
    for (int round = 0; round < 4; ++round) {
        ResourceHandle<CgProgram> simple;
        ResourceHandle<CgProgram> particles;
        LoadVertex(simple, "resources/shaders/static_geometry_simple.cg");
        LoadVertex(particles, "resources/shaders/particles.cg");
        EXPECT_EQ(CgContext->GetProgramCount(), programs + 2);
        EXPECT_EQ(GLProgramCount(), objects + 2);

        // The refused load's printed output is captured and thrown away. This load must add
        // neither a context program nor a GL object.
        ResourceHandle<CgProgram> bad;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(manager.Get(bad, refused));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(CgContext->GetProgramCount(), programs + 2);
        EXPECT_EQ(GLProgramCount(), objects + 2);
    }
    EXPECT_EQ(CgContext->GetProgramCount(), programs);
    EXPECT_EQ(GLProgramCount(), objects);
    // Exactly one runtime error per refused load, 4 rounds in all.
    EXPECT_EQ(errors.size(), 4u);
}

// BonePositionArray holds 30 three-component elements, one local parameter each, starting at
// firstLocal.
TEST_F(CgProgramGL, AnArrayOfThirtySendsNinetyFloats)
{
    ResourceHandle<CgProgram> handle;
    CgProgram* program = LoadVertex(handle, "resources/shaders/quat_skinned_geometry.cg");
    const ShaderParameterInfo& positions =
        program->GetProgram()->GetNamedParameter("BonePositionArray")->info;
    ASSERT_EQ(positions.count, 30);
    // `after` is the register just past the array. It is read before and after the upload to show
    // that the upload stops at element 29.
    const int after = positions.firstLocal + 30;
    std::vector<float> before = ReadLocal(GL_VERTEX_PROGRAM_ARB, after);

    // Values 1 to 90, so element e gets 3e+1, 3e+2 and 3e+3; element 2, for example, reads back as
    // (7, 8, 9).
    std::vector<float> values(90);
    for (int i = 0; i < 90; ++i)
        values[i] = static_cast<float>(i + 1);
    program->Bind();
    program->SetParameterArray3f("BonePositionArray", 30, values.data());
    for (int e = 0; e < 30; ++e) {
        const std::vector<float> got = ReadLocal(GL_VERTEX_PROGRAM_ARB, positions.firstLocal + e);
        EXPECT_EQ(got[0], values[e * 3]) << e;
        EXPECT_EQ(got[1], values[e * 3 + 1]) << e;
        EXPECT_EQ(got[2], values[e * 3 + 2]) << e;
    }
    EXPECT_EQ(ReadLocal(GL_VERTEX_PROGRAM_ARB, after), before);
    EXPECT_TRUE(errors.empty());

    // One element too many sets nothing and says so.
    std::vector<float> more(93, -1.0f);
    program->SetParameterArray3f("BonePositionArray", 31, more.data());
    EXPECT_EQ(ReadLocal(GL_VERTEX_PROGRAM_ARB, positions.firstLocal)[0], 1.0f);
    EXPECT_EQ(errors.size(), 1u);
}

// An empty handle's Get still returns a program that can be bound and given parameters. A real
// program given an unknown name ignores it too, and neither case records an error.
TEST_F(CgProgramGL, UnknownNamesAndTheDefaultProgramAreIgnored)
{
    ResourceHandle<CgProgram> empty;
    CgProgram* none = empty.Get();
    none->Bind();
    none->SetParameter3fv("LigthPos", KVector3(1, 2, 3));
    none->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                         SHADER_MATRIX_IDENTITY);
    ResourceHandle<CgProgram> handle;
    CgProgram* program = LoadVertex(handle, "cgtest.cg");
    program->SetParameter3fv("NoSuchName", KVector3(1, 2, 3));
    EXPECT_TRUE(errors.empty());
}

// The simple static-geometry program lights a square facing the light fully
// and one facing away with the ambient term only; far away it fades into the
// GL fog through its fog coordinate.
TEST_F(CgProgramGL, TheSimpleProgramLightsAndFogs)
{
    ResourceHandle<CgProgram> handle;
    CgProgram* program = LoadVertex(handle, "resources/shaders/static_geometry_simple.cg");
    const struct
    {
        float lightZ;
        float eyeZ;
        bool fog;
        Rgb colour;
    } cases[] = {
        {100.0f, 100.0f, false, {255, 255, 242}}, // 0.35 + (1, 1, 0.6)
        {-100.0f, 100.0f, false, {89, 89, 89}},   // ambient 0.35
        {100.0f, 100.0f, true, {255, 255, 242}},  // near: no fog
        {100.0f, 3000.0f, true, {255, 0, 0}},     // far: all fog
    };
    for (const auto& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.33, 1.0, 5000.0);
        gluLookAt(0.0, 0.0, c.eyeZ, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        glMatrixMode(GL_MODELVIEW);
        const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        // Linear fog from 0 to 1, taking its coordinate from the per-vertex fog coordinate, so the
        // fog amount depends on what the program writes there.
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, red);
        glFogf(GL_FOG_START, 0.0f);
        glFogf(GL_FOG_END, 1.0f);
        glFogi(GL_FOG_COORDINATE_SOURCE, GL_FOG_COORDINATE);
        if (c.fog)
            glEnable(GL_FOG);
        CgProgram::EnableProfile(&VertexProfile);
        program->Bind();
        program->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                                SHADER_MATRIX_IDENTITY);
        program->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
        program->SetParameter3fv("LigthPos", KVector3(0.0f, 0.0f, c.lightZ));
        program->SetParameter3fv("LigthColor", KVector3(1.0f, 1.0f, 0.6f));
        // Half size eyeZ / 50 grows with distance, 2 at 100 and 60 at 3000, so the square covers
        // the centre pixel in every case.
        Square(c.eyeZ / 50.0f, 0.0f);
        CgProgram::DisableProfile(&VertexProfile);
        glDisable(GL_FOG);
        // Declared after drawing; it labels the failures reported by the ExpectColour call below.
        SCOPED_TRACE(testing::Message() << "light " << c.lightZ << " eye " << c.eyeZ);
        ExpectColour(Centre(), c.colour, 3);
    }
    EXPECT_TRUE(errors.empty());
}

// Two bones: the lower edge of a square follows bone 0 (left alone), the
// upper edge bone 1, turned half round the x axis and lifted by 4. Read as
// (w, x, y, z), that rotation keeps the square's x order and puts the upper
// edge at y = 3; any other reading of the quaternion moves it elsewhere.
TEST_F(CgProgramGL, TheSkinningProgramMovesVerticesWithTheirBones)
{
    ResourceHandle<CgProgram> handle;
    CgProgram* program = LoadVertex(handle, "resources/shaders/quat_skinned_geometry.cg");
    glMatrixMode(GL_PROJECTION);
    // An 8 × 8 view centred on the origin, so `at` maps world (x, y) to pixels. For example x = 0
    // goes to ScreenWidth / 2 and y = -0.5 to 4.5 / 8 of the height from the top.
    glOrtho(-4.0, 4.0, -4.0, 4.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);

    // 30 bones with 3 position floats or 4 rotation floats each. Each rotation starts as w = 1 at
    // index 4b, the identity with w first.
    std::vector<float> positions(90, 0.0f);
    std::vector<float> rotations(120, 0.0f);
    for (int b = 0; b < 30; ++b)
        rotations[b * 4] = 1.0f;
    // Index 3 + 1 is the y of bone 1. A half turn about x maps the upper edge (x, 1, 0) to (x, -1,
    // 0), and the lift of 4 then puts it at y = 3.
    positions[3 + 1] = 4.0f;                  // bone 1 lifted by 4
    rotations[4] = 0.0f, rotations[5] = 1.0f; // bone 1: w = 0, x = 1

    CgProgram::EnableProfile(&VertexProfile);
    program->Bind();
    program->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                            SHADER_MATRIX_IDENTITY);
    program->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
    program->SetParameter3fv("LigthColor", KVector3(1.0f, 1.0f, 0.6f));
    program->SetParameterArray3f("BonePositionArray", 30, positions.data());
    program->SetParameterArray4f("BoneRotationArray", 30, rotations.data());
    PFNGLMULTITEXCOORD4FARBPROC texCoord4 = reinterpret_cast<PFNGLMULTITEXCOORD4FARBPROC>(
        SDL_GL_GetProcAddress("glMultiTexCoord4fARB"));
    ASSERT_NE(texCoord4, nullptr);
    const struct
    {
        float x, y;
        float bone;
    } corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 1}, {-1, 1, 1}};
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        glColor4f(1.0f, 0.0f, 0.0f, 0.0f); // weight 1 on slot 0
        // The first component of texture unit 1 carries the bone index. It is set before glVertex,
        // because GL takes current attributes when the vertex is issued.
        texCoord4(GL_TEXTURE1_ARB, corner.bone, -1.0f, -1.0f, -1.0f);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(corner.x, corner.y, 0.0f);
    }
    glEnd();
    CgProgram::DisableProfile(&VertexProfile);

    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    auto at = [&](float x, float y) {
        return picture.At(static_cast<int>((x + 4.0f) / 8.0f * ScreenWidth),
                          static_cast<int>((4.0f - y) / 8.0f * ScreenHeight));
    };
    // The quad now runs from y = -1 to y = 3. So -0.5 and 2.5 lie inside it, while 3.5 and -1.5
    // lie outside and must stay black.
    EXPECT_GT(at(0.0f, -0.5f).r, 200) << "lower half, lit from above";
    EXPECT_GT(at(0.0f, 2.5f).r, 60) << "stretched upper part";
    EXPECT_EQ(at(0.0f, 3.5f).r, 0) << "above the lifted edge";
    EXPECT_EQ(at(0.0f, -1.5f).r, 0) << "below the resting edge";
    EXPECT_TRUE(errors.empty());
}

// The particle program writes the point size: a near point is drawn larger
// than a far one.
TEST_F(CgProgramGL, TheParticleProgramSizesPointsByDistance)
{
    ResourceHandle<CgProgram> handle;
    CgProgram* program = LoadVertex(handle, "resources/shaders/particles.cg");
    glMatrixMode(GL_PROJECTION);
    // The modelview stays identity, so ModelViewProj is just this 90-degree perspective.
    gluPerspective(90.0, 1.33, 1.0, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    // Without this enable, GL would ignore the point size the program writes.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE_ARB);
    CgProgram::EnableProfile(&VertexProfile);
    program->Bind();
    program->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                            SHADER_MATRIX_IDENTITY);
    glBegin(GL_POINTS);
    // Both points have x / -z = ±0.5, which with a 90-degree view and aspect 1.33 is about ±0.376
    // in normalised x. So each falls in its own half of the screen, where BrightBox searches
    // below.
    glVertex3f(-20.0f, 0.0f, -40.0f);  // 15 pixels across
    glVertex3f(200.0f, 0.0f, -400.0f); // the smallest, 1.5
    glEnd();
    CgProgram::DisableProfile(&VertexProfile);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE_ARB);

    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const gltest::Box near =
        gltest::BrightBox(picture, 128, 0, 0, ScreenWidth / 2 - 1, ScreenHeight - 1);
    const gltest::Box far =
        gltest::BrightBox(picture, 128, ScreenWidth / 2, 0, ScreenWidth - 1, ScreenHeight - 1);
    ASSERT_FALSE(near.empty);
    ASSERT_FALSE(far.empty);
    // Widths are counted inclusive of both edge pixels, hence the +1. The far point may cover at
    // most 2 pixels.
    EXPECT_NEAR(near.x1 - near.x0 + 1, 15, 1);
    EXPECT_LE(far.x1 - far.x0 + 1, 2);
}

namespace {

// A 1x1 texture of one colour, sampled without mipmaps.
GLuint SolidTexture(unsigned char r, unsigned char g, unsigned char b)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char pixel[3] = {r, g, b};
    // Each 3-byte row is not 4-aligned, so the unpack alignment must be 1. The nearest filters
    // keep the single level complete without mipmaps.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// The camera 100 units above a square at the origin, as the game sets it.
void LookDown()
{
    // The same camera as the fog test uses at eyeZ = 100.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, 1.33, 1.0, 5000.0);
    gluLookAt(0.0, 0.0, 100.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
}

// A square of half size 2 at z = 0 facing +z, every corner bound to bone 0.
void SkinnedSquare(PFNGLMULTITEXCOORD4FARBPROC texCoord4)
{
    const float corners[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        // The same skinning inputs as in the skinning test: weight 1 in the first slot and bone 0.
        // With identity bones the square stays where it is.
        glColor4f(1.0f, 0.0f, 0.0f, 0.0f);
        texCoord4(GL_TEXTURE1_ARB, 0.0f, -1.0f, -1.0f, -1.0f);
        // Every corner samples the middle of the 1 × 1 texture, so the centre pixel takes its one
        // colour.
        glMultiTexCoord2f(GL_TEXTURE0, 0.5f, 0.5f);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(corner[0], corner[1], 0.0f);
    }
    glEnd();
}

}

// The advanced static pair: a red texture lit per pixel by the directional
// light, with a highlight for a viewer along CameraDir; lit from the side
// only the ambient part is left.
TEST_F(CgProgramGL, TheAdvancedStaticPairLightsPerPixel)
{
    ResourceHandle<CgProgram> vertex;
    ResourceHandle<CgProgram> fragment;
    CgProgram* vp = LoadVertex(vertex, "resources/shaders/static_geometry.cg");
    // The fragment half of the pair needs vertex mode off to load, and the mode is switched back
    // at once.
    CgProgram::SetVertexMode(false);
    ASSERT_TRUE(manager.Get(fragment, "resources/shaders/static_geometry_fragment.cg"));
    CgProgram::SetVertexMode(true);
    CgProgram* fp = fragment.Get();
    const GLuint red = SolidTexture(255, 0, 0);
    const struct
    {
        KVector3 light;
        Rgb colour;
    } cases[] = {
        {{0, 0, 1}, {255, 77, 46}}, // red lit fully, plus 0.3 x (1, 1, 0.6) highlight
        {{1, 0, 0}, {89, 0, 0}},    // ambient 0.35 of red
    };
    for (const auto& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        LookDown();
        glBindTexture(GL_TEXTURE_2D, red);
        CgProgram::EnableProfile(&VertexProfile);
        vp->Bind();
        vp->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                           SHADER_MATRIX_IDENTITY);
        vp->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
        vp->SetParameter3fv("CameraPos", KVector3(0, 0, 100));
        CgProgram::EnableProfile(&FragmentProfile);
        fp->Bind();
        fp->SetParameter3fv("CameraDir", KVector3(0, 0, 100));
        fp->SetParameter3fv("LigthPos", c.light);
        fp->SetParameter3fv("LigthColor", KVector3(1.0f, 1.0f, 0.6f));
        glBegin(GL_QUADS);
        glColor3f(1, 1, 1);
        glNormal3f(0, 0, 1);
        glTexCoord2f(0.5f, 0.5f);
        glVertex3f(-2, -2, 0);
        glVertex3f(2, -2, 0);
        glVertex3f(2, 2, 0);
        glVertex3f(-2, 2, 0);
        glEnd();
        CgProgram::DisableProfile(&VertexProfile);
        CgProgram::DisableProfile(&FragmentProfile);
        glBindTexture(GL_TEXTURE_2D, 0);
        SCOPED_TRACE(testing::Message() << "light " << c.light.x << "," << c.light.z);
        ExpectColour(Centre(), c.colour, 3);
    }
    glDeleteTextures(1, &red);
    EXPECT_TRUE(errors.empty());
}

// The advanced character pair: the diffuse map on unit 0 and the normal map
// on unit 1, named by the program's texture parameters. A flat normal map
// keeps the surface normal; one leaning towards +x catches a light from +x.
TEST_F(CgProgramGL, TheAdvancedCharacterPairUsesBothMaps)
{
    ResourceHandle<CgProgram> vertex;
    ResourceHandle<CgProgram> fragment;
    CgProgram* vp = LoadVertex(vertex, "resources/shaders/character_advanced.cg");
    CgProgram::SetVertexMode(false);
    ASSERT_TRUE(manager.Get(fragment, "resources/shaders/character_advanced_frag.cg"));
    CgProgram::SetVertexMode(true);
    CgProgram* fp = fragment.Get();
    PFNGLMULTITEXCOORD4FARBPROC texCoord4 = reinterpret_cast<PFNGLMULTITEXCOORD4FARBPROC>(
        SDL_GL_GetProcAddress("glMultiTexCoord4fARB"));
    ASSERT_NE(texCoord4, nullptr);
    const GLuint red = SolidTexture(255, 0, 0);
    const GLuint flat = SolidTexture(128, 128, 255);
    const GLuint leaning = SolidTexture(255, 128, 128);
    std::vector<float> positions(90, 0.0f);
    std::vector<float> rotations(120, 0.0f);
    for (int b = 0; b < 30; ++b)
        rotations[b * 4] = 1.0f;
    const struct
    {
        KVector3 light;
        GLuint normalMap;
        Rgb colour;
    } cases[] = {
        {{0, 0, 1}, flat, {255, 89, 54}}, // lit red plus a 0.35 highlight
        {{1, 0, 0}, flat, {89, 0, 0}},    // ambient only
        // The bent normal (0.447, 0, 0.894): 0.35 + 0.447 of red, and a
        // highlight of 0.125 x (1, 1, 0.6) towards the half vector.
        {{1, 0, 0}, leaning, {235, 32, 19}},
    };
    for (const auto& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        LookDown();
        CgProgram::EnableProfile(&VertexProfile);
        vp->Bind();
        vp->SetStateMatrix("ModelViewProj", SHADER_MODELVIEW_PROJECTION_MATRIX,
                           SHADER_MATRIX_IDENTITY);
        vp->SetStateMatrix("ModelView", SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
        vp->SetParameter3fv("CameraPos", KVector3(0, 0, 100));
        vp->SetParameterArray3f("BonePositionArray", 30, positions.data());
        vp->SetParameterArray4f("BoneRotationArray", 30, rotations.data());
        CgProgram::EnableProfile(&FragmentProfile);
        fp->Bind();
        fp->SetParameter3fv("CameraDir", KVector3(0, 0, 100));
        fp->SetParameter3fv("LigthPos", c.light);
        fp->SetParameter3fv("LigthColor", KVector3(1.0f, 1.0f, 0.6f));
        // Binds each map to its named sampler. Enabling and disabling both maps around the draw
        // must leave GL's active texture unit at unit 0, which is checked after the loop.
        fp->SetTextureParameter("diffuse_map", red);
        fp->SetTextureParameter("normal_map", c.normalMap);
        fp->EnableTextureParameter("diffuse_map");
        fp->EnableTextureParameter("normal_map");
        SkinnedSquare(texCoord4);
        fp->DisableTextureParameter("normal_map");
        fp->DisableTextureParameter("diffuse_map");
        CgProgram::DisableProfile(&FragmentProfile);
        CgProgram::DisableProfile(&VertexProfile);
        SCOPED_TRACE(testing::Message() << "light " << c.light.x << "," << c.light.z);
        ExpectColour(Centre(), c.colour, 4);
    }
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    const GLuint textures[3] = {red, flat, leaning};
    glDeleteTextures(3, textures);
    EXPECT_TRUE(errors.empty());
}
