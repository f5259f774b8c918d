#include "cfo_helpers.h"

#include <cstdio>
#include <filesystem>

std::string RenderChildren(const CfoNode& node)
{
    std::string out;
    for (const CfoNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (!out.empty())
            out += '|';
        const std::string name = child->GetName();
        out += name.empty() ? "~" : name;
        if (!child->GetValue().empty())
            out += "=" + child->GetValue();
        if (child->FirstChild())
            out += "{" + RenderChildren(*child) + "}";
    }
    return out;
}

std::string MakeScratchFolder(const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(TARNHAL_TEST_TMP) / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
