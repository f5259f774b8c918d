/*
 * Helpers shared by the mesh readers: building faces corner by corner, counting and reporting face
 * indices that fall outside their lists, and cutting one line out of a text.
 */
#include "render/MeshData.h"

#include <iostream>

void MeshFace::AddCorner(int position, int texCoord, int normal)
{
    // Corners added without a colour get colour index 0.
    AddCorner(position, texCoord, normal, 0);
}

void MeshFace::AddCorner(int position, int texCoord, int normal, int colour)
{
    // A face that already has three corners ignores further ones.
    if (corners >= 3)
        return;
    positions[corners] = position;
    texCoords[corners] = texCoord;
    normals[corners] = normal;
    colours[corners] = colour;
    ++corners;
}

int MeshData::CountBadIndices() const
{
    auto bad = [](const std::vector<KVector3>& list, int index) {
        return index < 0 || static_cast<std::size_t>(index) >= list.size() ? 1 : 0;
    };
    int count = 0;
    for (const MeshFace& face : faces)
        for (int k = 0; k < face.corners; ++k) {
            // Each bad index counts on its own, so a corner with a bad position and a bad normal
            // adds 2.
            count += bad(positions, face.positions[k]) + bad(texCoords, face.texCoords[k]) +
                     bad(normals, face.normals[k]);
            // Colour indices are checked only when the faces were read with them.
            if (facesHaveColours)
                count += bad(colours, face.colours[k]);
        }
    return count;
}

void MeshData::ReportBadIndices(const char* loader, const std::string& fileName) const
{
    const int bad = CountBadIndices();
    if (bad > 0)
        std::cout << loader << ": " << bad << " face indices out of range in '" << fileName
                  << "', drawn as zero" << std::endl;
}

std::string GetLine(const std::string& text, std::size_t start)
{
    if (start >= text.size())
        return std::string();
    const std::size_t end = text.find('\n', start);
    // For "ab\ncd", start 0 gives "ab" and start 3 gives "cd"; a start on the line feed itself
    // gives an empty string.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
