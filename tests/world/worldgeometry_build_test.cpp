#include "ABTTestSupport.h"

#include "core/CfoDocument.h"
#include "world/WorldGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The working folder of each test is a scratch folder with a "data/" folder,
// as bin/ is for the game; the scratch folder is on the search path too.
class WorldGeometryBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = abttest::MountScratch("build");
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ASSERT_EQ(mkdir("data", 0777), 0);
        ASSERT_TRUE(abttest::WriteText("build_tri.vxs",
                                       "verts={{0,0,0}{1,0,0}{0,1,0}}texcoords={{0,0}}"
                                       "normals={{0,0,1}}faces={{{0,1,2}{0,0,0}{0,0,0}}}"));
    }
    void TearDown() override { ASSERT_EQ(chdir(previous), 0); }

    static std::string BuildWith(const std::string& builder)
    {
        CfoDocument document;
        EXPECT_TRUE(document.Parse(builder));
        WorldGeometry world;
        testing::internal::CaptureStdout();
        world.BuildABT(document.FindChild("ABTBuilder"));
        return testing::internal::GetCapturedStdout();
    }

    std::string folder;
    char previous[4096];
};

} // namespace

// The banner, the settings, one line per object that went in, a skipped
// record without a comma, an unreadable model named once by its own line
// (however often it is listed), and a file that reads back.
TEST_F(WorldGeometryBuild, BuildsAndExportsTheDescribedLevel)
{
    const std::string out =
        BuildWith("ABTBuilder={output_file=data/world_build_test.abt;overgrow=0.25;"
                  "weights=0.5,0.5;max_faces=7;"
                  "Objects={{build_tri.vxs,t.dds}{nocomma}{missing.vxs,x.dds}{}"
                  "{missing.vxs,y.dds}}}");
    const std::string head =
        "==================== Build ABT ======================\n"
        "output: data/world_build_test.abt\n"
        "overgrow: 0.25\n"
        "weights: 0.5,0.5\n"
        "max faces: 7\n"
        "max depth: 4\n"
        "build_tri.vxs,t.dds\n"
        "ABTBuilder: object 'nocomma' skipped: it needs a model and a texture separated by "
        "','\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_EQ(out.find("missing.vxs,"), std::string::npos) << out;
    const std::size_t named = out.find("CFO Document 'missing.vxs'");
    EXPECT_NE(named, std::string::npos) << out;
    EXPECT_EQ(out.find("missing.vxs", out.find('\n', named)), std::string::npos) << out;
    const std::string text = abttest::ReadText("data/world_build_test.abt");
    EXPECT_NE(text.find("mat={\n\t{\"t.dds\"}\n}\nnodes={\n\t{-1,"), std::string::npos) << text;
    EXPECT_NE(text.find("chunks={\n\t{0,0,0,3}\n}\n"), std::string::npos) << text;
    // Written under a new name and renamed: nothing else is left behind.
    EXPECT_EQ(std::system("test \"$(ls -A data)\" = world_build_test.abt"), 0);
}

// Only an ".abt" file inside the data folder may be written; ".." is refused
// only as a path step.
TEST_F(WorldGeometryBuild, OutputNamesOutsideTheDataFolderAreRefused)
{
    ASSERT_TRUE(abttest::WriteText("data/conf_pc.cfo", "Window={}"));
    for (const char* name : {"../escape.abt", "/tmp/tarnhal_escape.abt", "data/../../b.abt",
                             "data/../b.abt", "map.abt", "data/conf_pc.cfo", "data/.abt", "data"}) {
        const std::string out = BuildWith(std::string("ABTBuilder={output_file=") + name + ";}");
        EXPECT_NE(out.find(std::string("ABTBuilder: output file '") + name + "' refused"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("Export"), std::string::npos);
    }
    EXPECT_EQ(abttest::ReadText("/tmp/tarnhal_escape.abt"), "");
    EXPECT_EQ(abttest::ReadText("data/conf_pc.cfo"), "Window={}");
    EXPECT_EQ(BuildWith("ABTBuilder={output_file=data/map..abt;}").find("refused"),
              std::string::npos);
    EXPECT_NE(abttest::ReadText("data/map..abt").find("Velmiran"), std::string::npos);
    // No key at all: the empty name cannot be opened.
    EXPECT_NE(BuildWith("ABTBuilder={max_depth=2;}")
                  .find("ABTTreeBuilder::Export failed to open new file ''"),
              std::string::npos);
    WorldGeometry world;
    world.BuildABT(nullptr);
}

// A folder on the way from the data folder to the file that is a link (to a
// folder outside, or even inside) or no folder at all refuses the name with
// one line before anything is built: nothing is written anywhere, and an ABT
// file behind the link stays as it was.
TEST_F(WorldGeometryBuild, LinkedFoldersOnTheWayAreRefused)
{
    ASSERT_EQ(mkdir("outside", 0777), 0);
    ASSERT_EQ(mkdir("data/real", 0777), 0);
    ASSERT_EQ(symlink((folder + "/outside").c_str(), "data/sub"), 0);
    ASSERT_EQ(symlink((folder + "/outside").c_str(), "data/real/deep"), 0);
    ASSERT_EQ(symlink("real", "data/alias"), 0);
    ASSERT_TRUE(abttest::WriteText("data/file", "plain"));
    const std::string old = "// Velmiran Adaptive Binary Tree\nold";
    ASSERT_TRUE(abttest::WriteText("outside/escaped.abt", old));
    const struct
    {
        const char* output;
        const char* step;
    } cases[] = {
        {"data/sub/escaped.abt", "data/sub"},
        {"data/real/deep/escaped.abt", "data/real/deep"},
        {"data/./real/deep/escaped.abt", "data/./real/deep"},
        {"data/alias/escaped.abt", "data/alias"},
        {"data/file/escaped.abt", "data/file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string out = BuildWith(std::string("ABTBuilder={output_file=") + c.output +
                                          ";Objects={{build_tri.vxs,t.dds}}}");
        const std::string settings = "==================== Build ABT ======================\n"
                                     "output: " +
                                     std::string(c.output) +
                                     "\novergrow: 0.1\nweights: 0.7,0.3\nmax faces: 100\n"
                                     "max depth: 4\n";
        EXPECT_EQ(out, settings + "ABTBuilder: output file '" + c.output + "' refused: '" + c.step +
                           "': a link or not a folder\n");
    }
    EXPECT_EQ(abttest::ReadText("outside/escaped.abt"), old);
    EXPECT_EQ(std::system("test \"$(ls -A outside)\" = escaped.abt"), 0);
    EXPECT_EQ(std::system("test \"$(ls -A data/real)\" = deep"), 0);
    // A real folder below the data folder is written as before.
    EXPECT_EQ(BuildWith("ABTBuilder={output_file=data/real/level.abt;}").find("ABTBuilder: "),
              std::string::npos);
    EXPECT_NE(abttest::ReadText("data/real/level.abt").find("Velmiran"), std::string::npos);
}

// Where the shipped trees are made, a model that cannot be read (missing or
// not finite) fails the build: each is named once and nothing is written.
TEST_F(WorldGeometryBuild, RefusedModelsFailABuildThatAsksForThem)
{
    ASSERT_TRUE(abttest::WriteText("bad.vxs", "verts={{0,0,0}{nan,0,0}{0,1,0}}texcoords={{0,0}}"
                                              "normals={{0,0,1}}faces={{{0,1,2}{0,0,0}{0,0,0}}}"));
    CfoDocument document;
    ASSERT_TRUE(document.Parse("ABTBuilder={output_file=data/strict.abt;Objects={"
                               "{build_tri.vxs,t.dds}{missing.vxs,a.dds}{bad.vxs,b.dds}"
                               "{missing.vxs,c.dds}}}"));
    std::vector<std::string> refused;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(
        WorldGeometry::BuildABT(document.FindChild("ABTBuilder"), &abttest::FixedClock, &refused));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused, (std::vector<std::string>{"missing.vxs", "bad.vxs"}));
    EXPECT_NE(out.find("build_tri.vxs,t.dds\n"), std::string::npos) << out;
    EXPECT_EQ(std::system("test -z \"$(ls -A data)\""), 0);

    // Every model read: the same call writes the tree.
    CfoDocument whole;
    ASSERT_TRUE(whole.Parse("ABTBuilder={output_file=data/strict.abt;Objects={"
                            "{build_tri.vxs,t.dds}{build_tri.vxs,u.dds}}}"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(
        WorldGeometry::BuildABT(whole.FindChild("ABTBuilder"), &abttest::FixedClock, &refused));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused.size(), 2u);
    EXPECT_NE(abttest::ReadText("data/strict.abt").find("u.dds"), std::string::npos);
}

// What stands at the name decides: an ABT file is replaced, any other file,
// a FIFO or a folder is left alone (and a FIFO is never opened, so nothing
// hangs); a symbolic link is replaced by the file, never written through.
TEST_F(WorldGeometryBuild, OnlyAnAbtFileOrALinkIsReplaced)
{
    const std::string build = "ABTBuilder={output_file=data/level.abt;"
                              "Objects={{build_tri.vxs,t.dds}}}";
    ASSERT_TRUE(abttest::WriteText("data/level.abt", "Window={}"));
    EXPECT_NE(BuildWith(build).find("will not replace 'data/level.abt'"), std::string::npos);
    EXPECT_EQ(abttest::ReadText("data/level.abt"), "Window={}");

    ASSERT_TRUE(abttest::WriteText("data/level.abt", "// Velmiran Adaptive Binary Tree\nold"));
    EXPECT_EQ(BuildWith(build).find("ABTTreeBuilder::"), std::string::npos);
    EXPECT_NE(abttest::ReadText("data/level.abt").find("t.dds"), std::string::npos);

    std::remove("data/level.abt");
    ASSERT_EQ(mkfifo("data/level.abt", 0666), 0);
    EXPECT_NE(BuildWith(build).find("will not replace"), std::string::npos);
    std::remove("data/level.abt");

    ASSERT_TRUE(abttest::WriteText("outside.abt", "// Velmiran Adaptive Binary Tree\nold"));
    ASSERT_EQ(symlink((folder + "/outside.abt").c_str(), "data/level.abt"), 0);
    EXPECT_EQ(BuildWith(build).find("ABTTreeBuilder::"), std::string::npos);
    EXPECT_EQ(abttest::ReadText("outside.abt"), "// Velmiran Adaptive Binary Tree\nold");
    struct stat info;
    ASSERT_EQ(lstat("data/level.abt", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(abttest::ReadText("data/level.abt").find("t.dds"), std::string::npos);
}

// An object without a texture keeps an empty material slot; a model with a
// number that is not finite is left out with one line; the rest is written.
TEST_F(WorldGeometryBuild, UntexturedAndNonFiniteObjects)
{
    ASSERT_TRUE(abttest::WriteText("bad.vxs", "verts={{0,0,0}{nan,0,0}{0,1,0}}texcoords={{0,0}}"
                                              "normals={{0,0,1}}faces={{{0,1,2}{0,0,0}{0,0,0}}}"));
    const std::string out = BuildWith("ABTBuilder={output_file=data/mixed.abt;Objects={"
                                      "{build_tri.vxs,}{bad.vxs,b.dds}{build_tri.vxs,t.dds}}}");
    EXPECT_NE(out.find("ABTTreeBuilder: model 'bad.vxs' left out: one of its numbers is not "
                       "finite\n"),
              std::string::npos)
        << out;
    const std::string text = abttest::ReadText("data/mixed.abt");
    EXPECT_NE(text.find("mat={\n\t{\"\"}\n\t{\"t.dds\"}\n}\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos);
}
