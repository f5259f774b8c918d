/*
 * Loads a mesh file into a MeshData record, flattens that record into per-corner drawing arrays,
 * and draws them with client-side vertex arrays. Load picks the reader by the lowercased
 * extension, the reader fills mData, and BuildArrays copies each face corner into the position,
 * normal, texture and colour arrays before deleting mData. The debug draws read mData, so they
 * only work between reading and building. Clear resets both the record and the arrays, so each
 * reader starts from an empty mesh.
 */
#include "render/Mesh.h"

#include "core/CfoDocument.h"
#include "core/VirtualFile.h"
#include "gl/GLEntryPoints.h"
#include "render/MeshData.h"
#include "resources/ResourceManager.h"

#include <cctype>

Mesh::Mesh() : mIndexCount(0), mHasColours(false) {}

Mesh::~Mesh() = default;

bool Mesh::Load(std::string fileName)
{
    std::string extension = GetExtension(fileName);
    // Lowercases through unsigned char, as std::tolower requires for bytes above 127; "Mesh.VXS"
    // gives "vxs".
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "obj" && !LoadOBJ(fileName))
        return false;
    if (extension == "vxs" && !LoadVXS(fileName))
        return false;
    // Also reached for every other extension; BuildArrays returns at once without a record, so the
    // mesh stays empty.
    BuildArrays();
    return true;
}

void Mesh::Clear()
{
    mData.reset();
    mIndexCount = 0;
    mIndices.clear();
    mWideIndices.clear();
    mPositions.clear();
    mTexCoords.clear();
    mNormals.clear();
    mColours.clear();
    mHasColours = false;
}

bool Mesh::LoadVXS(std::string fileName)
{
    // Clearing before parsing means a failed document load leaves an empty mesh rather than the
    // previous one.
    Clear();
    CfoDocument document;
    if (!document.Load(fileName))
        return false;
    return ReadVXS(document, fileName);
}

bool Mesh::ReadVXS(const CfoNode& document, const std::string& fileName)
{
    Clear();
    // A fresh record each time; on failure it is deleted, so GetData reports null and BuildArrays
    // does nothing.
    mData.reset(new MeshData());
    if (!mData->ReadVXS(document, fileName)) {
        mData.reset();
        return false;
    }
    // Only VXS faces carry colours; LoadOBJ leaves the flag false from Clear.
    mHasColours = mData->facesHaveColours;
    return true;
}

bool Mesh::LoadOBJ(std::string fileName)
{
    Clear();
    std::string text;
    if (!VirtualFile::ReadWhole(fileName, text))
        return false;
    mData.reset(new MeshData());
    if (!mData->ReadOBJ(text.data(), text.size(), fileName)) {
        mData.reset();
        return false;
    }
    return true;
}

void Mesh::BuildArrays()
{
    if (!mData || mData->faces.empty())
        return;
    const MeshData& data = *mData;
    // Every face is a triangle whose corners each become a vertex of their own: 1,000 faces give
    // 3,000 vertices and 3,000 indices.
    const std::size_t corners = data.faces.size() * 3;
    mPositions.clear();
    mNormals.clear();
    mTexCoords.clear();
    mColours.clear();
    mIndices.clear();
    mWideIndices.clear();
    mPositions.reserve(corners);
    mNormals.reserve(corners);
    mTexCoords.reserve(corners);
    if (mHasColours)
        mColours.reserve(corners);
    // 16-bit indices reach corner 65,535; larger meshes switch to 32 bits
    // rather than wrap.
    const bool wide = corners > 0x10000;
    if (wide)
        mWideIndices.reserve(corners);
    else
        mIndices.reserve(corners);

    for (const MeshFace& face : data.faces)
        for (int k = 0; k < 3; ++k) {
            // The index is the vertex's own slot, so indices run 0, 1, 2, ...; corner 70,000 of a
            // wide mesh stays 70,000.
            const std::size_t index = mPositions.size();
            mPositions.push_back(data.Position(face.positions[k]));
            mNormals.push_back(data.Normal(face.normals[k]));
            // Out-of-range face indices come back from MeshData as the zero vector, so bad files
            // still build; the third texture component is dropped.
            const KVector3 uv = data.TexCoord(face.texCoords[k]);
            mTexCoords.push_back(KVector2(uv.x, uv.y));
            if (mHasColours)
                mColours.push_back(data.Colour(face.colours[k]));
            if (wide)
                mWideIndices.push_back(static_cast<std::uint32_t>(index));
            else
                mIndices.push_back(static_cast<std::uint16_t>(index));
        }
    // Set only after the loop, so Render sees a nonzero count only with filled arrays.
    mIndexCount = static_cast<unsigned int>(corners);
    // Deleting the record ends the debug views and makes GetData null.
    mData.reset();
}

void Mesh::Render() const
{
    // Zero until BuildArrays has run on faces, so an unbuilt or empty mesh issues no GL calls.
    if (mIndexCount == 0)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mPositions.data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mNormals.data());
    if (mHasColours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, mColours.data());
    }
    // Texture-coordinate array state belongs to the client-active unit, so unit 0 is selected
    // first; this is skipped when the entry point was not loaded.
    if (GLExt.ClientActiveTexture)
        GLExt.ClientActiveTexture(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords.data());

    // The index type must match the list BuildArrays filled; HasWideIndices is true exactly when
    // mWideIndices holds entries.
    if (HasWideIndices())
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mIndexCount), GL_UNSIGNED_INT,
                       mWideIndices.data());
    else
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mIndexCount), GL_UNSIGNED_SHORT,
                       mIndices.data());

    // Re-selects unit 0 so the disable below clears the same unit's array that was enabled.
    if (GLExt.ClientActiveTexture)
        GLExt.ClientActiveTexture(GL_TEXTURE0_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (mHasColours)
        glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void Mesh::DebugDraw() const
{
    if (!mData)
        return;
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    for (const MeshFace& face : mData->faces)
        for (int k = 0; k < 3; ++k) {
            // A negative normal index sends no normal, so that corner keeps the current GL normal
            // from the previous corner.
            if (face.normals[k] >= 0) {
                const KVector3 n = mData->Normal(face.normals[k]);
                glNormal3f(n.x, n.y, n.z);
            }
            const KVector3 p = mData->Position(face.positions[k]);
            glVertex3f(p.x, p.y, p.z);
        }
    glEnd();
}

void Mesh::DebugDrawNormals() const
{
    if (!mData)
        return;
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    for (const MeshFace& face : mData->faces)
        for (int k = 0; k < 3; ++k) {
            const KVector3 p = mData->Position(face.positions[k]);
            // The line is as long as the stored normal; a unit normal gives a line one unit long.
            const KVector3 tip = p + mData->Normal(face.normals[k]);
            glVertex3f(p.x, p.y, p.z);
            glVertex3f(tip.x, tip.y, tip.z);
        }
    glEnd();
}
