#include "LauncherTest_helpers.h"
#include "SpawnProcessStarter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace {

// Waits up to a minute (a loaded machine starts processes slowly) for a file
// the started process writes.
std::string WaitForFile(const std::string& path)
{
    for (int i = 0; i < 1200; ++i) {
        std::string text = ReadFile(path);
        if (!text.empty() && text.back() == '\n')
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

}

TEST(SpawnProcessStarter, StartsTheProgramInItsFolderWithoutWaiting)
{
    std::string folder = ScratchFolder();
    ASSERT_EQ(mkdir((folder + "/bin").c_str(), 0755), 0);
    std::string script = folder + "/bin/Tarnhal";
    // The stand-in records its folder once the test lets it (or after five
    // seconds): a starter that waited for it would find the record there.
    ASSERT_TRUE(WriteFile(
        script, "#!/bin/sh\nfor i in $(seq 100); do [ -e go ] && break; sleep 0.05; done\n"
                "pwd -P > started.txt\n"));
    chmod(script.c_str(), 0755);

    ScopedFolder inFolder(folder);
    SpawnProcessStarter starter;
    std::string error;
    EXPECT_TRUE(starter.Start("bin/Tarnhal", "bin", &error)) << error;
    EXPECT_EQ(ReadFile(folder + "/bin/started.txt"), "");
    ASSERT_TRUE(WriteFile(folder + "/bin/go", ""));
    char real[PATH_MAX];
    ASSERT_NE(realpath(folder.c_str(), real), nullptr);
    EXPECT_EQ(WaitForFile(folder + "/bin/started.txt"), std::string(real) + "/bin\n");
}

TEST(SpawnProcessStarter, ReportsWhatCouldNotStart)
{
    std::string folder = ScratchFolder();
    ASSERT_EQ(mkdir((folder + "/bin").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(folder + "/bin/NotExecutable", "text\n"));
    ScopedFolder inFolder(folder);
    SpawnProcessStarter starter;

    struct Case
    {
        const char* program;
        const char* folder;
    };
    const Case cases[] = {
        {"bin/Tarnhal", "bin"}, {"bin/NotExecutable", "bin"}, {"bin/NotExecutable", "nowhere"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(starter.Start(c.program, c.folder, &error)) << c.program;
        EXPECT_EQ(error.rfind(std::string("Could not start '") + c.program + "': ", 0), 0u)
            << error;
    }
}
