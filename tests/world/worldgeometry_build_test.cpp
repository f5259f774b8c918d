#include "ABTTestSupport.h"

#include "core/CfoDocument.h"
#include "world/WorldGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The output name is relative to the working folder: the test's own build
// folder.
std::string BuildWith(const std::string& builder)
{
    CfoDocument document;
    EXPECT_TRUE(document.Parse(builder));
    WorldGeometry world;
    testing::internal::CaptureStdout();
    world.BuildABT(document.FindChild("ABTBuilder"));
    return testing::internal::GetCapturedStdout();
}

} // namespace

// The banner, the settings, one line per record (unreadable models too), a
// skipped record without a comma, and a file that reads back.
TEST(WorldGeometryBuild, BuildsAndExportsTheDescribedLevel)
{
    const std::string folder = abttest::MountScratch("build");
    ASSERT_TRUE(abttest::WriteText(folder + "/build_tri.vxs",
                                   "verts={{0,0,0}{1,0,0}{0,1,0}}texcoords={{0,0}}"
                                   "normals={{0,0,1}}faces={{{0,1,2}{0,0,0}{0,0,0}}}"));
    std::remove("world_build_test.abt");
    const std::string out =
        BuildWith("ABTBuilder={output_file=world_build_test.abt;overgrow=0.25;weights=0.5,0.5;"
                  "max_faces=7;Objects={{build_tri.vxs,t.dds}{nocomma}{missing.vxs,x.dds}{}}}");
    const std::string head =
        "==================== Build ABT ======================\n"
        "output: world_build_test.abt\n"
        "overgrow: 0.25\n"
        "weights: 0.5,0.5\n"
        "max faces: 7\n"
        "max depth: 4\n"
        "build_tri.vxs,t.dds\n"
        "ABTBuilder: object 'nocomma' skipped: it needs a model and a texture separated by "
        "','\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_NE(out.find("missing.vxs,x.dds\n"), std::string::npos);
    const std::string text = abttest::ReadText("world_build_test.abt");
    EXPECT_NE(text.find("mat={\n\t{\"t.dds\"}\n}\nnodes={\n\t{-1,"), std::string::npos) << text;
    EXPECT_NE(text.find("chunks={\n\t{0,0,0,3}\n}\n"), std::string::npos) << text;
    std::remove("world_build_test.abt");
}

// Names that leave the game's folder are refused; nothing is written.
TEST(WorldGeometryBuild, OutputNamesOutsideTheFolderAreRefused)
{
    for (const char* name : {"../escape.abt", "/tmp/tarnhal_escape.abt", "a/../../b.abt"}) {
        const std::string out = BuildWith(std::string("ABTBuilder={output_file=") + name + ";}");
        EXPECT_NE(out.find(std::string("ABTBuilder: output file '") + name + "' refused"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("Export"), std::string::npos);
    }
    EXPECT_EQ(abttest::ReadText("/tmp/tarnhal_escape.abt"), "");
    // No key at all: the empty name cannot be opened.
    EXPECT_NE(BuildWith("ABTBuilder={max_depth=2;}")
                  .find("ABTTreeBuilder::Export failed to open new file ''"),
              std::string::npos);
    WorldGeometry world;
    world.BuildABT(nullptr);
}
