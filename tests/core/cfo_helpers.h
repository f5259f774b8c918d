#ifndef TARNHAL_TESTS_CORE_CFO_HELPERS_H
#define TARNHAL_TESTS_CORE_CFO_HELPERS_H

#include "core/CfoNode.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A compact picture of a node's children: each child as its name ("~" when
// empty), "=value" when it has one and "{...}" around its own children when it
// has some; siblings separated by "|". `a=1;b={c;}` becomes "a=1|b{c}".
std::string RenderChildren(const CfoNode& node);

// A scratch folder below TARNHAL_TEST_TMP, emptied and made anew.
std::string MakeScratchFolder(const std::string& name);
// Writes `bytes` to `path` as they are; true on success.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// For the tests of what a user bound by file modes sees, named Unprivileged*
// (as_unprivileged.sh runs them as 'nobody' when ctest runs as root): a
// scratch folder below TARNHAL_UNPRIVILEGED_TMP when that runner gives one,
// else below TARNHAL_TEST_TMP. Empty when file modes do not bind this process
// (root opens a file of mode 000): the test then skips.
std::string MakeUnprivilegedScratchFolder(const std::string& name);

// Makes a named pipe at `path` (removing what was there). Should a reader
// block in opening it, a writer opens it after `seconds`, so that the reader
// comes back and the test fails instead of hanging. Fired tells whether it had to.
class PipeWatchdog
{
public:
    PipeWatchdog(const std::string& path, int seconds);
    ~PipeWatchdog();
    bool Made() const { return mMade; }
    bool Fired() const { return mFired; }

private:
    std::string mPath;
    bool mMade = false;
    std::atomic<bool> mFired{false};
    bool mStop = false;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::thread mThread;
};

#endif
