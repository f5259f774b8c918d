#include "render/MeshData.h"

#include <cstdio>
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

    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char next = text[i + 1];
        if (text[i] == 'v') {
            float a = 0.0f, b = 0.0f, c = 0.0f;
            if (IsBlank(next)) {
                std::sscanf(GetLine(text, SkipBlanks(text, i + 1)).c_str(), "%f %f %f", &a, &b, &c);
                positions.push_back(KVector3(a, b, c));
            } else if (next == 'n') {
                normalsSeen = true;
                std::sscanf(GetLine(text, SkipBlanks(text, i + 2)).c_str(), "%f %f %f", &a, &b, &c);
                KVector3 normal(a, b, c);
                normal.Normalize();
                normals.push_back(normal);
            } else if (next == 't') {
                texCoordsSeen = true;
                std::sscanf(GetLine(text, SkipBlanks(text, i + 2)).c_str(), "%f %f", &a, &b);
                texCoords.push_back(KVector3(a, b, 0.0f));
            }
        } else if (text[i] == 'f' && IsBlank(next)) {
            if (!texCoordsSeen || !normalsSeen)
                continue;
            int v[9];
            const std::string line = GetLine(text, SkipBlanks(text, i + 1));
            if (std::sscanf(line.c_str(), "%d/%d/%d %d/%d/%d %d/%d/%d", &v[0], &v[1], &v[2], &v[3],
                            &v[4], &v[5], &v[6], &v[7], &v[8]) != 9) {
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
