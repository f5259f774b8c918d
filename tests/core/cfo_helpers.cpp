/*
 * Implements the shared test helpers: a one-line picture of a node tree, scratch folders, raw file
 * writes, a probe for whether file modes bind the running process, and a named-pipe watchdog whose
 * thread opens the pipe for writing after a timeout unless the destructor wakes it first.
 */
#include "cfo_helpers.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string RenderChildren(const CfoNode& node)
{
    std::string out;
    // Recurses only into children that have children; a child with no value and no children shows
    // as its name alone.
    for (const CfoNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (!out.empty())
            out += '|';
        const std::string name = child->GetName();
        out += name.empty() ? "~" : name;
        if (!child->GetValue().empty())
            out += "=" + child->GetValue();
        if (child->FirstChild())
            out += "{" + RenderChildren(*child) + "}";
    }
    return out;
}

std::string MakeScratchFolder(const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(TARNHAL_TEST_TMP) / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // fclose runs even after a short write; true needs every byte written and a successful close.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::string MakeUnprivilegedScratchFolder(const std::string& name)
{
    const char* base = std::getenv("TARNHAL_UNPRIVILEGED_TMP");
    const std::filesystem::path path =
        std::filesystem::path(base != nullptr ? base : TARNHAL_TEST_TMP) / name;
    std::error_code error;
    std::filesystem::remove_all(path, error);
    // The error_code overloads do not throw; any failure gives the empty string, which the caller
    // takes as a reason to skip.
    if (!std::filesystem::create_directories(path, error))
        return std::string();
    const std::string probe = (path / "probe").string();
    if (!WriteFileBytes(probe, "x") || chmod(probe.c_str(), 0) != 0)
        return std::string();
    const int fd = open(probe.c_str(), O_RDONLY | O_CLOEXEC);
    std::remove(probe.c_str());
    if (fd >= 0) {
        close(fd);
        return std::string();
    }
    return path.string();
}

PipeWatchdog::PipeWatchdog(const std::string& path, int seconds) : mPath(path)
{
    std::remove(path.c_str());
    mMade = mkfifo(path.c_str(), 0600) == 0;
    if (!mMade)
        return;
    mThread = std::thread([this, seconds] {
        std::unique_lock<std::mutex> lock(mMutex);
        // Returns at once when the destructor sets mStop before the timeout, so no open is tried.
        if (mWake.wait_for(lock, std::chrono::seconds(seconds), [this] { return mStop; }))
            return;
        // Succeeds only while a reader has the pipe open, which wakes it.
        const int descriptor = open(mPath.c_str(), O_WRONLY | O_NONBLOCK);
        if (descriptor >= 0) {
            // Atomic because Fired() reads it on the test's thread while this thread writes it.
            mFired = true;
            close(descriptor);
        }
    });
}

PipeWatchdog::~PipeWatchdog()
{
    if (mThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Set under the mutex so the thread cannot check the predicate, miss the change and
            // then wait out the full timeout.
            mStop = true;
        }
        mWake.notify_all();
        mThread.join();
    }
}
