#include "render/MeshData.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <iostream>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A relative index made absolute; -1 (out of range) when the sum leaves int.
int Offset(int index, std::size_t size)
{
    const long long sum = static_cast<long long>(index) + static_cast<long long>(size);
    return sum < 0 || sum > 0x7fffffffLL ? -1 : static_cast<int>(sum);
}

std::size_t SkipBlanks(const std::string& text, std::size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

const char* SkipSpace(const char* p, const char* stop)
{
    while (p < stop && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// Up to `count` numbers read as "%f %f %f" would read them from the line
// that starts at p and ends at stop, in place: records of a long line must not
// each copy the rest of it. No number runs over a line end, so strtof never
// reads past stop. Returns how many were read.
int ReadFloats(const char* p, const char* stop, float* out, int count)
{
    for (int k = 0; k < count; ++k) {
        p = SkipSpace(p, stop);
        if (p >= stop)
            return k;
        char* after = nullptr;
        const float value = std::strtof(p, &after);
        if (after == p)
            return k;
        out[k] = value;
        p = after;
    }
    return count;
}

// Nine indices read as "%d/%d/%d %d/%d/%d %d/%d/%d" would read them.
bool ReadFaceIndices(const char* p, const char* stop, int* out)
{
    for (int k = 0; k < 9; ++k) {
        p = SkipSpace(p, stop);
        if (p >= stop)
            return false;
        char* after = nullptr;
        const long value = std::strtol(p, &after, 10);
        if (after == p)
            return false;
        out[k] = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
        p = after;
        if (k % 3 != 2) {
            if (p >= stop || *p != '/')
                return false;
            ++p;
        }
    }
    return true;
}

}

// A character scan: every "v " / "vn" / "vt" / "f " anywhere in the text is
// read as a record, comments included. Indices are relative: the current
// length of each list is added, so -1 names the last entry read so far.
bool MeshData::ReadOBJ(const char* data, std::size_t length, const std::string& fileName)
{
    if (data == nullptr || length == 0)
        return false;
    const std::string text(data, length);
    bool texCoordsSeen = false;
    bool normalsSeen = false;
    int skippedFaces = 0;

    const char* const base = text.c_str();
    // The end of the line that holds i, found once per line.
    std::size_t lineEnd = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (i >= lineEnd || i == 0) {
            lineEnd = text.find('\n', i);
            if (lineEnd == std::string::npos)
                lineEnd = text.size();
        }
        const char* const stop = base + lineEnd;
        const char next = text[i + 1];
        if (text[i] == 'v') {
            float n[3] = {0.0f, 0.0f, 0.0f};
            if (IsBlank(next)) {
                ReadFloats(base + SkipBlanks(text, i + 1), stop, n, 3);
                positions.push_back(KVector3(n[0], n[1], n[2]));
            } else if (next == 'n') {
                normalsSeen = true;
                ReadFloats(base + SkipBlanks(text, i + 2), stop, n, 3);
                KVector3 normal(n[0], n[1], n[2]);
                normal.Normalize();
                normals.push_back(normal);
            } else if (next == 't') {
                texCoordsSeen = true;
                ReadFloats(base + SkipBlanks(text, i + 2), stop, n, 2);
                texCoords.push_back(KVector3(n[0], n[1], 0.0f));
            }
        } else if (text[i] == 'f' && IsBlank(next)) {
            if (!texCoordsSeen || !normalsSeen)
                continue;
            int v[9];
            if (!ReadFaceIndices(base + SkipBlanks(text, i + 1), stop, v)) {
                ++skippedFaces;
                continue;
            }
            MeshFace face;
            for (int k = 0; k < 3; ++k)
                face.AddCorner(Offset(v[k * 3], positions.size()),
                               Offset(v[k * 3 + 1], texCoords.size()),
                               Offset(v[k * 3 + 2], normals.size()));
            faces.push_back(face);
        }
    }
    if (!texCoordsSeen || !normalsSeen) {
        std::cout << "OBJ loader: texcoords and normals required" << std::endl;
        return false;
    }
    if (skippedFaces > 0)
        std::cout << "OBJ loader: " << skippedFaces << " faces without nine indices skipped in '"
                  << fileName << "'" << std::endl;
    ReportBadIndices("OBJ loader", fileName);
    return true;
}
