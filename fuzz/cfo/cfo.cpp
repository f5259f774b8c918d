// Feeds arbitrary bytes to the CFO parser, then writes the tree and parses the
// text again: neither may crash, hang or read out of bounds. The document's
// tree must also match the one ParseBlock builds node by node.
#include "core/CfoDocument.h"
#include "math/kmatrix4.h"
#include "math/kvector3.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
// The document's parse places nodes in blocks and leaves their text in its
// own copy; ParseBlock on a plain node makes every node on its own. Both must
// build the same tree.
bool SameTree(const CfoNode& a, const CfoNode& b)
{
    if (a.GetName() != b.GetName() || a.GetValue() != b.GetValue() ||
        a.GetChildCount() != b.GetChildCount())
        return false;
    const CfoNode* x = a.FirstChild();
    const CfoNode* y = b.FirstChild();
    for (; x && y; x = x->NextSibling(), y = y->NextSibling())
        if (!SameTree(*x, *y))
            return false;
    return !x && !y;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CfoDocument document;
    document.Parse(text);
    std::string clean = text;
    document.Preprocess(clean);
    if (document.CheckScopes(clean)) {
        CfoNode plain("Document", "", nullptr);
        plain.ParseBlock(clean, 0);
        if (!SameTree(document, plain))
            __builtin_trap();
    }
    std::string written;
    document.Serialize(written);
    CfoDocument again;
    again.Parse(written);
    int number = 0;
    float real = 0.0f;
    std::string value;
    KVector3 vector(0, 0, 0);
    KMatrix4 matrix = KMatrix4::IDENTITY;
    for (const CfoNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        const std::string name = node->GetName();
        document.ReadInt(name, &number);
        document.ReadFloat(name, &real);
        document.ReadString(name, &value);
        document.ReadVector3(name, &vector);
        document.ReadMatrix4(name, &matrix);
    }
    return 0;
}
