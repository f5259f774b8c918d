#include "world/ABTFormat.h"

#include "core/CfoNode.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace ABTFormat {

const char* const TitleLine = "// Velmiran Adaptive Binary Tree\n";
const char* const DateLine = "// %i-%i-%i %i:%i:%i\n\n";
const char* const VertsSection = "verts";
const char* const MatSection = "mat";
const char* const NodesSection = "nodes";
const char* const ChunksSection = "chunks";
const char* const VertexRecord = "\t{%f,%f,%f, %f,%f,%f, %f,%f, %f,%f,%f}\n";
const char* const MaterialRecord = "\t{\"%s\"}\n";
const char* const NodeRecord = "\t{%i,%s,%s}\n";
const char* const ChunkRecord = "\t{%i,%i,%i,%i}\n";
const char* const VertexScan = "%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f";
const char* const NodeScan = "%i,%f,%f,%f,%f,%f,%f";
const char* const ChunkScan = "%i,%i,%i,%i";

namespace {

// The "C" locale, made once; numbers never follow the process's locale.
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

void AppendDigits(std::string& out, std::uint64_t value)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out += digits[--n];
}

} // namespace

bool IsWritableName(const std::string& name)
{
    if (name.empty())
        return false;
    if (name.find_first_of("{}=;\"") != std::string::npos)
        return false;
    return name.find("//") == std::string::npos && name.find("/*") == std::string::npos;
}

namespace {

// Writes "%f" of the value at p (at most 48 characters for magnitudes below
// 9e12) and returns the end; larger values and NaN go through printf.
char* WriteFixed(char* p, float value)
{
    const double v = value;
    // A float times 10^6 needs at most 38 significant bits, so the product is
    // exact in a double and rounding it to an integer rounds as printf does.
    if (!(std::fabs(v) < 9.0e12)) {
        locale_t previous = uselocale(CLocale());
        const int n = std::snprintf(p, 64, "%f", v);
        uselocale(previous);
        return p + (n > 0 ? std::min(n, 63) : 0);
    }
    std::uint64_t scaled = static_cast<std::uint64_t>(std::fabs(std::nearbyint(v * 1.0e6)));
    if (std::signbit(v))
        *p++ = '-';
    char digits[24];
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        digits[n++] = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    }
    digits[n++] = '.';
    do {
        digits[n++] = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled != 0);
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

} // namespace

void AppendFixed(std::string& out, float value)
{
    char text[72];
    out.append(text, WriteFixed(text, value));
}

void AppendInt(std::string& out, long value)
{
    if (value < 0) {
        out += '-';
        AppendDigits(out, static_cast<std::uint64_t>(-(value + 1)) + 1);
    } else {
        AppendDigits(out, static_cast<std::uint64_t>(value));
    }
}

namespace {

bool ScanFloat(const char*& p, float& value)
{
    char* end = nullptr;
    const float v = strtof_l(p, &end, CLocale());
    if (end == p)
        return false;
    value = v;
    p = end;
    return true;
}

bool ScanInt(const char*& p, int& value)
{
    char* end = nullptr;
    errno = 0;
    // Base 0, as "%i" reads: 0x for hexadecimal, a leading 0 for octal.
    const long v = std::strtol(p, &end, 0);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    p = end;
    return true;
}

// The "," between two numbers.
bool ScanComma(const char*& p)
{
    if (*p != ',')
        return false;
    ++p;
    return true;
}

} // namespace

int ScanFloats(const std::string& text, float* values, int count)
{
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i)
        if ((i > 0 && !ScanComma(p)) || !ScanFloat(p, values[i]))
            return i;
    return count;
}

int ScanInts(const std::string& text, int* values, int count)
{
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i)
        if ((i > 0 && !ScanComma(p)) || !ScanInt(p, values[i]))
            return i;
    return count;
}

void ReadVerts(const CfoNode& section, ABTFileData& data)
{
    data.vertices.reserve(data.vertices.size() + section.GetChildCount());
    for (const CfoNode* record = section.FirstChild(); record; record = record->NextSibling()) {
        const CfoNode* item = record->FirstChild();
        if (item == nullptr)
            continue;
        float f[11] = {};
        if (ScanFloats(item->GetName(), f, 11) < 11) {
            ++data.shortRecords;
            continue;
        }
        ABTVertex v;
        v.position = KVector3(f[0], f[1], f[2]);
        v.normal = KVector3(f[3], f[4], f[5]);
        v.texCoord = KVector2(f[6], f[7]);
        v.colour = KVector3(f[8], f[9], f[10]);
        data.vertices.push_back(v);
    }
}

void ReadMaterials(const CfoNode& section, ABTFileData& data)
{
    for (const CfoNode* record = section.FirstChild(); record; record = record->NextSibling()) {
        const CfoNode* item = record->FirstChild();
        // An empty record keeps its slot, so later material indices stay.
        data.materials.push_back(item ? item->GetName() : std::string());
    }
}

void ReadNodes(const CfoNode& section, ABTFileData& data)
{
    for (const CfoNode* record = section.FirstChild(); record; record = record->NextSibling()) {
        const CfoNode* item = record->FirstChild();
        if (item == nullptr)
            continue;
        const std::string text = item->GetName();
        const char* p = text.c_str();
        int parent = 0;
        float f[6] = {};
        bool complete = ScanInt(p, parent);
        for (int i = 0; complete && i < 6; ++i)
            complete = ScanComma(p) && ScanFloat(p, f[i]);
        if (!complete) {
            ++data.shortRecords;
            continue;
        }
        ABTNodeRecord node;
        node.parent = parent;
        node.size = KVector3(f[0], f[1], f[2]);
        node.centre = KVector3(f[3], f[4], f[5]);
        data.nodes.push_back(node);
    }
}

void ReadChunks(const CfoNode& section, ABTFileData& data)
{
    for (const CfoNode* record = section.FirstChild(); record; record = record->NextSibling()) {
        const CfoNode* item = record->FirstChild();
        if (item == nullptr)
            continue;
        int v[4] = {};
        if (ScanInts(item->GetName(), v, 4) < 4) {
            ++data.shortRecords;
            continue;
        }
        ABTChunkRecord chunk;
        chunk.node = v[0];
        chunk.material = v[1];
        chunk.first = v[2];
        chunk.count = v[3];
        data.chunks.push_back(chunk);
    }
}

void Read(const CfoNode& document, ABTFileData& data)
{
    if (const CfoNode* section = document.FindChild(VertsSection))
        ReadVerts(*section, data);
    if (const CfoNode* section = document.FindChild(MatSection))
        ReadMaterials(*section, data);
    if (const CfoNode* section = document.FindChild(NodesSection))
        ReadNodes(*section, data);
    if (const CfoNode* section = document.FindChild(ChunksSection))
        ReadChunks(*section, data);
}

} // namespace ABTFormat

std::string Vector3ToString(const KVector3& v)
{
    std::string text;
    ABTFormat::AppendFixed(text, v.x);
    text += ',';
    ABTFormat::AppendFixed(text, v.y);
    text += ',';
    ABTFormat::AppendFixed(text, v.z);
    return text;
}

ABTWriter::ABTWriter(std::FILE* file) : mFile(file), mFailed(false) {}

void ABTWriter::Header(const LocalTime& time)
{
    mText += ABTFormat::TitleLine;
    char line[128];
    std::snprintf(line, sizeof line, ABTFormat::DateLine, time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    mText += line;
}

void ABTWriter::OpenSection(const char* name)
{
    mText += name;
    mText += "={\n";
}

void ABTWriter::CloseSection()
{
    mText += "}\n";
    FlushIfLarge();
}

void ABTWriter::Vertex(const ABTVertex& v)
{
    const float f[11] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                         v.normal.y,   v.normal.z,   v.texCoord.x, v.texCoord.y,
                         v.colour.x,   v.colour.y,   v.colour.z};
    char line[11 * 72 + 16];
    char* p = line;
    *p++ = '\t';
    *p++ = '{';
    for (int i = 0; i < 11; ++i) {
        p = ABTFormat::WriteFixed(p, f[i]);
        if (i < 10)
            *p++ = ',';
        if (i == 2 || i == 5 || i == 7)
            *p++ = ' ';
    }
    *p++ = '}';
    *p++ = '\n';
    mText.append(line, p);
    FlushIfLarge();
}

void ABTWriter::Material(const std::string& name)
{
    mText += "\t{\"";
    mText += name;
    mText += "\"}\n";
}

void ABTWriter::Node(int parent, const KVector3& size, const KVector3& centre)
{
    mText += "\t{";
    ABTFormat::AppendInt(mText, parent);
    mText += ',';
    mText += Vector3ToString(size);
    mText += ',';
    mText += Vector3ToString(centre);
    mText += "}\n";
    FlushIfLarge();
}

void ABTWriter::Chunk(int node, int material, int first, int count)
{
    mText += "\t{";
    ABTFormat::AppendInt(mText, node);
    mText += ',';
    ABTFormat::AppendInt(mText, material);
    mText += ',';
    ABTFormat::AppendInt(mText, first);
    mText += ',';
    ABTFormat::AppendInt(mText, count);
    mText += "}\n";
    FlushIfLarge();
}

void ABTWriter::FlushIfLarge()
{
    if (mFile == nullptr || mText.size() < (1u << 20))
        return;
    if (std::fwrite(mText.data(), 1, mText.size(), mFile) != mText.size())
        mFailed = true;
    mText.clear();
}

bool ABTWriter::Finish()
{
    if (mFile != nullptr && !mText.empty()) {
        if (std::fwrite(mText.data(), 1, mText.size(), mFile) != mText.size())
            mFailed = true;
        mText.clear();
    }
    return !mFailed;
}
