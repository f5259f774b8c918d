/*
 * Tests, inside one OpenGL window, that DDS and TGA textures and GLF fonts loaded through a
 * ResourceManager upload, draw and release as expected. SetUpTestSuite runs once per process. It
 * opens the window, mounts the data and writes scratch files: an empty font, a malformed font, and
 * a DDS whose header claims too many levels. SetUp then registers the three resource kinds by file
 * extension and resets colour, projection and depth state before each test. Tests either draw
 * quads and read the back buffer into a Picture, or query GL texture state directly. DecodedLevels
 * has the driver decode compressed levels so they can be compared with what TextureDDS keeps.
 */
#include "../gl/GLTestSupport.h"
#include "DdsFixture.h"

#include "core/CfoNode.h"
#include "core/VirtualFile.h"
#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "render/DdsImage.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "render/TextureTGA.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using gltest::Box;
using gltest::Picture;
using gltest::Rgb;

// One window for the whole program, a manager with the engine's texture and
// font classes, and a y-down projection in window pixels like the GUI's.
class GLResources : public gltest::WindowTest
{
protected:
    // Runs once for the whole suite, so every test shares the window and the scratch files. The
    // search path added at the end is what lets tests name "empty.glf", "bad.glf" and
    // "long_chain.dds" without a folder.
    static void SetUpTestSuite()
    {
        OpenWindow();
        gltest::MountData();
        // A folder of files the tests write themselves.
        // A folder of its own: tests run in parallel processes.
        const std::string scratch = TARNHAL_TEST_TMP "/render_vfs_" + std::to_string(getpid());
        // The result of mkdir is not checked, and a file whose fopen fails is skipped. Either
        // problem only shows up later, as a failed load in the test that uses that file.
        std::system(("mkdir -p " + scratch).c_str());
        const struct
        {
            const char* name;
            const char* bytes;
        } files[] = {{"empty.glf", ""}, {"bad.glf", "not a font"}};
        for (const auto& file : files) {
            std::FILE* f = std::fopen((scratch + "/" + file.name).c_str(), "wb");
            if (f != nullptr) {
                std::fputs(file.bytes, f);
                std::fclose(f);
            }
        }
        // Red in every block; the header claims 10 levels of a 4 x 4 image.
        ddsfixture::WriteFile(scratch + "/long_chain.dds",
                              ddsfixture::SolidDxt1(4, 4, 10, 10, 0xF800));
        VirtualFileSystem::AddToSearchPath(scratch);
    }

    // TgaFilesDrawTheSamePicture calls this again by hand between files. Besides clearing the
    // frame, that registers the constructors a second time on the same manager.
    void SetUp() override
    {
        manager.RegisterConstructor<TextureDDS>("dds");
        manager.RegisterConstructor<TextureTGA>("tga");
        manager.RegisterConstructor<FontResource>("glf");
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Passing bottom = ScreenHeight and top = 0 gives a y-down frame in window pixels. A quad
        // from (100, 100) to (300, 300) therefore covers those pixel coordinates.
        glOrtho(0.0, ScreenWidth, ScreenHeight, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        // White vertex colour means the default modulate environment passes texel colours through
        // unchanged.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // Draws the texture on the quad (100, 100)-(300, 300) and checks the
    // quadrants: t = 1 (the file's last rows, blue | white) on the top edge.
    static void ExpectQuadrants(Texture* texture)
    {
        // The 200-pixel quad splits at x = 200 and y = 200. Each sample point is the centre of one
        // quadrant, 50 pixels from its edges, and (50, 50) lies outside the quad and must keep the
        // black clear colour.
        glEnable(GL_TEXTURE_2D);
        texture->Bind();
        DrawQuad(100.0f, 100.0f, 300.0f, 300.0f);
        glDisable(GL_TEXTURE_2D);
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        const struct
        {
            int x, y;
            Rgb colour;
        } expected[] = {{150, 150, {0, 0, 255}},
                        {250, 150, {255, 255, 255}},
                        {150, 250, {255, 0, 0}},
                        {250, 250, {0, 255, 0}},
                        {50, 50, {0, 0, 0}}};
        for (const auto& e : expected) {
            const Rgb c = picture.At(e.x, e.y);
            // A tolerance of 2 per channel absorbs rounding in compression and filtering; the
            // sample points sit away from the quadrant borders, where blending would occur.
            EXPECT_NEAR(c.r, e.colour.r, 2) << e.x << "," << e.y;
            EXPECT_NEAR(c.g, e.colour.g, 2) << e.x << "," << e.y;
            EXPECT_NEAR(c.b, e.colour.b, 2) << e.x << "," << e.y;
        }
    }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty manager
    // and no cached resources.
    ResourceManager manager;
};

TEST_F(GLResources, CompressedTextureDrawsItsColours)
{
    ResourceHandle<TextureDDS> handle;
    ASSERT_TRUE(manager.Get(handle, "resources/textures/test/quadrants.dds"));
    // A non-zero GL name shows that the load uploaded the texture.
    EXPECT_NE(handle.Get()->GetTexture(), 0u);
    GLint maxLevel = -1;
    // Nothing is bound between Get and this query, so it reads whatever texture the load left
    // bound. A value of 4 means five levels, 0 to 4, were set.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 4);
    ExpectQuadrants(handle.Get());
}

TEST_F(GLResources, TgaFilesDrawTheSamePicture)
{
    for (const char* name :
         {"resources/textures/test/quadrants.tga", "resources/textures/test/quadrants_rle.tga"}) {
        // Clears the previous file's picture, so the black-corner and quadrant checks see only
        // this file's drawing.
        SetUp();
        ResourceHandle<TextureTGA> handle;
        ASSERT_TRUE(manager.Get(handle, name));
        ExpectQuadrants(handle.Get());
    }
}

TEST_F(GLResources, TextureHandleServesEitherFormat)
{
    ResourceHandle<TextureDDS> handle;
    // The handle is typed TextureDDS, but the manager picks the constructor from the ".tga"
    // extension. IsKind shows that a TextureTGA was built, and it still draws through the handle.
    ASSERT_TRUE(manager.Get(handle, "resources/textures/test/quadrants.tga"));
    EXPECT_TRUE(handle.Get()->IsKind(TextureTGA::Kind()));
    ExpectQuadrants(handle.Get());
}

TEST_F(GLResources, LastReleaseDeletesTheGLTexture)
{
    for (const char* name :
         {"resources/textures/test/quadrants.dds", "resources/textures/test/quadrants.tga"}) {
        ResourceHandle<TextureDDS> handle;
        ASSERT_TRUE(manager.Get(handle, name));
        const GLuint texture = handle.Get()->GetTexture();
        EXPECT_TRUE(glIsTexture(texture)) << name;
        // This handle holds the only reference, so releasing it must delete the GL name.
        // glIsTexture then reports false for the same number.
        handle.Release();
        EXPECT_FALSE(glIsTexture(texture)) << name;
    }
}

TEST_F(GLResources, StartUpTextureLoadsDirectly)
{
    TextureDDS white;
    // Loaded without the manager, so nothing deletes the GL texture except the Unload at the end
    // of the test.
    ASSERT_TRUE(white.Load("system/white.dds"));
    EXPECT_EQ(white.GetFileName(), "system/white.dds");
    // Green vertex colour modulated by white texels must give exactly (0, 255, …). This proves the
    // texture is white and was actually applied.
    glColor3f(0.0f, 1.0f, 0.0f);
    glEnable(GL_TEXTURE_2D);
    white.Bind();
    DrawQuad(10.0f, 10.0f, 50.0f, 50.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const Rgb c = picture.At(30, 30);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 255);
    white.Unload();
}

// The levels of a DDS file as the driver decodes its compressed upload.
std::vector<std::vector<unsigned char>> DecodedLevels(const std::string& name)
{
    std::vector<std::vector<unsigned char>> levels;
    std::string bytes;
    DdsImage image;
    // On a read or parse failure an empty vector is returned. The caller's level-count check then
    // fails instead of comparing nothing.
    if (!VirtualFile::ReadWhole(name, bytes) ||
        !image.Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0))
        return levels;
    GLuint raw = 0;
    glGenTextures(1, &raw);
    glBindTexture(GL_TEXTURE_2D, raw);
    for (int i = 0; i < image.GetLevelCount(); ++i) {
        const DdsLevel& level = image.GetLevel(i);
        // Each level is uploaded in the file's compressed format and read back as RGBA bytes, so
        // the driver does the decoding. The buffer holds 4 bytes per texel: a 64 × 32 level takes
        // 8192 bytes.
        GLExt.CompressedTexImage2D(GL_TEXTURE_2D, i, image.GetFormat(), level.width, level.height,
                                   0, static_cast<GLsizei>(level.size), image.GetLevelData(i));
        levels.emplace_back(static_cast<std::size_t>(level.width) * level.height * 4);
        glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    // The scratch texture is deleted here; only the decoded bytes leave the function.
    glDeleteTextures(1, &raw);
    return levels;
}

// A software renderer would decode a block for every texel it samples: the
// texture holds the same texels, decoded once, in plain RGBA.
TEST_F(GLResources, SoftwareRendererKeepsEveryLevelDecoded)
{
    // On hardware the texture keeps compressed blocks, so there is no plain RGBA copy to compare
    // against.
    if (!IsSoftwareRenderer())
        GTEST_SKIP() << "a hardware renderer keeps the blocks";
    const char* const name = "resources/textures/town/walls.dds";
    const std::vector<std::vector<unsigned char>> expected = DecodedLevels(name);
    // The walls fixture is expected to carry a chain of seven levels.
    ASSERT_EQ(expected.size(), 7u);
    ResourceHandle<TextureDDS> handle;
    ASSERT_TRUE(manager.Get(handle, name));
    handle.Get()->Bind();
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        GLint compressed = GL_TRUE;
        // Starting at GL_TRUE makes a query that writes nothing fail the check.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, i, GL_TEXTURE_COMPRESSED, &compressed);
        EXPECT_EQ(compressed, GL_FALSE) << "level " << i;
        std::vector<unsigned char> texels(expected[i].size());
        glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_EQ(texels, expected[i]) << "level " << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Levels past 1 x 1 are ignored: the texture keeps its 3 levels and stays
// complete, so it also draws when minified.
TEST_F(GLResources, MipCountAboveTheChainKeepsTheChain)
{
    ResourceHandle<TextureDDS> handle;
    // Empty captured output shows the over-long level count is accepted without any warning.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager.Get(handle, "long_chain.dds"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    handle.Get()->Bind();
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // A 4 × 4 image has levels of 4, 2 and 1 texels, so the highest level is 2 whatever count the
    // header claims.
    EXPECT_EQ(maxLevel, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glEnable(GL_TEXTURE_2D);
    DrawQuad(100.0f, 100.0f, 200.0f, 200.0f);
    // This one-pixel quad minifies the texture down to its last level. An incomplete texture would
    // leave texturing off and draw white, which the green and blue checks would catch.
    DrawQuad(300.0f, 300.0f, 301.0f, 301.0f);
    glDisable(GL_TEXTURE_2D);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    for (const Rgb c : {picture.At(150, 150), picture.At(300, 300)}) {
        EXPECT_GE(c.r, 240);
        EXPECT_EQ(c.g, 0);
        EXPECT_EQ(c.b, 0);
    }
}

// Same fixture under its own name, so the font tests form a group of their own.
class GLFonts : public GLResources
{};

TEST_F(GLFonts, TextCoversTheMeasuredArea)
{
    ResourceHandle<FontResource> font;
    ASSERT_TRUE(manager.Get(font, "system/tahoma2.glf"));
    const KVector2 size = font.Get()->MeasureText("Tarnhal loads", 1.0f);
    const KVector2 half = font.Get()->MeasureText("Tarnhal loads", 0.5f);
    // Measurement is expected to scale linearly with size: half the size gives half of both
    // extents.
    EXPECT_FLOAT_EQ(half.x, size.x * 0.5f);
    EXPECT_FLOAT_EQ(half.y, size.y * 0.5f);
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);

    // In a y-down frame the text starting at (40, 60) is drawn from (40, -60).
    font.Get()->DrawText("Tarnhal loads", 1.0f, 40.0f, -60.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    // Saved for inspection only; nothing reads the file back.
    picture.Save(TARNHAL_TEST_TMP "/text.ppm");
    // Finds the box around pixels brighter than 128 anywhere on screen. The left edge may sit up
    // to 4 pixels right of 40, and the right edge up to 8 pixels inside the measured width, to
    // allow for glyph side bearings.
    const Box box = gltest::BrightBox(picture, 128, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
    ASSERT_FALSE(box.empty);
    EXPECT_GE(box.x0, 40);
    EXPECT_LE(box.x0, 44);
    EXPECT_LE(box.x1, 40 + width);
    EXPECT_GE(box.x1, 40 + width - 8);
    EXPECT_GE(box.y0, 60);
    EXPECT_LE(box.y1, 60 + height);
    // Capitals reach well up into the line.
    EXPECT_LE(box.y0, 60 + height / 3);

    // DrawText must leave fog, blending and texturing switched off after it draws.
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLFonts, CentredTextSitsAroundThePoint)
{
    ResourceHandle<FontResource> font;
    ASSERT_TRUE(manager.Get(font, "resources/fonts/arial.glf"));
    // Unlike DrawText, the centred call takes y as given. The box centre is checked horizontally
    // to within 4 pixels, and vertically to within half the measured height, plus 1 for rounding.
    font.Get()->DrawTextCentered("MMMM", 1.0f, 400.0f, 300.0f);
    const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    const Box box = gltest::BrightBox(picture, 128, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR((box.x0 + box.x1) / 2.0, 400.0, 4.0);
    const KVector2 size = font.Get()->MeasureText("MMMM", 1.0f);
    EXPECT_GE(box.y0, 300 - static_cast<int>(size.y) / 2);
    EXPECT_LE(box.y1, 300 + static_cast<int>(size.y) / 2 + 1);
}

TEST_F(GLFonts, DrawTextSetsFiltersOnTheFontTexture)
{
    ResourceHandle<FontResource> font;
    ASSERT_TRUE(manager.Get(font, "system/tahoma2.glf"));
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // DrawText binds the font's texture. Rebinding `other` afterwards shows that the filters were
    // set on the font texture and that `other` kept GL_NEAREST.
    font.Get()->DrawText("a", 1.0f, 0.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, other);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    glDeleteTextures(1, &other);
}

TEST_F(GLFonts, FontWithoutTextureLeavesTheBoundTextureAlone)
{
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Three fonts without a texture: one never loaded, one loaded from an empty file, and one
    // whose good load is followed by a failed load.
    FontResource never;
    FontResource empty;
    FontResource failed;
    ASSERT_TRUE(empty.Load("empty.glf"));
    ASSERT_TRUE(failed.Load("resources/fonts/arial.glf"));
    EXPECT_FALSE(failed.Load("bad.glf"));
    // Rebound here because loading the arial font may have bound its own texture.
    glBindTexture(GL_TEXTURE_2D, other);
    for (FontResource* font : {&never, &empty, &failed}) {
        font->DrawText("abc", 1.0f, 0.0f, 0.0f);
        font->DrawTextCentered("abc", 1.0f, 0.0f, 0.0f);
    }
    // Neither drawing call may bind a texture or change filters; the bound name and both filters
    // must still be those set above.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    glDeleteTextures(1, &other);
}

// A font file that is missing or empty loads as an empty font, which draws
// and measures nothing; it is not replaced by the system font.
TEST_F(GLFonts, MissingOrEmptyFileLoadsAnEmptyFont)
{
    for (const char* name : {"no/such.glf", "empty.glf"}) {
        ResourceHandle<FontResource> handle;
        testing::internal::CaptureStdout();
        // The missing file and the empty file both count as successful loads and print nothing.
        // They must not fall back to the shared DefaultResource.
        EXPECT_TRUE(manager.Get(handle, name)) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        ASSERT_TRUE(handle.IsValid()) << name;
        FontResource* font = handle.Get();
        EXPECT_NE(font, &ResourceHandle<FontResource>::DefaultResource) << name;
        EXPECT_EQ(font->GetTexture(), 0u) << name;
        EXPECT_FALSE(font->GetFont().HasGlyphs()) << name;
        const KVector2 size = font->MeasureText("abc", 1.0f);
        EXPECT_EQ(size.x, 0.0f) << name;
        EXPECT_EQ(size.y, 0.0f) << name;

        // Clearing first means any non-black pixel must come from the font. Threshold 0 over (0,
        // 0)-(400, 300) covers both drawing points.
        glClear(GL_COLOR_BUFFER_BIT);
        font->DrawText("abc", 1.0f, 100.0f, -100.0f);
        font->DrawTextCentered("abc", 1.0f, 200.0f, 200.0f);
        const Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
        EXPECT_TRUE(gltest::BrightBox(picture, 0, 0, 0, 400, 300).empty) << name;
    }
}

TEST_F(GLFonts, MalformedFileFailsAndTheHandleYieldsTheSystemFont)
{
    FontResource font;
    // A direct load of the malformed file fails and leaves no GL texture.
    EXPECT_FALSE(font.Load("bad.glf"));
    EXPECT_EQ(font.GetTexture(), 0u);
    ResourceHandle<FontResource> handle;
    testing::internal::CaptureStdout();
    // Through the manager, the same failure prints the reason and the handle points at the shared
    // DefaultResource.
    EXPECT_FALSE(manager.Get(handle, "bad.glf"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load resource 'bad.glf': not a GLF font\n");
    EXPECT_EQ(handle.Get(), &ResourceHandle<FontResource>::DefaultResource);
}

TEST_F(GLFonts, UnloadDeletesTheFontTexture)
{
    ResourceHandle<FontResource> handle;
    ASSERT_TRUE(manager.Get(handle, "resources/fonts/tahoma.glf"));
    const GLuint texture = handle.Get()->GetTexture();
    EXPECT_TRUE(glIsTexture(texture));
    // Releasing the only handle unloads the font, which must delete its GL texture.
    handle.Release();
    EXPECT_FALSE(glIsTexture(texture));
}

} // namespace
