#include "../gl/GLTestSupport.h"

#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "gl/Window.h"
#include "render/Frustum.h"
#include "render/Mesh.h"
#include "render/MeshData.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using gltest::Picture;

class MeshGL : public gltest::WindowTest
{
protected:
    void SetUp() override
    {
        glViewport(0, 0, ScreenWidth, ScreenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 4.0, 0.0, 4.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1.0f, 1.0f, 1.0f);
    }
};

}

// Two coloured triangles: red over the lower-left half of the square
// (1,1)-(3,3), green over the upper-right half; outside it stays black.
TEST_F(MeshGL, AMeshDrawsItsTriangles)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("verts={{1,1,0}{3,1,0}{1,3,0}{3,3,0}}texcoords={{0,0}}"
                               "normals={{0,0,1}}color={{1,0,0}{0,1,0}}"
                               "faces={{{0,1,2}{0,0,0}{0,0,0}{0,0,0}}"
                               "{{1,3,2}{0,0,0}{0,0,0}{1,1,1}}}"));
    Mesh mesh;
    ASSERT_TRUE(mesh.ReadVXS(document, "quad.vxs"));
    mesh.BuildArrays();
    mesh.Render();
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    auto at = [&](float x, float y) {
        return picture.At(static_cast<int>(x / 4.0f * ScreenWidth),
                          static_cast<int>((4.0f - y) / 4.0f * ScreenHeight));
    };
    EXPECT_EQ(at(1.5f, 1.5f).r, 255);
    EXPECT_EQ(at(1.5f, 1.5f).g, 0);
    EXPECT_EQ(at(2.5f, 2.5f).g, 255);
    EXPECT_EQ(at(2.5f, 2.5f).r, 0);
    EXPECT_EQ(at(0.5f, 0.5f).r + at(0.5f, 0.5f).g, 0);
    EXPECT_EQ(at(3.5f, 2.0f).r + at(3.5f, 2.0f).g, 0);
    // The arrays are switched off again.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

// Meshes past 65,536 corners draw with 32-bit indices: the last triangle,
// far beyond what 16 bits reach, shows.
TEST_F(MeshGL, ALargeMeshDrawsItsLastTriangle)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("verts={{0,0,0}{0.01,0,0}{0,0.01,0}{3,3,0}{3.9,3,0}{3,3.9,0}}"
                               "texcoords={{0,0}}normals={{0,0,1}}"));
    Mesh mesh;
    ASSERT_TRUE(mesh.ReadVXS(document, "large.vxs"));
    std::vector<MeshFace>& faces = mesh.GetData()->faces;
    faces.resize(30000);
    for (MeshFace& face : faces)
        face.AddCorner(0, 0, 0), face.AddCorner(1, 0, 0), face.AddCorner(2, 0, 0);
    MeshFace& last = faces.back();
    last.positions[0] = 3, last.positions[1] = 4, last.positions[2] = 5;
    mesh.BuildArrays();
    ASSERT_TRUE(mesh.HasWideIndices());
    mesh.Render();
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(picture
                  .At(static_cast<int>(3.2f / 4.0f * ScreenWidth),
                      static_cast<int>((4.0f - 3.2f) / 4.0f * ScreenHeight))
                  .r,
              255);
}

// The projection keeps the aspect 1.33 whatever the window, the model-view
// is left alone, and Update then finds a point ahead inside all planes.
TEST_F(MeshGL, FrustumApplySetsTheProjectionOnly)
{
    glTranslatef(5.0f, 0.0f, 0.0f);
    Frustum frustum;
    frustum.eye = KVector3(0, -10, 0);
    frustum.target = KVector3(0, 0, 0);
    frustum.Apply();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 5.0f);
    glLoadIdentity();
    frustum.Update();
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Looking along +y with z up: world x is scaled by f / 1.33, world z
    // (the screen's y) by f.
    EXPECT_NEAR(std::fabs(projection[9] / projection[0]), 1.33f, 1e-4f);
    for (const KPlane& plane : frustum.planes)
        EXPECT_GT(plane.GetDistance(KVector3(0, 10, 0)), 0.0f);
    EXPECT_LT(frustum.planes[Frustum::NEAR].GetDistance(KVector3(0, -20, 0)), 0.0f);
    frustum.DebugDraw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The debug views draw the load-time record: white triangles, then blue
// lines along the normals; once the arrays are built they draw nothing.
TEST_F(MeshGL, DebugViewsDrawTheLoadTimeRecord)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("verts={{0.51,0.51,0}{1.51,0.51,0}{0.51,1.51,0}}texcoords={{0,0}}"
                               "normals={{1,0,0}{0,0,1}}"
                               "faces={{{0,1,2}{0,0,0}{1,1,0}}}"));
    Mesh mesh;
    ASSERT_TRUE(mesh.ReadVXS(document, "debug.vxs"));
    auto at = [&](const Picture& picture, float x, float y) {
        return picture.At(static_cast<int>(x / 4.0f * ScreenWidth),
                          static_cast<int>((4.0f - y) / 4.0f * ScreenHeight));
    };
    mesh.DebugDraw();
    {
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        EXPECT_EQ(at(picture, 0.8f, 0.8f).r, 255);
        EXPECT_EQ(at(picture, 0.8f, 0.8f).b, 255);
        EXPECT_EQ(at(picture, 1.5f, 1.5f).r, 0);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.DebugDrawNormals();
    {
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        // The third corner's normal (1, 0, 0) runs from (0.51, 1.51) to
        // (1.51, 1.51); look a row either side of it.
        int blue = 0;
        const int x = static_cast<int>(1.2f / 4.0f * ScreenWidth);
        const int y = static_cast<int>((4.0f - 1.51f) / 4.0f * ScreenHeight);
        for (int dy = -2; dy <= 2; ++dy) {
            const gltest::Rgb c = picture.At(x, y + dy);
            blue += c.b == 255 && c.r == 0 && c.g == 0;
        }
        EXPECT_GE(blue, 1);
        EXPECT_EQ(at(picture, 0.8f, 0.8f).b, 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    mesh.BuildArrays();
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.DebugDraw();
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    EXPECT_EQ(at(picture, 0.8f, 0.8f).r, 0);
}
