/*
 * Implements the test helpers: a per-test scratch folder made through the shell, whole-file read
 * and write, and two scope guards that restore the working folder and the file-size limit.
 */
#include "LauncherTest_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

std::string ScratchFolder()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder =
        std::string(TARNHAL_TEST_TMP) + "/launcher_" + info->test_suite_name() + "_" + info->name();
    std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
    return folder;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

ScopedFolder::ScopedFolder(const std::string& folder)
{
    char current[PATH_MAX];
    // When getcwd fails, mPrevious stays empty and the destructor does not change back.
    if (getcwd(current, sizeof(current)) != nullptr)
        mPrevious = current;
    EXPECT_EQ(0, chdir(folder.c_str())) << folder;
}

ScopedFolder::~ScopedFolder()
{
    if (!mPrevious.empty()) {
        EXPECT_EQ(0, chdir(mPrevious.c_str()));
    }
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &mOld);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mOld;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft limit again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &mOld);
    std::signal(SIGXFSZ, mOldHandler);
}
