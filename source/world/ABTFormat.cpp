#include "world/ABTFormat.h"

#include "core/CfoNode.h"
#include "core/HugePages.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string_view>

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
    if (name.find_first_of("{}=;\"") != std::string::npos)
        return false;
    return name.find("//") == std::string::npos && name.find("/*") == std::string::npos;
}

namespace {

// "00" to "99", for writing two digits at a time.
struct DigitPairs
{
    char text[200] = {};
    constexpr DigitPairs()
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kPairs;

char* WritePair(char* p, unsigned int twoDigits)
{
    std::memcpy(p, kPairs.text + 2 * twoDigits, 2);
    return p + 2;
}

// Writes "%f" of the value at p (at most 48 characters for magnitudes below
// 9e12) and returns the end; larger values and NaN go through printf.
char* WriteFixed(char* p, float value)
{
    const double v = value;
    const double magnitude = std::fabs(v);
    if (!(magnitude < 9.0e12)) {
        locale_t previous = uselocale(CLocale());
        const int n = std::snprintf(p, 64, "%f", v);
        uselocale(previous);
        return p + (n > 0 ? std::min(n, 63) : 0);
    }
    // A float times 10^6 needs at most 38 significant bits, so the product is
    // exact in a double, and so is its distance to the integer below: rounding
    // half to even on it rounds as printf does.
    const double scaled = magnitude * 1.0e6;
    std::uint64_t units = static_cast<std::uint64_t>(scaled);
    const double rest = scaled - static_cast<double>(units);
    if (rest > 0.5 || (rest == 0.5 && (units & 1) != 0))
        ++units;
    if (std::signbit(v))
        *p++ = '-';
    std::uint64_t whole = units / 1000000;
    const unsigned int fraction = static_cast<unsigned int>(units % 1000000);
    int length = 1;
    for (std::uint64_t limit = 10; length < 13 && whole >= limit; limit *= 10)
        ++length;
    p += length;
    char* digit = p;
    while (whole >= 100) {
        digit -= 2;
        WritePair(digit, static_cast<unsigned int>(whole % 100));
        whole /= 100;
    }
    if (whole >= 10)
        WritePair(digit - 2, static_cast<unsigned int>(whole));
    else
        digit[-1] = static_cast<char>('0' + whole);
    *p++ = '.';
    p = WritePair(p, fraction / 10000);
    p = WritePair(p, fraction / 100 % 100);
    return WritePair(p, fraction % 100);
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value of the six digits at p, or -1 when they are not six digits
// followed by something else. Reads 8 bytes: the caller has them. The
// writer's "%f" gives six decimals, so this is nearly every number's fraction.
std::int64_t SixDigits(const char* p)
{
    std::uint64_t chunk;
    std::memcpy(&chunk, p, sizeof chunk);
    if (IsDigit(p[6]))
        return -1;
    // Bytes in memory order from the lowest: each of the six in '0'..'9'
    // when its high half is 3 and adding 6 keeps it so.
    const std::uint64_t six = chunk & 0x0000FFFFFFFFFFFFull;
    const std::uint64_t high = 0x0000F0F0F0F0F0F0ull;
    const std::uint64_t threes = 0x0000303030303030ull;
    if ((six & high) != threes || ((six + 0x0000060606060606ull) & high) != threes)
        return -1;
    // Two leading zero digits make eight, the first digit in the lowest byte;
    // then pairs, fours and the whole, each step in every lane at once.
    std::uint64_t x = (six - threes) << 16;
    x = (x & 0x00FF00FF00FF00FFull) * 10 + ((x >> 8) & 0x00FF00FF00FF00FFull);
    x = (x & 0x0000FFFF0000FFFFull) * 100 + ((x >> 16) & 0x0000FFFF0000FFFFull);
    return static_cast<std::int64_t>((x & 0xFFFFFFFFull) * 10000 + (x >> 32));
}

// Reads a plain decimal as the writer makes them ("-12.500000") without
// strtof: at most 15 digits with or without a point among them. The digits
// and the power of ten are exact in a double, so their quotient is the exact value rounded once to double; that rounds on to the
// same float as the exact value would, unless it lands exactly halfway
// between two floats. False for that case and for any other text, which
// strtof then reads.
bool ReadPlainDecimal(const char*& p, const char* end, float& value)
{
    const char* q = p;
    const bool negative = q != end && *q == '-';
    if (negative)
        ++q;
    std::uint64_t digits = 0;
    int count = 0;
    for (; q != end && IsDigit(*q); ++q, ++count)
        digits = digits * 10 + static_cast<unsigned int>(*q - '0');
    if (count == 0)
        return false;
    int decimals = 0;
    if (end - q >= 9 && *q == '.') {
        const std::int64_t fraction = SixDigits(q + 1);
        if (fraction >= 0) {
            digits = digits * 1000000 + static_cast<std::uint64_t>(fraction);
            decimals = 6;
            q += 7;
        }
    }
    if (decimals == 0 && q != end && *q == '.')
        for (++q; q != end && IsDigit(*q); ++q, ++decimals)
            digits = digits * 10 + static_cast<unsigned int>(*q - '0');
    if (count + decimals > 15)
        return false;
    const double exact = static_cast<double>(digits) / kPowersOfTen[decimals];
    // A double's 29 bits below a float's precision reading 1000...0 mark a
    // value halfway between two floats.
    std::uint64_t bits;
    std::memcpy(&bits, &exact, sizeof bits);
    const std::uint64_t below = (std::uint64_t(1) << 29) - 1;
    if ((bits & below) == std::uint64_t(1) << 28)
        return false;
    const float magnitude = static_cast<float>(exact);
    value = negative ? -magnitude : magnitude;
    p = q;
    return true;
}

// A plain decimal followed by "," or the end of the text.
bool ScanPlainFloat(const char*& p, const char* end, float& value)
{
    const char* q = p;
    if (!ReadPlainDecimal(q, end, value) || (q != end && *q != ','))
        return false;
    p = q;
    return true;
}

// The C library's readers need terminated text: they get a copy of the rest
// of the record. They stop at a NUL byte as they would in the record. Kept out
// of line, so that the plain path stays small enough to inline.
__attribute__((noinline)) bool ScanFloatWithLibrary(const char*& p, const char* end, float& value)
{
    const std::string rest(p, end);
    char* stop = nullptr;
    const float v = strtof_l(rest.c_str(), &stop, CLocale());
    if (stop == rest.c_str())
        return false;
    value = v;
    p += stop - rest.c_str();
    return true;
}

inline bool ScanFloat(const char*& p, const char* end, float& value)
{
    return ScanPlainFloat(p, end, value) || ScanFloatWithLibrary(p, end, value);
}

bool ScanInt(const char*& p, const char* end, int& value)
{
    const std::string rest(p, end);
    char* stop = nullptr;
    errno = 0;
    // Base 0, as "%i" reads: 0x for hexadecimal, a leading 0 for octal.
    const long v = std::strtol(rest.c_str(), &stop, 0);
    if (stop == rest.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    p += stop - rest.c_str();
    return true;
}

// The "," between two numbers.
bool ScanComma(const char*& p, const char* end)
{
    if (p == end || *p != ',')
        return false;
    ++p;
    return true;
}

int ScanFloats(std::string_view text, float* values, int count)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int i = 0; i < count; ++i)
        if ((i > 0 && !ScanComma(p, end)) || !ScanFloat(p, end, values[i]))
            return i;
    return count;
}

int ScanInts(std::string_view text, int* values, int count)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int i = 0; i < count; ++i)
        if ((i > 0 && !ScanComma(p, end)) || !ScanInt(p, end, values[i]))
            return i;
    return count;
}

} // namespace

int ScanFloats(const std::string& text, float* values, int count)
{
    return ScanFloats(std::string_view(text), values, count);
}

int ScanInts(const std::string& text, int* values, int count)
{
    return ScanInts(std::string_view(text), values, count);
}

namespace {

// A vertex record's eleven numbers in file order.
void AddVertex(const float (&f)[11], ABTFileData& data)
{
    ABTVertex v;
    v.position = KVector3(f[0], f[1], f[2]);
    v.normal = KVector3(f[3], f[4], f[5]);
    v.texCoord = KVector2(f[6], f[7]);
    v.colour = KVector3(f[8], f[9], f[10]);
    data.vertices.push_back(v);
}

bool AllFinite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// One record's text (after the CFO pass) into the data; short records and
// those with a number that is not finite are counted, not kept. Only this
// path can meet one: the plain decimals of ReadPlainVertex are all below 1e15.
void AddVertex(std::string_view text, ABTFileData& data)
{
    float f[11] = {};
    if (ScanFloats(text, f, 11) < 11) {
        ++data.shortRecords;
        return;
    }
    if (!AllFinite(f, 11)) {
        ++data.invalidRecords;
        return;
    }
    AddVertex(f, data);
}

void AddNode(std::string_view text, ABTFileData& data)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    int parent = 0;
    float f[6] = {};
    bool complete = ScanInt(p, end, parent);
    for (int i = 0; complete && i < 6; ++i)
        complete = ScanComma(p, end) && ScanFloat(p, end, f[i]);
    if (!complete) {
        ++data.shortRecords;
        return;
    }
    ABTNodeRecord node;
    node.parent = parent;
    node.size = KVector3(f[0], f[1], f[2]);
    node.centre = KVector3(f[3], f[4], f[5]);
    // The box's corners too: finite halves can still add up past a float.
    const KVector3 low = node.centre - node.size * 0.5f;
    const KVector3 high = node.centre + node.size * 0.5f;
    const float corners[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
    if (!AllFinite(f, 6) || !AllFinite(corners, 6)) {
        ++data.invalidRecords;
        return;
    }
    data.nodes.push_back(node);
}

void AddChunk(std::string_view text, ABTFileData& data)
{
    int v[4] = {};
    if (ScanInts(text, v, 4) < 4) {
        ++data.shortRecords;
        return;
    }
    ABTChunkRecord chunk;
    chunk.node = v[0];
    chunk.material = v[1];
    chunk.first = v[2];
    chunk.count = v[3];
    data.chunks.push_back(chunk);
}

} // namespace

void ReadVerts(const CfoNode& section, ABTFileData& data)
{
    data.vertices.reserve(data.vertices.size() + section.GetChildCount());
    for (const CfoNode* record = section.FirstChild(); record; record = record->NextSibling())
        if (const CfoNode* item = record->FirstChild())
            AddVertex(item->NameView(), data);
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
    data.nodes.reserve(data.nodes.size() + section.GetChildCount());
    for (const CfoNode* record = section.FirstChild(); record; record = record->NextSibling())
        if (const CfoNode* item = record->FirstChild())
            AddNode(item->NameView(), data);
}

void ReadChunks(const CfoNode& section, ABTFileData& data)
{
    data.chunks.reserve(data.chunks.size() + section.GetChildCount());
    for (const CfoNode* record = section.FirstChild(); record; record = record->NextSibling())
        if (const CfoNode* item = record->FirstChild())
            AddChunk(item->NameView(), data);
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Past blanks and "//" comments. False at anything the CFO pass would treat
// otherwise: "/*" (also inside a line comment), or a slash that starts no
// comment where a record or a section must start.
bool SkipSpace(const char*& p, const char* end)
{
    for (;;) {
        while (p != end && IsBlank(*p))
            ++p;
        if (p == end || *p != '/')
            return true;
        if (end - p < 2 || p[1] != '/')
            return false;
        const void* line = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* lineEnd = line ? static_cast<const char*>(line) : end;
        // The CFO pass opens a block comment even inside a line comment.
        if (std::string_view(p, static_cast<std::size_t>(lineEnd - p)).find("/*") !=
            std::string_view::npos)
            return false;
        p = lineEnd;
    }
}

// The text of one record from just past its "{" to its "}", as the CFO pass
// leaves it: blanks outside quotes dropped, quotes dropped, what they enclose
// kept. False, for the CFO parser to handle, at anything that would make the
// record more than one item (braces, "=", ";"), at comments, backslashes
// outside quotes, control characters, carriage returns inside quotes, or at
// the end.
bool RecordText(const char*& p, const char* end, std::string& text)
{
    text.clear();
    bool quoted = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (c == '}' && !quoted) {
            ++p;
            return true;
        }
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // A backslash outside quotes is dropped, and before a quote it makes
        // the quote a character: both are the CFO pass's to handle.
        if (c == '{' || c == '}' || c == '=' || c == ';' ||
            (c == '\\' && (!quoted || (end - p >= 2 && p[1] == '"'))))
            return false;
        if (c == '/' && end - p >= 2 && (p[1] == '/' || p[1] == '*'))
            return false;
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!IsBlank(c) || (quoted && c == '\r'))
                return false;
            if (!quoted)
                continue;
        }
        text.push_back(c);
    }
    return false;
}

// After this many vertices the list is given room for the rest of the file
// at their average length, sparing the copies of a growing list.
const std::size_t kSample = 4096;

void ReserveForRest(std::vector<ABTVertex>& vertices, std::size_t bytesRead, std::size_t bytesLeft)
{
    const std::size_t perRecord = std::max<std::size_t>(1, bytesRead / vertices.size());
    const std::size_t rest = bytesLeft / perRecord;
    vertices.reserve(vertices.size() + rest + rest / 16 + 16);
    AdviseHugePages(vertices.data() + vertices.size(),
                    (vertices.capacity() - vertices.size()) * sizeof(ABTVertex));
}

// A vertex record as the writer lays it out, read in place from just past
// its "{" to past its "}": eleven plain decimals, blanks around the commas.
// False at anything else, before touching `data`; the caller then takes the
// general path from the same place, which gives the same vertex for any
// record this accepts.
bool ReadPlainVertex(const char*& p, const char* end, ABTFileData& data)
{
    const char* q = p;
    float f[11];
    for (int i = 0; i < 11; ++i) {
        while (q != end && IsBlank(*q))
            ++q;
        if (!ReadPlainDecimal(q, end, f[i]))
            return false;
        while (q != end && IsBlank(*q))
            ++q;
        if (q == end || *q++ != (i < 10 ? ',' : '}'))
            return false;
    }
    AddVertex(f, data);
    p = q;
    return true;
}

} // namespace

bool ReadLaidOut(std::string_view file, ABTFileData& out, void (*onSection)(const char* name))
{
    const char* p = file.data();
    const char* const end = p + file.size();
    ABTFileData data;
    const char* vertsStart = p;
    const char* const names[] = {VertsSection, MatSection, NodesSection, ChunksSection};
    bool seen[4] = {false, false, false, false};
    std::string text;
    for (;;) {
        if (!SkipSpace(p, end))
            return false;
        if (p == end)
            break;
        const char* name = p;
        while (p != end && *p >= 'a' && *p <= 'z')
            ++p;
        const std::string_view section(name, static_cast<std::size_t>(p - name));
        int kind = 0;
        while (kind < 4 && section != names[kind])
            ++kind;
        if (kind == 4 || seen[kind])
            return false;
        seen[kind] = true;
        if (onSection != nullptr)
            onSection(names[kind]);
        while (p != end && IsBlank(*p))
            ++p;
        if (p == end || *p++ != '=')
            return false;
        while (p != end && IsBlank(*p))
            ++p;
        if (p == end || *p++ != '{')
            return false;
        if (kind == 0)
            vertsStart = p;
        for (;;) {
            if (!SkipSpace(p, end) || p == end)
                return false;
            if (*p == '}') {
                ++p;
                break;
            }
            if (*p++ != '{')
                return false;
            if (kind == 0 && ReadPlainVertex(p, end, data)) {
                if (data.vertices.size() == kSample)
                    ReserveForRest(data.vertices, static_cast<std::size_t>(p - vertsStart),
                                   static_cast<std::size_t>(end - p));
                continue;
            }
            if (!RecordText(p, end, text))
                return false;
            if (kind == 1)
                data.materials.push_back(text);
            else if (text.empty())
                continue; // a record without content, as the document reader skips it
            else if (kind == 0)
                AddVertex(text, data);
            else if (kind == 2)
                AddNode(text, data);
            else
                AddChunk(text, data);
        }
    }
    if (out.vertices.empty())
        out.vertices.swap(data.vertices);
    else
        out.vertices.insert(out.vertices.end(), data.vertices.begin(), data.vertices.end());
    out.materials.insert(out.materials.end(), data.materials.begin(), data.materials.end());
    out.nodes.insert(out.nodes.end(), data.nodes.begin(), data.nodes.end());
    out.chunks.insert(out.chunks.end(), data.chunks.begin(), data.chunks.end());
    out.shortRecords += data.shortRecords;
    out.invalidRecords += data.invalidRecords;
    return true;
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
