// Loading a static mesh from VXS text in memory to arrays ready to draw,
// beside parsing the same text as a CFO document alone: the reader and the
// flattening must not cost more than the parse they follow. And the OBJ
// reader on one long line, which must stay linear.
#include "core/CfoDocument.h"
#include "render/Mesh.h"
#include "render/MeshData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// A grid of 129 x 129 positions with 33,334 triangles over it: 100,002
// corners, each one vertex of the drawing arrays.
const int kSide = 129;
const int kFaces = 33334;

std::string MakeVxs()
{
    std::string text = "// generated mesh\n";
    char line[160];
    text += "verts={\n";
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::snprintf(line, sizeof line, "\t{%f,%f,%f}\n", x * 1.5f, y * 1.5f,
                          static_cast<float>((x * 7 + y * 13) % 17) * 0.25f);
            text += line;
        }
    text += "}\ntexcoords={\n";
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::snprintf(line, sizeof line, "\t{%f,%f}\n", x / 128.0f, y / 128.0f);
            text += line;
        }
    text += "}\nnormals={\n\t{0,0,1}\n\t{0.6,0,0.8}\n}\nfaces={\n";
    for (int i = 0; i < kFaces; ++i) {
        const int cell = (i / 2) % ((kSide - 1) * (kSide - 1));
        const int v = cell / (kSide - 1) * kSide + cell % (kSide - 1);
        const int a = v, b = v + 1, c = i % 2 ? v + kSide + 1 : v + kSide;
        std::snprintf(line, sizeof line, "\t{ {%d,%d,%d} {%d,%d,%d} {%d,%d,%d} }\n", a, b, c, a, b,
                      c, i % 2, i % 2, i % 2);
        text += line;
    }
    text += "}\n";
    return text;
}

void Report(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["vertices"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFaces * 3, benchmark::Counter::kIsRate);
}

// The CFO parse alone: the yardstick.
void BM_ParseVxsText(benchmark::State& state)
{
    const std::string text = MakeVxs();
    for (auto _ : state) {
        CfoDocument document;
        if (!document.Parse(text))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.FirstChild());
    }
    Report(state, text);
}

// Parse, read and flatten: what a VXS load costs after the file is read.
void BM_LoadVxs(benchmark::State& state)
{
    const std::string text = MakeVxs();
    for (auto _ : state) {
        CfoDocument document;
        document.Parse(text);
        Mesh mesh;
        if (!mesh.ReadVXS(document, "bench.vxs"))
            state.SkipWithError("read failed");
        mesh.BuildArrays();
        if (mesh.GetIndexCount() != kFaces * 3)
            state.SkipWithError("wrong corner count");
        benchmark::DoNotOptimize(mesh.GetPositions().data());
    }
    Report(state, text);
}

// Reading and flattening an already parsed document: the part the mesh adds.
void BM_VxsToArrays(benchmark::State& state)
{
    const std::string text = MakeVxs();
    CfoDocument document;
    document.Parse(text);
    for (auto _ : state) {
        Mesh mesh;
        mesh.ReadVXS(document, "bench.vxs");
        mesh.BuildArrays();
        benchmark::DoNotOptimize(mesh.GetPositions().data());
    }
    Report(state, text);
}

// An OBJ text of about 10 MB on one line: 200,000 "v" records and their
// texture coordinates and normals, then faces, blank-separated. Each record
// must cost its own length, not the rest of the line.
std::string MakeOneLineObj()
{
    std::string text;
    char record[96];
    for (int i = 0; i < 200000; ++i) {
        std::snprintf(record, sizeof record, "v %d.25 %d.5 0.125 vt 0.5 0.25 vn 0 0 1 ", i % 977,
                      i % 313);
        text += record;
        if (i % 3 == 2)
            text += "f -3/-3/-3 -2/-2/-2 -1/-1/-1 ";
    }
    return text;
}

void BM_ReadOneLineObj(benchmark::State& state)
{
    const std::string text = MakeOneLineObj();
    for (auto _ : state) {
        MeshData data;
        if (!data.ReadOBJ(text.data(), text.size(), "bench.obj"))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data.positions.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}

BENCHMARK(BM_ReadOneLineObj)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParseVxsText)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadVxs)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_VxsToArrays)->Unit(benchmark::kMillisecond)->MinTime(1.0);
