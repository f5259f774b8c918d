#ifndef TARNHAL_WORLD_ABTFORMAT_H
#define TARNHAL_WORLD_ABTFORMAT_H

#include "math/kvector2.h"
#include "math/kvector3.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class CfoNode;
struct LocalTime;

// One corner of a world triangle as the ABT file, the tree and the builder
// keep it: 11 floats, position, normal, texture coordinate, colour (0 to 1).
struct ABTVertex
{
    KVector3 position;
    KVector3 normal;
    KVector2 texCoord;
    KVector3 colour;
};

// A node record: parent index (-1 for the root) and the box as size and centre.
struct ABTNodeRecord
{
    int parent = -1;
    KVector3 size;
    KVector3 centre;
};

// A chunk record: a run of whole triangles of one node and one material.
struct ABTChunkRecord
{
    int node = 0;
    int material = 0;
    int first = 0;
    int count = 0;
};

// An ABT file's content as read, before any check against the other sections.
struct ABTFileData
{
    std::vector<ABTVertex> vertices;
    std::vector<std::string> materials;
    std::vector<ABTNodeRecord> nodes;
    std::vector<ABTChunkRecord> chunks;
    // Records of "verts", "nodes" and "chunks" with fewer numbers than their
    // format asks for; they are not in the lists above.
    std::size_t shortRecords = 0;
    // Vertex and node records with a number that is not finite (nan, inf, or
    // past a float's range), or a node whose box is not; not kept either.
    std::size_t invalidRecords = 0;
};

// The ABT text format, one definition for the writer and the reader. The file
// is a CFO document: two comment lines, then the sections "verts", "mat",
// "nodes" and "chunks", each record a braced comma-separated list. Numbers
// are written and read in the "C" numeric locale whatever the process's is.
namespace ABTFormat {

extern const char* const TitleLine;     // "// Velmiran Adaptive Binary Tree\n"
extern const char* const DateLine;      // year-month-day hour:minute:second, then a blank line
extern const char* const VertsSection;  // "verts"
extern const char* const MatSection;    // "mat"
extern const char* const NodesSection;  // "nodes"
extern const char* const ChunksSection; // "chunks"
// The record lines as C formats; the writer's output equals what these give
// under the "C" locale (the tests hold it to that).
extern const char* const VertexRecord;   // "\t{%f,%f,%f, %f,%f,%f, %f,%f, %f,%f,%f}\n"
extern const char* const MaterialRecord; // "\t{\"%s\"}\n"
extern const char* const NodeRecord;     // "\t{%i,%s,%s}\n", each %s a Vector3ToString
extern const char* const ChunkRecord;    // "\t{%i,%i,%i,%i}\n"
// The scans of the records' text after the CFO pass has removed the blanks.
extern const char* const VertexScan; // 11 x "%f"
extern const char* const NodeScan;   // "%i" and 6 x "%f"
extern const char* const ChunkScan;  // 4 x "%i"

// True when the name survives the CFO pass unchanged between double quotes:
// without "{", "}", "=", ";", a double quote, "//" or "/*". The empty name (a
// material without texture) is written as {""} and reads back empty.
bool IsWritableName(const std::string& name);

// Appends "%f" of the value (six decimals, never an exponent), as printf
// would in the "C" locale.
void AppendFixed(std::string& out, float value);
// Appends a signed decimal integer.
void AppendInt(std::string& out, long value);

// Reads the four sections of a parsed document into `data` (appending),
// each section in its own order whatever the file's, the first section of a
// name only. A record without content is skipped, except in "mat", where it
// keeps its slot as an empty name. Short records and records with a number
// that is not finite are counted, not kept.
void Read(const CfoNode& document, ABTFileData& data);
// One section's records (the section node itself), appended to `data`.
void ReadVerts(const CfoNode& section, ABTFileData& data);
void ReadMaterials(const CfoNode& section, ABTFileData& data);
void ReadNodes(const CfoNode& section, ABTFileData& data);
void ReadChunks(const CfoNode& section, ABTFileData& data);

// Reads the text of an ABT file laid out as the writer lays it out (comment
// lines, the four sections of braced records, blanks and line ends anywhere
// between) straight into `data` (appending), without a CFO document; it gets
// from such a file exactly what Read gets from its document. `onSection`
// (may be null) hears each section's name as its reading starts. False,
// leaving `data` as it was, for any other text (another top-level key, a
// section twice, "/*", backslashes, braces or "=" inside a record,
// unbalanced braces): the caller then parses the text as a CFO document.
bool ReadLaidOut(std::string_view file, ABTFileData& data, void (*onSection)(const char* name));

// Scans up to `count` numbers separated by "," from `text` ("C" locale).
// Returns how many were read; stops at the first that is not a number.
int ScanFloats(const std::string& text, float* values, int count);
int ScanInts(const std::string& text, int* values, int count);

} // namespace ABTFormat

// "%.6f,%.6f,%.6f" of the vector, in the "C" locale.
std::string Vector3ToString(const KVector3& v);

// Writes an ABT file section by section. Text collects in a buffer that goes
// to the file whenever it grows large, and at Finish; with no file the text
// stays in the buffer for the caller (GetText).
class ABTWriter
{
public:
    // `file` is not owned and may be null.
    explicit ABTWriter(std::FILE* file);

    void Header(const LocalTime& time);
    void OpenSection(const char* name);
    void CloseSection();
    void Vertex(const ABTVertex& v);
    // The caller checks IsWritableName first.
    void Material(const std::string& name);
    void Node(int parent, const KVector3& size, const KVector3& centre);
    void Chunk(int node, int material, int first, int count);

    // Writes what is left to the file; false when any write failed.
    bool Finish();

    const std::string& GetText() const { return mText; }

private:
    void FlushIfLarge();

    std::FILE* mFile;
    std::string mText;
    bool mFailed;
};

#endif
