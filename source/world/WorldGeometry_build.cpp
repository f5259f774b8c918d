#include "world/WorldGeometry.h"

#include "core/CfoNode.h"
#include "math/kvector2.h"
#include "render/LoadingScreen.h"
#include "world/ABTTreeBuilder.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// An output name the game may write: relative, and never climbing out of the
// working folder.
bool IsSafeOutputName(const std::string& name)
{
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}

} // namespace

void WorldGeometry::BuildABT(CfoNode* builderNode)
{
    if (builderNode == nullptr)
        return;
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

    ABTTreeBuilder builder;
    ShowLoadingScreen("Inserting objects into ABT...", true);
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
            builder.InsertObject(pieces[0], pieces[1]);
            std::cout << text << std::endl;
        }

    ShowLoadingScreen("Building ABT...", true);
    builder.SetOvergrow(overgrow);
    builder.SetWeights(weights.x, weights.y);
    builder.Build(maxFaces, maxDepth);

    ShowLoadingScreen("Saving ABT...", true);
    if (!output.empty() && !IsSafeOutputName(output)) {
        std::cout << "ABTBuilder: output file '" << output
                  << "' refused: it must be a relative name inside the game's folder" << std::endl;
        return;
    }
    builder.Export(output);
}
