/*
 * Checks the folder layering of the sources by reading every file in a lower folder line by line.
 * Any include that starts with the name of a folder above it is collected, so a failure lists each
 * offending file and line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The lines of the folder's sources that include from a folder above it.
std::vector<std::string> UpwardIncludes(const std::string& folder,
                                        const std::vector<std::string>& above)
{
    std::vector<std::string> found;
    // TARNHAL_SOURCE_DIR has to be defined by the build, because the test reads the sources from
    // the source tree.
    const std::filesystem::path root = std::filesystem::path(TARNHAL_SOURCE_DIR) / "source";
    // directory_iterator does not descend, so only files that sit directly in the folder are
    // scanned.
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            for (const std::string& upper : above) {
                // rfind with position 0 is a prefix test: only lines that begin exactly with
                // #include " followed by the folder name and a slash match. Indented or
                // angle-bracket includes are not caught.
                if (line.rfind("#include \"" + upper + "/", 0) == 0)
                    found.push_back(entry.path().filename().string() + ": " + line);
            }
        }
    }
    return found;
}

TEST(Layering, LowerFoldersIncludeNothingFromAbove)
{
    const struct
    {
        const char* folder;
        std::vector<std::string> above;
    } cases[] = {
        {"gl", {"render", "resources", "world", "game", "gui"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpwardIncludes(c.folder, c.above), std::vector<std::string>()) << c.folder;
}

} // namespace
