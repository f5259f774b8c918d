// Parsing speed of a large mesh-shaped CFO document, as every level load does.
//
//   bench_cfo_parse [benchmark flags] [FILE]
//
// With FILE, that file is parsed instead of the generated document, so the
// figure can be set beside other parsers on the same file.
#include "core/CfoDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <malloc.h>
#include <string>

namespace {
// Deterministic numbers in the style of exported meshes.
class NumberSource
{
public:
    float Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / 16777216.0f * 200.0f - 100.0f;
    }

private:
    unsigned mState = 12345u;
};

void AppendList(std::string& text, const char* name, int count, int width, NumberSource& numbers)
{
    char line[128];
    text += name;
    text += "={\n";
    for (int i = 0; i < count; ++i) {
        const float a = numbers.Next();
        const float b = numbers.Next();
        const float c = width == 3 ? numbers.Next() : 0.0f;
        std::snprintf(line, sizeof(line), "\t{%f,%f,%f}\n", a, b, c);
        text += line;
    }
    text += "}\n";
}

// About 10 MB: positions, texture coordinates and normals of 100000 vertices
// and 40000 faces of three index rows each, with a comment header.
std::string MakeMesh()
{
    const int vertices = 100000;
    const int faces = 40000;
    NumberSource numbers;
    std::string text = "// generated mesh\n/* three lists and the faces */\n";
    AppendList(text, "verts", vertices, 3, numbers);
    AppendList(text, "texcoords", vertices, 2, numbers);
    AppendList(text, "normals", vertices, 3, numbers);
    text += "faces={\n";
    char line[160];
    for (int i = 0; i < faces; ++i) {
        const int v = (i * 3) % (vertices - 2);
        std::snprintf(line, sizeof(line), "\t{ {%d,%d,%d} {%d,%d,%d} {%d,%d,%d} }\n", v, v + 1,
                      v + 2, v, v + 1, v + 2, v, v + 1, v + 2);
        text += line;
    }
    text += "}\n";
    return text;
}

// The document every benchmark parses: the named file, or the generated mesh.
std::string& Input()
{
    static std::string text;
    return text;
}

bool ReadInput(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    Input().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::size_t CountNodes(const CfoNode& node)
{
    std::size_t count = 1;
    for (const CfoNode* child = node.FirstChild(); child; child = child->NextSibling())
        count += CountNodes(*child);
    return count;
}

// With `freshMemory`, the heap gives its free pages back to the system after
// each parse, so every parse pays for first touching its nodes' memory as the
// first level load of a run does. Without it, the pages are reused as in later
// loads.
void ParseMesh(benchmark::State& state, bool freshMemory)
{
    const std::string& text = Input();
    std::size_t nodes = 0;
    for (auto _ : state) {
        CfoDocument* document = new CfoDocument;
        if (!document->Parse(text))
            state.SkipWithError("parse failed");
        state.PauseTiming();
        nodes = CountNodes(*document);
        delete document;
        if (freshMemory)
            malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes * state.iterations()),
                                                 benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ParseMesh(benchmark::State& state)
{
    ParseMesh(state, false);
}

void BM_ParseMeshFreshMemory(benchmark::State& state)
{
    ParseMesh(state, true);
}

void BM_Preprocess(benchmark::State& state)
{
    const std::string& text = Input();
    CfoDocument document;
    for (auto _ : state) {
        std::string copy = text;
        document.Preprocess(copy);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
}

BENCHMARK(BM_ParseMesh)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);
BENCHMARK(BM_ParseMeshFreshMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Preprocess)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Google Benchmark takes its own flags out; what is left is ours.
    benchmark::Initialize(&argc, argv);
    if (argc > 2) {
        std::cerr << "usage: " << argv[0] << " [benchmark flags] [FILE]" << std::endl;
        return 1;
    }
    if (argc == 2) {
        if (!ReadInput(argv[1])) {
            std::cerr << "Could not read '" << argv[1] << "'" << std::endl;
            return 1;
        }
        std::cout << "Input: " << argv[1] << ", " << Input().size() << " bytes" << std::endl;
    } else {
        Input() = MakeMesh();
        std::cout << "Input: generated mesh, " << Input().size() << " bytes" << std::endl;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
