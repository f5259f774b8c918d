/*
 * Writes the built tree as an ABT file or as text. SortFaces groups the leaves' faces by node and
 * then by material. Write emits the vertices of the faces in that order, then the materials, the
 * nodes, and one chunk per run of faces that share a node and a material, so each chunk is one
 * contiguous vertex range. Export and ExportInto write into a fresh temporary file in an opened
 * folder and rename it over the name only after everything was written.
 */
#include "world/ABTTreeBuilder.h"

#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// mSortedFaces points into the nodes' face vectors and stamps each face with its node index, so it
// stays valid only until those vectors change, as the next Build clearing mNodes does.
void ABTTreeBuilder::SortFaces()
{
    mSortedFaces.clear();
    for (std::size_t n = 0; n < mNodes.size(); ++n) {
        const std::size_t begin = mSortedFaces.size();
        for (ABTFace& face : mNodes[n].faces) {
            face.node = static_cast<std::uint32_t>(n);
            mSortedFaces.push_back(&face);
        }
        // Faces are already grouped by node; group each node's by material.
        std::stable_sort(
            mSortedFaces.begin() + begin, mSortedFaces.end(),
            [](const ABTFace* a, const ABTFace* b) { return a->material < b->material; });
    }
}

bool ABTTreeBuilder::CheckMaterials() const
{
    for (const std::string& name : mMaterials)
        if (!ABTFormat::IsWritableName(name)) {
            std::cout << "ABTTreeBuilder::Export cannot write material name '" << name << "'"
                      << std::endl;
            return false;
        }
    return true;
}

void ABTTreeBuilder::Write(ABTWriter& writer)
{
    // Sorting first is what makes the chunk ranges below match the vertex order written here.
    SortFaces();
    writer.Header(mClock());
    writer.OpenSection(ABTFormat::VertsSection);
    // Three vertices per sorted face: face i's corners land at vertices 3i to 3i+2 of the file.
    for (const ABTFace* face : mSortedFaces)
        for (std::uint32_t index : face->vertices)
            writer.Vertex(mVertices[index]);
    writer.CloseSection();
    writer.OpenSection(ABTFormat::MatSection);
    for (const std::string& name : mMaterials)
        writer.Material(name);
    writer.CloseSection();
    writer.OpenSection(ABTFormat::NodesSection);
    for (const ABTBuilderNode& node : mNodes)
        writer.Node(node.parent, node.box.GetSize(), node.box.GetCenter());
    writer.CloseSection();
    writer.OpenSection(ABTFormat::ChunksSection);
    // `first` is the sorted index where the current run began. Example: faces (node 0, mat 0),
    // (node 0, mat 0), (node 0, mat 1) give chunks (0, 0, start 0, count 6) and (0, 1, start 6,
    // count 3).
    std::size_t first = 0;
    for (std::size_t i = 0; i < mSortedFaces.size(); ++i) {
        const ABTFace* face = mSortedFaces[i];
        const ABTFace* next = i + 1 < mSortedFaces.size() ? mSortedFaces[i + 1] : nullptr;
        // A run ends at the last face or where the next face differs in node or material.
        if (next != nullptr && next->node == face->node && next->material == face->material)
            continue;
        writer.Chunk(static_cast<int>(face->node), static_cast<int>(face->material),
                     static_cast<int>(3 * first), static_cast<int>(3 * (i + 1 - first)));
        first = i + 1;
    }
    writer.CloseSection();
}

namespace {

// What stands at the name in the folder decides whether it may be replaced:
// nothing, or an ABT file (also behind a symbolic link, which the rename then
// replaces). A FIFO, a device or a folder is never opened.
bool MayReplace(int folder, const std::string& name)
{
    struct stat info;
    // Looks at the name itself, not a link's target; nothing there means a new file may be made.
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // A link is judged by its target, and a link to nothing may be replaced.
    if (S_ISLNK(info.st_mode) && fstatat(folder, name.c_str(), &info, 0) != 0)
        return errno == ENOENT; // a dangling link
    if (!S_ISREG(info.st_mode))
        return false;
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::size_t length = std::strlen(ABTFormat::TitleLine);
    std::string head(length, '\0');
    const ssize_t n = read(fd, &head[0], length);
    close(fd);
    // A file shorter than the title line, or starting with anything else, is left alone.
    return n == static_cast<ssize_t>(length) && head == ABTFormat::TitleLine;
}

// A new file with a fresh name in the folder, made there and nowhere else;
// -1 when none could be made.
int MakeTemporary(int folder, std::string& name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".abt-";
        for (int i = 0; i < 6; ++i)
            name += letters[pick() % (sizeof letters - 1)];
        // The umask gives the tree the mode of any data file.
        const int fd = openat(folder, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Any error other than a name clash ends the search at once; 100 clashes in a row give -1.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool ABTTreeBuilder::Export(const std::string& fileName)
{
    // Splits at the last '/': "maps/a.abt" gives folder "maps" and name "a.abt", "/a.abt" gives
    // "/" and "a.abt", "a.abt" gives "." and itself. An empty name or one ending in '/' is refused
    // without opening anything.
    const std::size_t slash = fileName.rfind('/');
    const std::string folderName = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : fileName.substr(0, slash);
    const int folder = fileName.empty() || fileName.back() == '/'
                           ? -1
                           : open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        std::cout << "ABTTreeBuilder::Export failed to open new file '" << fileName << "'"
                  << std::endl;
        return false;
    }
    const bool written = ExportInto(
        folder, slash == std::string::npos ? fileName : fileName.substr(slash + 1), fileName);
    close(folder);
    return written;
}

bool ABTTreeBuilder::ExportInto(int folder, const std::string& name, const std::string& shownName)
{
    if (!CheckMaterials())
        return false;
    // A plain name keeps the temporary file and the rename inside `folder`.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        std::cout << "ABTTreeBuilder::Export failed to open new file '" << shownName << "'"
                  << std::endl;
        return false;
    }
    if (!MayReplace(folder, name)) {
        std::cout << "ABTTreeBuilder::Export will not replace '" << shownName
                  << "': it is not an ABT file" << std::endl;
        return false;
    }
    // A new file beside the old one, in the folder already opened, so that no
    // link met on the way since decides where the tree goes.
    std::string temporary;
    const int fd = MakeTemporary(folder, temporary);
    std::FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        // When fdopen fails, the descriptor is closed and the empty temporary file removed.
        if (fd >= 0) {
            close(fd);
            unlinkat(folder, temporary.c_str(), 0);
        }
        std::cout << "ABTTreeBuilder::Export failed to open new file '" << shownName << "'"
                  << std::endl;
        return false;
    }
    ABTWriter writer(file);
    Write(writer);
    // Each step runs even after an earlier failure, so the file is always closed. The rename comes
    // last and only when all succeeded, so the name never shows a partly written tree.
    bool written = writer.Finish();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    written = written && renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
    if (!written) {
        // Runs after fclose, so the removed temporary file is no longer open here.
        unlinkat(folder, temporary.c_str(), 0);
        std::cout << "ABTTreeBuilder::Export could not write '" << shownName << "'" << std::endl;
    }
    return written;
}

std::string ABTTreeBuilder::ExportText()
{
    if (!CheckMaterials())
        return std::string();
    // A writer without a file gathers the text instead; like Export, this re-sorts the faces.
    ABTWriter writer(nullptr);
    Write(writer);
    return writer.GetText();
}

void ABTTreeBuilder::DebugDrawBoxes() const
{
    // Null boxes are skipped.
    for (const ABTBuilderNode& node : mNodes)
        if (!node.box.IsNull())
            DrawBox(node.box);
}

void ABTTreeBuilder::DebugDrawLeaves() const
{
    glBegin(GL_TRIANGLES);
    for (const ABTBuilderNode& node : mNodes)
        for (const ABTFace& face : node.faces)
            for (std::uint32_t index : face.vertices) {
                const ABTVertex& v = mVertices[index];
                // Colour, normal and texture coordinate must be set before glVertex3f, which emits
                // the vertex with the current ones.
                glColor3f(v.colour.x, v.colour.y, v.colour.z);
                glNormal3f(v.normal.x, v.normal.y, v.normal.z);
                glTexCoord2f(v.texCoord.x, v.texCoord.y);
                glVertex3f(v.position.x, v.position.y, v.position.z);
            }
    glEnd();
}

void ABTTreeBuilder::DebugPrint() const
{
    // Inner nodes print 0 faces, since only leaves keep faces.
    for (std::size_t i = 0; i < mNodes.size(); ++i)
        std::cout << "node " << i << " size " << Vector3ToString(mNodes[i].box.GetSize())
                  << " centre " << Vector3ToString(mNodes[i].box.GetCenter()) << " faces "
                  << mNodes[i].faces.size() << std::endl;
}
