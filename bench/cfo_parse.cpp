// Parsing speed of a large mesh-shaped CFO document, as every level load does.
// Also a world-geometry-shaped document, and the peak memory of one parse.
//
//   bench_cfo_parse [benchmark flags] [FILE]
//
// With FILE, that file takes the generated mesh's place, so the figures can
// be set beside other parsers on the same file.
#include "core/CfoDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// The mesh cases' document: the named file, or the generated mesh.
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

// About 10 MB shaped like a level's world geometry: a narrow tree nine blocks
// deep (areas, rooms, sectors, cells, ...), three children per level,
// and at the bottom small records of six numbers (a segment's two ends).
void AppendWorldLevel(std::string& text, int depth, NumberSource& numbers, int& records)
{
    static const char* const kLevels[] = {"area", "room",  "sector", "cell", "hull",
                                          "part", "piece", "group",  "chunk"};
    const std::string indent(static_cast<std::size_t>(depth) + 1, '\t');
    if (depth == 9) {
        char line[192];
        for (int i = 0; i < 6; ++i, ++records) {
            std::snprintf(line, sizeof(line), "%sseg={%.3f,%.3f,%.3f,%.3f,%.3f,%.3f}\n",
                          indent.c_str(), numbers.Next(), numbers.Next(), numbers.Next(),
                          numbers.Next(), numbers.Next(), numbers.Next());
            text += line;
        }
        return;
    }
    const int children = 3;
    for (int i = 0; i < children; ++i) {
        text += indent;
        text += kLevels[depth];
        text += "={\n";
        text += indent;
        text += "\tname=\"";
        text += kLevels[depth];
        text += ' ';
        text += std::to_string(records);
        text += "\"; flags=1;\n";
        AppendWorldLevel(text, depth + 1, numbers, records);
        text += indent;
        text += "}\n";
    }
}

std::string MakeWorld()
{
    NumberSource numbers;
    int records = 0;
    std::string text = "// generated world geometry\nWorldGeometry={\n\tfile=level.abt;\n";
    AppendWorldLevel(text, 0, numbers, records);
    text += "}\n";
    return text;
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
void ParseText(benchmark::State& state, const std::string& text, bool freshMemory)
{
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
    ParseText(state, Input(), false);
}

void BM_ParseMeshFreshMemory(benchmark::State& state)
{
    ParseText(state, Input(), true);
}

void BM_ParseWorld(benchmark::State& state)
{
    ParseText(state, MakeWorld(), false);
}

void BM_ParseWorldFreshMemory(benchmark::State& state)
{
    ParseText(state, MakeWorld(), true);
}

// Resident memory in kB from /proc/self/status ("VmRSS:" or "VmHWM:"); 0 when unknown.
long StatusKilobytes(const char* key)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long value = 0;
    const std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof(line), status))
        if (std::strncmp(line, key, keyLength) == 0)
            value = std::atol(line + keyLength);
    std::fclose(status);
    return value;
}

// Peak resident memory of one parse beyond the caller's text, in MB: measured
// in a child process whose heap starts with its free pages returned, from the
// resident size with the text in place to the high-water mark after the parse
// (the parse's own copy of the text included).
double ParsePeakMegabytes(const std::string& text)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0);
        std::FILE* reset = std::fopen("/proc/self/clear_refs", "w");
        if (reset) {
            std::fputs("5", reset); // resets the high-water mark
            std::fclose(reset);
        }
        const long before = StatusKilobytes("VmRSS:");
        CfoDocument* document = new CfoDocument;
        document->Parse(text);
        long peak = StatusKilobytes("VmHWM:") - before;
        if (write(pipeEnds[1], &peak, sizeof(peak)) != sizeof(peak))
            peak = 0;
        _exit(0);
    }
    long peak = -1000;
    if (child > 0) {
        if (read(pipeEnds[0], &peak, sizeof(peak)) != sizeof(peak))
            peak = -1000;
        waitpid(child, nullptr, 0);
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return static_cast<double>(peak) / 1000.0;
}

void PeakMemory(benchmark::State& state, const std::string& text)
{
    double peak = 0.0;
    for (auto _ : state)
        peak = ParsePeakMegabytes(text);
    state.counters["peakMB"] = peak;
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ParseMeshPeakMemory(benchmark::State& state)
{
    PeakMemory(state, Input());
}

void BM_ParseWorldPeakMemory(benchmark::State& state)
{
    PeakMemory(state, MakeWorld());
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
BENCHMARK(BM_ParseWorld)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);
BENCHMARK(BM_ParseWorldFreshMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseMeshPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseWorldPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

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
