// Parses arbitrary bytes, writes the tree and parses the text again: the tree
// must come back the same whenever the writer can represent it. Trees holding
// what the writer cannot write (syntax characters or comment openers in a
// name or value, carriage returns, a trailing backslash, a value beside
// children, a value without a name) are skipped.
#include "core/CfoDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
bool Writable(const std::string& text)
{
    if (text.find_first_of("{}=;\r") != std::string::npos)
        return false;
    if (text.find("//") != std::string::npos || text.find("/*") != std::string::npos)
        return false;
    return text.empty() || text.back() != '\\';
}

bool TreeWritable(const CfoNode& node)
{
    for (const CfoNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        const std::string name = child->GetName();
        const std::string value = child->GetValue();
        if (!Writable(name) || !Writable(value))
            return false;
        if (!value.empty() && (name.empty() || child->FirstChild()))
            return false;
        if (!TreeWritable(*child))
            return false;
    }
    return true;
}

bool SameTree(const CfoNode& a, const CfoNode& b)
{
    const CfoNode* x = a.FirstChild();
    const CfoNode* y = b.FirstChild();
    for (; x && y; x = x->NextSibling(), y = y->NextSibling()) {
        if (x->GetName() != y->GetName() || x->GetValue() != y->GetValue() || !SameTree(*x, *y))
            return false;
    }
    return !x && !y;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    CfoDocument document;
    document.Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!TreeWritable(document))
        return 0;
    std::string written;
    document.Serialize(written);
    CfoDocument again;
    if (!again.Parse(written) || !SameTree(document, again)) {
        std::fprintf(stderr, "tree changed on reading back:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
