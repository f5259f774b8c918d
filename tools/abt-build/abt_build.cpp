// Builds the world geometry trees of the shipped levels when the data are
// made, with the game's own builder, so that no level has to build its tree
// while it loads.
//
//   tarnhal-abt-build DESCRIPTION...
//
// Each description is a CFO file (read as a plain file) whose top-level nodes
// may hold an "ABTBuilder" node, the same as a "WorldGeometry" node in a
// scene. Run it in the folder that holds "data/": the models are read from
// there through the virtual file system and the trees are written there, as
// the game would. The file's date line comes from SOURCE_DATE_EPOCH (UTC)
// when it is set, so the same data give the same bytes. Unlike the game, a
// model that cannot be read fails the tree: one line names each such model
// and the tree is not written. Exit status 0 when every tree was written.
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/VirtualFileSystem.h"
#include "platform/LocalTime.h"
#include "world/WorldGeometry.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace {

LocalTime FixedTime()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    const std::time_t seconds = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    LocalTime t{};
    t.year = utc.tm_year + 1900;
    t.month = utc.tm_mon + 1;
    t.dayOfWeek = utc.tm_wday;
    t.day = utc.tm_mday;
    t.hour = utc.tm_hour;
    t.minute = utc.tm_min;
    t.second = utc.tm_sec;
    return t;
}

std::string ReadFile(const char* fileName, bool& ok)
{
    std::string text;
    std::FILE* file = std::fopen(fileName, "rb");
    ok = file != nullptr;
    if (!ok)
        return text;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    ok = !std::ferror(file);
    std::fclose(file);
    return text;
}

// Builds every tree the description names; false when one was not written.
bool BuildDescription(const char* fileName, LocalTime (*clock)())
{
    bool ok = false;
    std::string text = ReadFile(fileName, ok);
    CfoDocument document;
    if (!ok || !document.Parse(std::move(text))) {
        std::cerr << "tarnhal-abt-build: cannot read '" << fileName << "'" << std::endl;
        return false;
    }
    int trees = 0;
    for (const CfoNode* node = document.FirstChild(); node; node = node->NextSibling())
        if (const CfoNode* builder = node->FindChild("ABTBuilder")) {
            ++trees;
            std::vector<std::string> refused;
            const bool written = WorldGeometry::BuildABT(builder, clock, &refused);
            for (const std::string& model : refused)
                std::cerr << "tarnhal-abt-build: '" << fileName << "': model '" << model
                          << "' cannot be read; the tree is not written" << std::endl;
            if (!written)
                return false;
        }
    if (trees == 0)
        std::cerr << "tarnhal-abt-build: '" << fileName << "' describes no tree" << std::endl;
    return trees > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: tarnhal-abt-build DESCRIPTION..." << std::endl;
        return 2;
    }
    if (!VirtualFileSystem::Init() || !VirtualFileSystem::AddToSearchPath("data/")) {
        std::cerr << "tarnhal-abt-build: no 'data/' folder here" << std::endl;
        return 1;
    }
    LocalTime (*clock)() = std::getenv("SOURCE_DATE_EPOCH") ? &FixedTime : &LocalTime::Now;
    bool ok = true;
    for (int i = 1; i < argc; ++i)
        ok = BuildDescription(argv[i], clock) && ok;
    return ok ? 0 : 1;
}
