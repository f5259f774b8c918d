#include "world/WorldGeometry.h"

#include "core/CfoNode.h"
#include "math/kvector2.h"
#include "render/LoadingScreen.h"
#include "world/ABTTreeBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The data folder as the working folder sees it; the game reads it as the root
// of the virtual file system.
const std::string DataFolder = "data/";
const std::string Extension = ".abt";

// An output name the game may write: an ".abt" file inside the data folder,
// with no ".." step (a ".." inside a longer name is harmless).
bool IsSafeOutputName(const std::string& name)
{
    if (name.size() <= DataFolder.size() + Extension.size() ||
        name.compare(0, DataFolder.size(), DataFolder) != 0 ||
        name.compare(name.size() - Extension.size(), Extension.size(), Extension) != 0)
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string step = name.substr(start, slash - start);
        if (step == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// An open folder, closed with its scope.
struct Folder
{
    int fd = -1;
    ~Folder()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Opens the folder of a safe output name one step at a time from the data
// folder, refusing a step that is a link or not a folder, so that the tree
// cannot land outside the data folder whatever the steps point to. -1 with
// one line naming the file when a step cannot be opened so.
int OpenOutputFolder(const std::string& name)
{
    // The data folder itself is whatever the game mounts as its root.
    std::string step = DataFolder.substr(0, DataFolder.size() - 1);
    int folder = open(step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = DataFolder.size();
    for (;;) {
        if (folder < 0) {
            const char* why = errno == ELOOP || errno == ENOTDIR ? "a link or not a folder"
                                                                 : std::strerror(errno);
            std::cout << "ABTBuilder: output file '" << name << "' refused: '" << step
                      << "': " << why << std::endl;
            return -1;
        }
        const std::size_t slash = name.find('/', start);
        if (slash == std::string::npos)
            return folder;
        const std::string element = name.substr(start, slash - start);
        start = slash + 1;
        if (element.empty() || element == ".")
            continue;
        step = name.substr(0, slash);
        const int next =
            openat(folder, element.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        close(folder);
        errno = error;
        folder = next;
    }
}

} // namespace

void WorldGeometry::BuildABT(CfoNode* builderNode)
{
    BuildABT(builderNode, &LocalTime::Now);
}

bool WorldGeometry::BuildABT(const CfoNode* builderNode, LocalTime (*clock)(),
                             std::vector<std::string>* refused)
{
    if (builderNode == nullptr)
        return false;
    std::cout << "==================== Build ABT ======================" << std::endl;
    ShowLoadingScreen("Initiating ABTBuilder...", true);

    std::string output;
    KVector2 weights(0.7f, 0.3f);
    float overgrow = 0.1f;
    unsigned int maxFaces = 100;
    unsigned int maxDepth = 4;
    builderNode->ReadString("output_file", &output);
    builderNode->ReadVector2("weights", &weights);
    builderNode->ReadFloat("overgrow", &overgrow);
    builderNode->ReadUnsigned("max_faces", &maxFaces);
    builderNode->ReadUnsigned("max_depth", &maxDepth);
    std::cout << "output: " << output << std::endl;
    std::cout << "overgrow: " << overgrow << std::endl;
    std::cout << "weights: " << Vector2ToString(weights) << std::endl;
    std::cout << "max faces: " << maxFaces << std::endl;
    std::cout << "max depth: " << maxDepth << std::endl;

    // Where the tree goes is settled before the work of building it; the
    // empty name is left to the export, which says it cannot be opened.
    Folder folder;
    if (!output.empty()) {
        if (!IsSafeOutputName(output)) {
            std::cout << "ABTBuilder: output file '" << output
                      << "' refused: it must name an .abt file inside the data folder" << std::endl;
            return false;
        }
        folder.fd = OpenOutputFolder(output);
        if (folder.fd < 0)
            return false;
    }

    ABTTreeBuilder builder;
    builder.SetClock(clock);
    ShowLoadingScreen("Inserting objects into ABT...", true);
    bool complete = true;
    if (const CfoNode* objects = builderNode->FindChild("Objects"))
        for (const CfoNode* record = objects->FirstChild(); record;
             record = record->NextSibling()) {
            const CfoNode* item = record->FirstChild();
            if (item == nullptr)
                continue;
            const std::string text = item->GetName();
            std::vector<std::string> pieces;
            if (SplitString(',', text, pieces) < 2) {
                std::cout << "ABTBuilder: object '" << text
                          << "' skipped: it needs a model and a texture separated by ','"
                          << std::endl;
                continue;
            }
            // Only an object that went in is named: a refused model has had
            // its own line.
            if (builder.InsertObject(pieces[0], pieces[1])) {
                std::cout << text << std::endl;
                continue;
            }
            complete = false;
            if (refused != nullptr &&
                std::find(refused->begin(), refused->end(), pieces[0]) == refused->end())
                refused->push_back(pieces[0]);
        }
    if (refused != nullptr && !complete)
        return false;

    ShowLoadingScreen("Building ABT...", true);
    builder.SetOvergrow(overgrow);
    builder.SetWeights(weights.x, weights.y);
    builder.Build(maxFaces, maxDepth);
    if (builder.WasCapped())
        std::cout << "ABTBuilder: '" << output << "': splitting stopped at "
                  << builder.CountLeafFaces() << " faces, " << ABTTreeBuilder::MaxFaceGrowth
                  << " times the " << builder.GetFaces().size()
                  << " faces of the models; leaves hold more than max_faces" << std::endl;

    ShowLoadingScreen("Saving ABT...", true);
    if (folder.fd < 0)
        return builder.Export(output);
    return builder.ExportInto(folder.fd, output.substr(output.rfind('/') + 1), output);
}
