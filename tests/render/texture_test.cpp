/*
 * Tests that texture and font resources load with no GL context at all. Files are read and
 * validated as usual, but nothing is uploaded. Each test's SetUp writes two DDS files into a
 * folder named after the process, adds that folder and the source data folder to the virtual file
 * system search path, and registers the three constructors by extension. Stdout is captured to
 * check exactly what the loaders print, or that they print nothing.
 */
#include "core/VirtualFileSystem.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "render/TextureTGA.h"
#include "resources/ResourceManager.h"

#include "DdsFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Data tools and tests load resources without a window. The files are read
// and checked as usual; nothing is uploaded and the GL texture name stays 0.
class WithoutAGLContext : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of its own: tests run in parallel processes.
        const std::string scratch =
            TARNHAL_TEST_TMP "/render_nocontext_" + std::to_string(getpid());
        std::system(("mkdir -p " + scratch).c_str());
        // A DXT1 file 96 texels wide. 96 is not a power of two, so the load is expected to be
        // refused for that reason.
        ASSERT_TRUE(ddsfixture::WriteFile(scratch + "/odd.dds",
                                          ddsfixture::MakeDds(96, 64, 1, "DXT1", 3072, 3072)));
        // A 4 × 4 image whose header claims 10 levels, which must still load quietly.
        ASSERT_TRUE(ddsfixture::WriteFile(scratch + "/long_chain.dds",
                                          ddsfixture::SolidDxt1(4, 4, 10, 3, 0xFFFF)));
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(scratch));
        ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data"));
        manager.RegisterConstructor<TextureDDS>("dds");
        manager.RegisterConstructor<TextureTGA>("tga");
        manager.RegisterConstructor<FontResource>("glf");
    }

    ResourceManager manager;
};

TEST_F(WithoutAGLContext, SoundTexturesLoadWithoutUploading)
{
    // Includes a TGA file requested through a TextureDDS handle; the manager picks the constructor
    // by extension.
    for (const char* name : {"resources/textures/test/quadrants.dds", "system/white.dds",
                             "long_chain.dds", "resources/textures/test/quadrants.tga"}) {
        ResourceHandle<TextureDDS> handle;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(manager.Get(handle, name)) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        // With no context the GL name stays 0 even though the load succeeded.
        EXPECT_EQ(handle.Get()->GetTexture(), 0u) << name;
    }
}

TEST_F(WithoutAGLContext, FaultyTexturesAreStillRefusedForTheirOwnReason)
{
    ResourceHandle<TextureDDS> handle;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager.Get(handle, "odd.dds"));
    // Two lines are expected: the texture's own message naming the file, then the manager's, both
    // carrying the same reason.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TextureDDS: Image non power of two 'odd.dds'\n"
              "Could not load resource 'odd.dds': Image non power of two\n");
}

TEST_F(WithoutAGLContext, FontsLoadTheirGlyphsWithoutATexture)
{
    ResourceHandle<FontResource> handle;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager.Get(handle, "system/tahoma2.glf"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(handle.Get()->GetFont().HasGlyphs());
    EXPECT_GT(handle.Get()->MeasureText("Loading...", 1.0f).x, 0.0f);
    EXPECT_EQ(handle.Get()->GetTexture(), 0u);
    // The inner font object's texture value is expected below zero when no upload took place.
    EXPECT_LT(handle.Get()->GetFont().GetTexture(), 0);
}

// A failed load's reason is not kept by the next load of the same object,
// which succeeds with no reason at all.
TEST_F(WithoutAGLContext, AGoodLoadAfterAFailedOneHasNoReason)
{
    // Each case pairs a factory with a file its type refuses and a file it accepts.
    // "system/white.dds" serves as the bad file for both the TGA texture and the font.
    const struct
    {
        std::function<Resource*()> make;
        const char* bad;
        const char* good;
    } cases[] = {
        {[] { return new TextureDDS(); }, "odd.dds", "system/white.dds"},
        {[] { return new TextureTGA(); }, "system/white.dds",
         "resources/textures/test/quadrants.tga"},
        {[] { return new FontResource(); }, "system/white.dds", "system/tahoma2.glf"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Resource> resource(c.make());
        testing::internal::CaptureStdout();
        const bool bad = resource->Load(c.bad);
        // The reason is read between the two loads, since the good load is expected to clear it.
        const std::string reason = resource->GetLoadError();
        const bool good = resource->Load(c.good);
        // The captured text is discarded; capturing only keeps the failure messages off the
        // console.
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(bad) << c.bad;
        EXPECT_NE(reason, "") << c.bad;
        EXPECT_TRUE(good) << c.good;
        EXPECT_EQ(resource->GetLoadError(), "") << c.good;
    }
}

} // namespace
