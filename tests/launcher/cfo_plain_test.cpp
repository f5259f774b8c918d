// The launcher's build of the CFO documents reads and writes plain files.
#include "core/CfoDocument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives each test its own empty folder under TARNHAL_TEST_TMP, removing whatever an earlier run
// left, so results do not depend on old files.
std::string ScratchFolder(const std::string& name)
{
    const std::filesystem::path path =
        std::filesystem::path(TARNHAL_TEST_TMP) / ("cfo_plain_" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Streams the whole buffer, so bytes come back unchanged; a file that cannot be opened yields
    // an empty string.
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed when the statement ends, so the text is on disk before the
    // next line reads it.
    std::ofstream(path, std::ios::binary) << text;
}
}

TEST(CfoPlainFiles, LoadEditAndSave)
{
    const std::string folder = ScratchFolder("edit");
    // Longer than one 2047-character piece, so it is read in several.
    const std::string filler(3000, 'x');
    WriteText(folder + "/conf.cfo", "// conf\nWindow={\n\twidth=800;\n}\nlong=" + filler +
                                        ";\nSceneManager={\n\tbutton=\"New Game\";\n}\n");
    CfoDocument document;
    ASSERT_TRUE(document.Load(folder + "/conf.cfo"));
    EXPECT_EQ(document.FindChild("long")->GetValue(), filler);
    CfoNode* width = document.FindChild("Window")->FindChild("width");
    width->SetValue("1024");
    EXPECT_EQ(width->GetValue(), "1024");

    ASSERT_TRUE(document.Save(folder + "/conf.cfo"));
    // On Save the leading comment line is gone, while the 3000-character value and the quoted
    // string come back byte for byte with only width changed.
    EXPECT_EQ(ReadText(folder + "/conf.cfo"), "Window={\n\twidth=1024;\n}\nlong=" + filler +
                                                  ";\nSceneManager={\n\tbutton=\"New Game\";\n}\n");

    CfoDocument back;
    ASSERT_TRUE(back.Load(folder + "/conf.cfo"));
    std::string button;
    EXPECT_TRUE(back.FindChild("SceneManager")->ReadString("button", &button));
    EXPECT_EQ(button, "New Game");
}

TEST(CfoPlainFiles, UnreadableFilesFailQuietly)
{
    const std::string folder = ScratchFolder("fail");
    WriteText(folder + "/empty.cfo", "");
    // Stdout is captured around each Load, so a message printed on failure also fails the test.
    for (const std::string& name : {folder + "/missing.cfo", folder + "/empty.cfo", folder}) {
        CfoDocument document;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(document.Load(name)) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

// A named pipe in place of the configuration must not keep the launcher
// waiting for a writer.
TEST(CfoPlainFiles, ANamedPipeIsRefusedAtOnce)
{
    const std::string pipe = ScratchFolder("pipe") + "/conf.cfo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::future<bool> loaded = std::async(std::launch::async, [&pipe] {
        CfoDocument document;
        return document.Load(pipe);
    });
    // Five seconds without an answer counts as blocked, because opening a FIFO for reading waits
    // until a writer appears.
    const bool waited = loaded.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
    if (waited) {
        // Wakes the blocked open, so the test fails instead of hanging.
        const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
    }
    EXPECT_FALSE(waited);
    // get runs only after any blocked open has been woken, so this line cannot hang.
    EXPECT_FALSE(loaded.get());
}

TEST(CfoPlainFiles, SaveFailsWhenTheFileCannotBeOpened)
{
    const std::string folder = ScratchFolder("save");
    CfoDocument document;
    ASSERT_TRUE(document.Parse("a=1;"));
    // A path through folders that do not exist and a path that is itself a folder must both fail
    // to open for writing.
    EXPECT_FALSE(document.Save(folder + "/no/such/folder/conf.cfo"));
    EXPECT_FALSE(document.Save(folder));
    // Opens, but the data cannot be written out.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(document.Save("/dev/full"));
    }
}
