/*
 * Reads a parsed VXS document into MeshData: the verts, texcoords, normals and color blocks become
 * lists, and each entry of the faces block becomes one triangle whose rows give the indices of its
 * three corners. The texcoords and normals check runs after everything is read, so on failure the
 * record is already filled and the caller discards it.
 */
#include "render/MeshData.h"

#include "core/CfoNode.h"

#include <cstdio>
#include <iostream>

namespace {

// Appends the numbers of every entry of a list block; an entry without a
// child adds nothing.
void ReadList(const CfoNode* block, std::vector<KVector3>& out)
{
    if (block == nullptr)
        return;
    // Reserves by child count; entries without a child only leave that room unused.
    out.reserve(block->GetChildCount());
    for (CfoNode* entry = block->FirstChild(); entry; entry = entry->NextSibling())
        if (CfoNode* item = entry->FirstChild())
            out.push_back(ParseVector3(item->GetName()));
}

// Up to `wanted` rows of three integers; a missing row or number stays 0.
void ReadRows(const CfoNode* face, int rows[4][3], int wanted)
{
    int row = 0;
    // Stops after `wanted` rows, so extra rows of a face entry are ignored.
    for (CfoNode* entry = face->FirstChild(); entry && row < wanted;
         entry = entry->NextSibling(), ++row) {
        // Each row holds one attribute for all three corners: position, texture, normal, then
        // colour; %i also accepts hex and octal forms.
        if (CfoNode* item = entry->FirstChild())
            std::sscanf(item->GetName().c_str(), "%i,%i,%i", &rows[row][0], &rows[row][1],
                        &rows[row][2]);
    }
}

}

bool MeshData::ReadVXS(const CfoNode& document, const std::string& fileName)
{
    ReadList(document.FindChild("verts"), positions);
    const CfoNode* texBlock = document.FindChild("texcoords");
    const CfoNode* normalBlock = document.FindChild("normals");
    ReadList(texBlock, texCoords);
    ReadList(normalBlock, normals);
    ReadList(document.FindChild("color"), colours);
    const bool withColours = !colours.empty();

    if (const CfoNode* block = document.FindChild("faces")) {
        faces.reserve(block->GetChildCount());
        for (CfoNode* entry = block->FirstChild(); entry; entry = entry->NextSibling()) {
            int rows[4][3] = {};
            // Without colours only three rows are read, leaving row 3 at zero.
            ReadRows(entry, rows, withColours ? 4 : 3);
            MeshFace face;
            for (int k = 0; k < 3; ++k)
                face.AddCorner(rows[0][k], rows[1][k], rows[2][k], rows[3][k]);
            faces.push_back(face);
            // Set per face, so a file without faces keeps the flag false even when it has colours.
            facesHaveColours = withColours;
        }
    }
    if (texBlock == nullptr || normalBlock == nullptr) {
        std::cout << "VXS loader: texcoords and normals required" << std::endl;
        return false;
    }
    ReportBadIndices("VXS loader", fileName);
    return true;
}
