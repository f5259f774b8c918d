#ifndef TARNHAL_RENDER_MESHDATA_H
#define TARNHAL_RENDER_MESHDATA_H

#include "math/kvector3.h"

#include <cstddef>
#include <string>
#include <vector>

class CfoNode;

// One triangle of a mesh file: for each of its three corners an index into
// the position, texture-coordinate and normal lists and, for files with
// colours, the colour list. Indices come from the file unchecked; MeshData's
// lookups bound them.
struct MeshFace
{
    int positions[3] = {0, 0, 0};
    int texCoords[3] = {0, 0, 0};
    int normals[3] = {0, 0, 0};
    int colours[3] = {0, 0, 0};
    int corners = 0;

    // Appends one corner; a fourth and later corner is dropped.
    void AddCorner(int position, int texCoord, int normal);
    void AddCorner(int position, int texCoord, int normal, int colour);
};

// What a mesh reader got from a file, before the mesh is flattened for
// drawing: the file's lists in file order and its triangles. The ABT builder
// reads the triangles of VXS files from here.
class MeshData
{
public:
    std::vector<KVector3> positions;
    std::vector<KVector3> normals;
    std::vector<KVector3> texCoords; // u, v and an unused third number
    std::vector<KVector3> colours;   // red, green, blue from 0 to 1
    std::vector<MeshFace> faces;
    // Set when the faces were read with colour indices.
    bool facesHaveColours = false;

    // Reads a parsed VXS document. False, printing "VXS loader: texcoords and
    // normals required", when either block is missing. Out-of-range indices
    // print one line naming the file.
    bool ReadVXS(const CfoNode& document, const std::string& fileName);
    // Reads the text of an OBJ file (`length` bytes, no terminator needed).
    // False for an empty text, and, printing "OBJ loader: texcoords and normals
    // required", when it has no "vt" or no "vn" record. A face line without
    // nine indices is skipped; skipped faces and out-of-range indices print
    // one line each naming the file.
    bool ReadOBJ(const char* text, std::size_t length, const std::string& fileName);

    // The list entries a face names; an index outside its list gives the zero
    // vector.
    KVector3 Position(int index) const { return At(positions, index); }
    KVector3 Normal(int index) const { return At(normals, index); }
    KVector3 TexCoord(int index) const { return At(texCoords, index); }
    KVector3 Colour(int index) const { return At(colours, index); }

    // Face indices that name no entry of their list.
    int CountBadIndices() const;

private:
    static KVector3 At(const std::vector<KVector3>& list, int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index]
                                                                           : KVector3(0, 0, 0);
    }
    void ReportBadIndices(const char* loader, const std::string& fileName) const;
};

// The text from `start` up to (not including) the next line feed or the end;
// empty when the text is empty or start lies beyond it.
std::string GetLine(const std::string& text, std::size_t start);

#endif
