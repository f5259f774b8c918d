#include "../gl/GLTestSupport.h"
#include "../render/DdsFixture.h"
#include "ABTTestSupport.h"

#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "gl/Window.h"
#include "render/Frustum.h"
#include "render/TextureDDS.h"
#include "resources/ResourceManager.h"
#include "world/ABTTree.h"
#include "world/WorldGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using gltest::Picture;
using gltest::Rgb;

std::string Vertex(float x, float y, float u, float v)
{
    char line[160];
    std::snprintf(line, sizeof line, "\t{%f,%f,0.0, 0,0,1, %f,%f, 1,1,1}\n", x, y, u, v);
    return line;
}

// An ABT text over `quads` squares of side `side` in a row along x from
// `x0`, each its own chunk of node 0 with material `i % materials`.
std::string QuadRow(int quads, float x0, float side, int materials)
{
    std::string text = "verts={\n";
    for (int i = 0; i < quads; ++i) {
        const float a = x0 + i * side, b = a + side;
        text += Vertex(a, -side, 0, 0) + Vertex(b, -side, 1, 0) + Vertex(b, side, 1, 1);
        text += Vertex(a, -side, 0, 0) + Vertex(b, side, 1, 1) + Vertex(a, side, 0, 1);
    }
    text += "}\nmat={\n";
    for (int m = 0; m < materials; ++m)
        text += "\t{\"abt_" + std::to_string(m) + ".dds\"}\n";
    char node[200];
    const float width = quads * side;
    std::snprintf(node, sizeof node, "}\nnodes={\n\t{-1,%f,%f,0.0,%f,0.0,0.0}\n}\nchunks={\n",
                  width, 2 * side, x0 + width / 2);
    text += node;
    for (int i = 0; i < quads; ++i)
        text += "\t{0," + std::to_string(i % materials) + "," + std::to_string(6 * i) + ",6}\n";
    return text + "}\n";
}

// A near green quad (material 1, 300 units up) over a wider far red one
// (material 0, on the ground), each in a node of its own below the root.
std::string NearOverFar()
{
    std::string text = "verts={\n";
    for (float z : {0.0f, 300.0f}) {
        const float h = z > 0.0f ? 50.0f : 400.0f;
        char quad[600];
        std::snprintf(quad, sizeof quad,
                      "\t{%f,%f,%f, 0,0,1, 0,0, 1,1,1}\n\t{%f,%f,%f, 0,0,1, 1,0, 1,1,1}\n"
                      "\t{%f,%f,%f, 0,0,1, 1,1, 1,1,1}\n\t{%f,%f,%f, 0,0,1, 0,0, 1,1,1}\n"
                      "\t{%f,%f,%f, 0,0,1, 1,1, 1,1,1}\n\t{%f,%f,%f, 0,0,1, 0,1, 1,1,1}\n",
                      -h, -h, z, h, -h, z, h, h, z, -h, -h, z, h, h, z, -h, h, z);
        text += quad;
    }
    return text + "}\nmat={\n\t{\"abt_0.dds\"}\n\t{\"abt_1.dds\"}\n}\n"
                  "nodes={\n\t{-1,800,800,300,0,0,150}\n\t{0,800,800,0,0,0,0}\n"
                  "\t{0,100,100,0,0,0,300}\n}\nchunks={\n\t{1,0,0,6}\n\t{2,1,6,6}\n}\n";
}

class ABTTreeGL : public gltest::WindowTest
{
protected:
    static void SetUpTestSuite()
    {
        OpenWindow();
        StoreElementLimits();
        folder = new std::string(abttest::MountScratch("gl"));
        // Red and green, full mipmap chains of a 4 x 4 image.
        ddsfixture::WriteFile(*folder + "/abt_0.dds", ddsfixture::SolidDxt1(4, 4, 3, 3, 0xF800));
        ddsfixture::WriteFile(*folder + "/abt_1.dds", ddsfixture::SolidDxt1(4, 4, 3, 3, 0x07E0));
        abttest::WriteText(*folder + "/quad.abt", QuadRow(1, -2.0f, 4.0f, 1));
        abttest::WriteText(*folder + "/two.abt", QuadRow(2, -2.0f, 2.0f, 2));
        abttest::WriteText(*folder + "/many.abt", QuadRow(600, -3.0f, 0.01f, 1));
        abttest::WriteText(*folder + "/stack.abt", NearOverFar());
    }
    static void TearDownTestSuite()
    {
        CloseWindow();
        delete folder;
    }
    void SetUp() override { manager.RegisterConstructor<TextureDDS>("dds"); }
    // The loading screens leave their own projection and state: start over.
    void ResetView()
    {
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1.0f, 1.0f, 1.0f);
        // Looking down at the z = 0 plane from 5 units up: the view spans
        // about ±6.65 x ±5 units.
        camera.eye = KVector3(0, 0, 5);
        camera.target = KVector3(0, 0, 0);
        camera.up = KVector3(0, 1, 0);
        camera.Apply();
        camera.Update();
    }
    void LoadTree(ABTTree& tree, const char* name)
    {
        testing::internal::CaptureStdout();
        tree.Load(name);
        tree.BuildVertexBuffers();
        tree.LoadTextures(&manager);
        testing::internal::GetCapturedStdout();
        ResetView();
    }
    // The pixel of world point (x, y) on the z = 0 plane.
    static Rgb At(const Picture& picture, float x, float y)
    {
        const float scale = ScreenHeight / 10.0f;
        return picture.At(static_cast<int>(ScreenWidth / 2 + x * scale),
                          static_cast<int>(ScreenHeight / 2 - y * scale));
    }

    static std::string* folder;
    ResourceManager manager;
    Frustum camera;
};

std::string* ABTTreeGL::folder = nullptr;

} // namespace

// A textured quad of a root-leaf tree draws in its texture's colour.
TEST_F(ABTTreeGL, ATexturedQuadDraws)
{
    ABTTree tree;
    LoadTree(tree, "quad.abt");
    tree.Render(&camera, 1);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(At(picture, 0.0f, 0.0f).r, 255);
    EXPECT_EQ(At(picture, 0.0f, 0.0f).g, 0);
    EXPECT_EQ(At(picture, 1.8f, 1.8f).r, 255);
    EXPECT_EQ(At(picture, 2.5f, 0.0f).r, 0);
    EXPECT_EQ(tree.drawCalls, 1u);
    EXPECT_EQ(tree.textureBinds, 1u);
    EXPECT_EQ(tree.smallestChunk, 6u);
    EXPECT_EQ(tree.largestChunk, 6u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Render leaves texturing on, unit 0 the client unit, the arrays off and no
// array buffer bound.
TEST_F(ABTTreeGL, RenderLeavesTheStateAsAgreed)
{
    ABTTree tree;
    LoadTree(tree, "two.abt");
    tree.Render(&camera, 1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint value = -1;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &value);
    EXPECT_EQ(value, GL_TEXTURE0_ARB);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &value);
    EXPECT_EQ(value, 0);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        EXPECT_FALSE(glIsEnabled(array)) << array;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<unsigned int>(value), tree.GetTextures()[1].Get()->GetTexture());
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(At(picture, -1.0f, 0.0f).r, 255);
    EXPECT_EQ(At(picture, 1.0f, 0.0f).g, 255);
    EXPECT_EQ(At(picture, 1.0f, 0.0f).r, 0);
}

// With the depth test on, the near quad may draw before the far one of a
// lower material: each still gets its own texture, the near one shows, and
// the walk's last texture is left bound, as without the depth test.
TEST_F(ABTTreeGL, NearestFirstDrawsTheSamePicture)
{
    ABTTree tree;
    LoadTree(tree, "stack.abt");
    camera.eye = KVector3(0, 0, 500);
    camera.Apply();
    camera.Update();
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "depth test" : "no depth test");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (depth)
            glEnable(GL_DEPTH_TEST);
        tree.Render(&camera, 1);
        glDisable(GL_DEPTH_TEST);
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        const Rgb middle = picture.At(ScreenWidth / 2, ScreenHeight / 2);
        const Rgb aside = picture.At(ScreenWidth / 2 + 200, ScreenHeight / 2);
        EXPECT_EQ(middle.g, 255);
        EXPECT_EQ(middle.r, 0);
        EXPECT_EQ(aside.r, 255);
        EXPECT_EQ(aside.g, 0);
        EXPECT_EQ(tree.textureBinds, 2u);
        EXPECT_EQ(tree.drawCalls, 2u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned int>(bound), tree.GetTextures()[1].Get()->GetTexture());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A camera that looks away culls the root: nothing is drawn, yet every
// buffer's arrays are set and every material bound.
TEST_F(ABTTreeGL, ACulledRootDrawsNothing)
{
    ABTTree tree;
    LoadTree(tree, "two.abt");
    camera.target = KVector3(0, 0, 10);
    camera.Apply();
    camera.Update();
    tree.Render(&camera, 1);
    EXPECT_EQ(tree.drawCalls, 0u);
    EXPECT_EQ(tree.buffers, 1u);
    EXPECT_EQ(tree.textureBinds, 2u);
    EXPECT_EQ(tree.materialsPerBuffer, 2u);
    EXPECT_EQ(tree.smallestChunk, 5000000u);
    EXPECT_EQ(tree.largestChunk, 0u);
}

// Without the multi-draw entry point the same ranges are drawn one by one:
// the same picture and the same counts.
TEST_F(ABTTreeGL, WithoutMultiDrawTheSamePixelsAreDrawn)
{
    ABTTree tree;
    LoadTree(tree, "two.abt");
    tree.Render(&camera, 1);
    const Picture withMultiDraw(GL_BACK, ScreenWidth, ScreenHeight);
    const unsigned int calls = tree.drawCalls;
    glClear(GL_COLOR_BUFFER_BIT);
    const PFNGLMULTIDRAWELEMENTSEXTPROC saved = GLExt.MultiDrawElements;
    GLExt.MultiDrawElements = nullptr;
    tree.Render(&camera, 1);
    GLExt.MultiDrawElements = saved;
    const Picture without(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(tree.drawCalls, calls);
    int differing = 0;
    for (int y = 0; y < ScreenHeight; y += 3)
        for (int x = 0; x < ScreenWidth; x += 3) {
            const Rgb a = withMultiDraw.At(x, y), b = without.At(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(At(without, 1.0f, 0.0f).g, 255);
}

// 600 visible chunks of one material: two draw calls, and the last chunk
// (the rightmost sliver) is drawn too.
TEST_F(ABTTreeGL, MoreThanFiveHundredRangesAreAllDrawn)
{
    ABTTree tree;
    LoadTree(tree, "many.abt");
    tree.Render(&camera, 1);
    EXPECT_EQ(tree.drawCalls, 2u);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(At(picture, 2.98f, 0.0f).r, 255);
    EXPECT_EQ(At(picture, -2.98f, 0.0f).r, 255);
    EXPECT_EQ(At(picture, 3.2f, 0.0f).r, 0);
}

// No camera, or a tree never loaded: nothing drawn, no state touched.
TEST_F(ABTTreeGL, NoCameraDrawsNothing)
{
    ABTTree tree;
    LoadTree(tree, "quad.abt");
    tree.Render(nullptr, 1);
    ABTTree empty;
    empty.Render(&camera, 1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(At(picture, 0.0f, 0.0f).r, 0);
}

// The variants that the game does not use draw the same quads.
TEST_F(ABTTreeGL, TheOtherDrawingPathsDrawTheQuads)
{
    ABTTree tree;
    LoadTree(tree, "two.abt");
    using Draw = void (*)(ABTTree&, Frustum&);
    const Draw draws[] = {
        [](ABTTree& t, Frustum& c) { t.RenderClientArrays(&c); },
        [](ABTTree& t, Frustum& c) { t.RenderDisplayLists(&c); },
        [](ABTTree& t, Frustum& c) { t.RenderDisplayLists(&c); },
        [](ABTTree& t, Frustum&) { t.RenderAll(); },
    };
    for (Draw draw : draws) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw(tree, camera);
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        EXPECT_EQ(At(picture, -1.0f, 0.0f).r, 255);
        EXPECT_EQ(At(picture, 1.0f, 0.0f).g, 255);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    testing::internal::CaptureStdout();
    tree.DebugPrint();
    tree.SortChunksByMaterial();
    EXPECT_EQ(tree.GetNodes()[0].chunks[0].material, 1);
    tree.DebugDrawBoxes();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("node 0 parent -1 size 4.000000"),
              std::string::npos);
}

// The generated level: its fragment builds the ABT file by the working-folder
// name, the tree loads it by the search-path name and draws floor, walls and
// props from above.
TEST_F(ABTTreeGL, TheGeneratedLevelBuildsLoadsAndDraws)
{
    gltest::MountData();
    const std::string work = abttest::MountScratch("level");
    ASSERT_EQ(std::system(("mkdir -p '" + work + "/data'").c_str()), 0);
    CfoDocument scene;
    ASSERT_TRUE(scene.Load("scenes/level_geometry.cfo"));
    const CfoNode* description = scene.FindChild("WorldGeometry");
    ASSERT_NE(description, nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(work.c_str()), 0);
    WorldGeometry world;
    testing::internal::CaptureStdout();
    world.BuildABT(description->FindChild("ABTBuilder"));
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
    EXPECT_EQ(out.find("VXS loader"), std::string::npos) << out;
    VirtualFileSystem::AddToSearchPath(work + "/data");
    std::string file;
    ASSERT_TRUE(description->ReadString("file", &file));

    ABTTree tree;
    LoadTree(tree, file.c_str());
    EXPECT_GT(tree.GetNodes().size(), 7u);
    EXPECT_EQ(tree.GetMaterialNames().size(), 5u);
    camera.eye = KVector3(0, -60, 220);
    camera.target = KVector3(0, 0, 0);
    camera.up = KVector3(0, 0, 1);
    camera.Apply();
    camera.Update();
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tree.Render(&camera, 1);
    glDisable(GL_DEPTH_TEST);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    picture.Save(TARNHAL_TEST_TMP "/abt_level.ppm"); // for a person to look at
    EXPECT_GE(tree.drawCalls, 5u);
    // The middle of the view is floor; cut faces may leave hairline cracks.
    int lit = 0, samples = 0;
    for (int y = ScreenHeight / 3; y < 2 * ScreenHeight / 3; y += 8)
        for (int x = ScreenWidth / 3; x < 2 * ScreenWidth / 3; x += 8) {
            const Rgb c = picture.At(x, y);
            lit += c.r + c.g + c.b > 60;
            ++samples;
        }
    EXPECT_GE(lit * 100, samples * 98);
}
