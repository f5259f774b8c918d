// Building, exporting and loading the world geometry of a level of about a
// million triangles. With no argument the program makes its own level; given
// a triangle soup file (the "TRISOUP1" format that ReadSoup below describes)
// it builds from those triangles, so the build can be set beside other
// spatial-tree builders on the same level. Each benchmark reports triangles per second.
//
// Goals, release build, one core: build under 1 s, export and load each
// under 1 s.
#include "core/MappedFile.h"
#include "core/VirtualFileSystem.h"
#include "render/MeshData.h"
#include "world/ABTTree.h"
#include "world/ABTTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Leaves of at most 100 triangles (the builder's default), deep enough that
// the face limit decides: about 2^14 leaves for a million triangles.
const unsigned int kMaxFaces = 100;
const unsigned int kMaxDepth = 14;

struct Object
{
    std::string texture;
    MeshData mesh;
};

std::vector<Object> gObjects;
std::size_t gTriangles = 0;
std::string gSource = "generated level";

// One triangle in the soup's convention: face normal, white, planar texture
// coordinates on the normal's two smaller axes divided by 64.
void AddTriangle(MeshData& mesh, const KVector3& a, const KVector3& b, const KVector3& c)
{
    KVector3 n = (b - a).CrossProduct(c - a);
    n.Normalize();
    const int big = std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z)
                        ? 0
                        : (std::fabs(n.y) >= std::fabs(n.z) ? 1 : 2);
    const int u = big == 0 ? 1 : 0, v = big == 2 ? 1 : 2;
    MeshFace face;
    const int normal = static_cast<int>(mesh.normals.size());
    mesh.normals.push_back(n);
    for (const KVector3* p : {&a, &b, &c}) {
        const int index = static_cast<int>(mesh.positions.size());
        mesh.positions.push_back(*p);
        mesh.texCoords.push_back(KVector3((*p)[u] / 64.0f, (*p)[v] / 64.0f, 0.0f));
        face.AddCorner(index, index, normal);
    }
    mesh.faces.push_back(face);
    ++gTriangles;
}

// 64 rooms of 1000 x 1000 units: a floor of 20-unit cells and a box of
// walls, 1,015,808 triangles, one object per room and kind.
void MakeLevel()
{
    for (int room = 0; room < 64; ++room) {
        const float ox = (room % 8) * 1000.0f, oy = (room / 8) * 1000.0f;
        Object floor{"textures/floor.dds", MeshData()};
        for (int i = 0; i < 50; ++i)
            for (int j = 0; j < 50; ++j) {
                const float x = ox + i * 20.0f, y = oy + j * 20.0f;
                const float z = std::sin(x * 0.01f) * std::cos(y * 0.013f) * 5.0f;
                const KVector3 a(x, y, z), b(x + 20, y, z), c(x + 20, y + 20, z), d(x, y + 20, z);
                AddTriangle(floor.mesh, a, b, c);
                AddTriangle(floor.mesh, a, c, d);
            }
        Object walls{"textures/wall.dds", MeshData()};
        for (int side = 0; side < 4; ++side)
            for (int i = 0; i < 50; ++i)
                for (int k = 0; k < 28; ++k) {
                    const float s = i * 20.0f, z = k * 7.0f;
                    const float x0 = side < 2 ? ox + s : ox + (side == 2 ? 0.0f : 1000.0f);
                    const float y0 = side < 2 ? oy + (side == 0 ? 0.0f : 1000.0f) : oy + s;
                    const KVector3 along = side < 2 ? KVector3(20, 0, 0) : KVector3(0, 20, 0);
                    const KVector3 a(x0, y0, z), up(0, 0, 7);
                    AddTriangle(walls.mesh, a, a + along, a + along + up);
                    AddTriangle(walls.mesh, a, a + along + up, a + up);
                }
        gObjects.push_back(std::move(floor));
        gObjects.push_back(std::move(walls));
    }
}

bool ReadUint(std::FILE* f, std::uint32_t& v)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

// "TRISOUP1", triangle and material counts, the names, then 40-byte
// triangles: nine floats and the material.
bool ReadSoup(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return false;
    char magic[8];
    std::uint32_t triangles = 0, materials = 0;
    bool ok = std::fread(magic, 1, 8, f) == 8 && std::memcmp(magic, "TRISOUP1", 8) == 0 &&
              ReadUint(f, triangles) && ReadUint(f, materials) && materials < 1000000;
    for (std::uint32_t m = 0; ok && m < materials; ++m) {
        std::uint32_t length = 0;
        ok = ReadUint(f, length) && length < 4096;
        std::string name(ok ? length : 0, '\0');
        ok = ok && std::fread(&name[0], 1, length, f) == length;
        gObjects.push_back(Object{name, MeshData()});
    }
    for (std::uint32_t t = 0; ok && t < triangles; ++t) {
        float p[9];
        std::uint32_t material = 0;
        ok = std::fread(p, sizeof(float), 9, f) == 9 && ReadUint(f, material) &&
             material < materials;
        if (ok)
            AddTriangle(gObjects[material].mesh, KVector3(p[0], p[1], p[2]),
                        KVector3(p[3], p[4], p[5]), KVector3(p[6], p[7], p[8]));
    }
    std::fclose(f);
    return ok;
}

void Fill(ABTTreeBuilder& builder)
{
    for (const Object& object : gObjects)
        builder.InsertMesh(object.mesh, object.texture);
}

void Report(benchmark::State& state)
{
    state.counters["triangles/s"] = benchmark::Counter(
        static_cast<double>(gTriangles), benchmark::Counter::kIsIterationInvariantRate);
}

std::string ScratchFolder()
{
    static std::string folder = "/tmp/tarnhal_bench_abt_" + std::to_string(getpid());
    static bool made = std::system(("mkdir -p " + folder).c_str()) == 0;
    (void)made;
    return folder;
}

void BM_Build(benchmark::State& state)
{
    std::size_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ABTTreeBuilder builder;
        Fill(builder);
        state.ResumeTiming();
        builder.Build(kMaxFaces, kMaxDepth);
        nodes = builder.GetNodes().size();
        state.PauseTiming();
        // The builder's memory is freed outside the timing.
        {
            ABTTreeBuilder discard;
            std::swap(discard, builder);
        }
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    Report(state);
}

void BM_Export(benchmark::State& state)
{
    ABTTreeBuilder builder;
    Fill(builder);
    builder.Build(kMaxFaces, kMaxDepth);
    const std::string file = ScratchFolder() + "/level.abt";
    for (auto _ : state)
        if (!builder.Export(file))
            state.SkipWithError("export failed");
    Report(state);
}

// Builds and exports the level; the builder is gone before the file is loaded,
// as in the game.
bool ExportLevel(const std::string& file)
{
    ABTTreeBuilder builder;
    Fill(builder);
    builder.Build(kMaxFaces, kMaxDepth);
    return builder.Export(file);
}

// The level's file, exported once and found through the search path.
bool LevelFileReady()
{
    static const bool ready = ExportLevel(ScratchFolder() + "/level.abt") &&
                              VirtualFileSystem::AddToSearchPath(ScratchFolder());
    return ready;
}

void BM_Load(benchmark::State& state)
{
    if (!LevelFileReady()) {
        state.SkipWithError("export failed");
        return;
    }
    std::streambuf* out = std::cout.rdbuf(nullptr); // the loader's buffer lines
    for (auto _ : state) {
        std::unique_ptr<ABTTree> tree(new ABTTree);
        tree->Load("level.abt");
        if (tree->GetVertexCount() == 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tree->GetNodes().data());
        // The tree's memory is freed outside the timing.
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    std::cout.rdbuf(out);
    Report(state);
}

// The reading part of the load alone: the mapped text into plain records.
void BM_ReadText(benchmark::State& state)
{
    if (!LevelFileReady()) {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<ABTFileData> data(new ABTFileData);
        MappedFile file;
        if (!file.Open("level.abt") || !ABTFormat::ReadLaidOut(file.View(), *data, nullptr))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data->vertices.data());
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    Report(state);
}

} // namespace

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1][0] != '-') {
        if (!ReadSoup(argv[1])) {
            std::fprintf(stderr, "abt_build: cannot read triangle soup '%s'\n", argv[1]);
            return 1;
        }
        gSource = argv[1];
        --argc;
        ++argv;
        argv[0] = argv[-1];
    } else {
        MakeLevel();
    }
    std::cout << "Input: " << gSource << ", " << gTriangles << " triangles, " << gObjects.size()
              << " objects; max faces " << kMaxFaces << ", max depth " << kMaxDepth << std::endl;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf " + ScratchFolder()).c_str());
    return 0;
}
