#ifndef TARNHAL_TESTS_WORLD_ABTTESTSUPPORT_H
#define TARNHAL_TESTS_WORLD_ABTTESTSUPPORT_H

// Shared by the world geometry tests: scratch folders on the virtual file
// system, a fixed clock and small meshes.

#include "core/VirtualFileSystem.h"
#include "platform/LocalTime.h"
#include "render/MeshData.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <unistd.h>

namespace abttest {

// A fresh folder under the test scratch space, mounted on the search path.
inline std::string MountScratch(const std::string& name)
{
    // One folder per process: tests run in parallel processes.
    const std::string folder =
        std::string(TARNHAL_TEST_TMP) + "/world_" + name + "_" + std::to_string(getpid());
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    VirtualFileSystem::AddToSearchPath(folder);
    return folder;
}

inline bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

inline std::string ReadText(const std::string& path)
{
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// 2026-03-07 09:05:02, single digits on purpose: no leading zeros are written.
inline LocalTime FixedClock()
{
    LocalTime t{};
    t.year = 2026;
    t.month = 3;
    t.day = 7;
    t.hour = 9;
    t.minute = 5;
    t.second = 2;
    return t;
}

// A mesh record of the given triangles: positions only, each corner its own
// position, one normal (0, 0, 1) and one texture coordinate.
inline MeshData Triangles(const std::vector<KVector3>& corners)
{
    MeshData data;
    data.positions = corners;
    data.normals.push_back(KVector3(0, 0, 1));
    data.texCoords.push_back(KVector3(0, 0, 0));
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        MeshFace face;
        for (int k = 0; k < 3; ++k)
            face.AddCorner(static_cast<int>(i + k), 0, 0);
        data.faces.push_back(face);
    }
    return data;
}

// `count` random triangles of modest size scattered in a box of side `extent`.
inline MeshData RandomTriangles(unsigned int seed, int count, float extent)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> where(0.0f, extent);
    std::uniform_real_distribution<float> offset(-extent * 0.1f, extent * 0.1f);
    std::vector<KVector3> corners;
    for (int i = 0; i < count; ++i) {
        const KVector3 base(where(random), where(random), where(random));
        corners.push_back(base);
        corners.push_back(base + KVector3(offset(random), offset(random), offset(random)));
        corners.push_back(base + KVector3(offset(random), offset(random), offset(random)));
    }
    return Triangles(corners);
}

} // namespace abttest

#endif
