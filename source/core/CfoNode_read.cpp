/*
 * Each reader looks up the child named by key and converts its value text, returning false and
 * leaving out untouched when no such child exists.
 */
#include "core/CfoNode.h"

#include "core/CfoNumbers.h"

bool CfoNode::ReadBool(const std::string& key, bool* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    *out = CfoTextToInt(child->ValueView()) > 0;
    return true;
}

bool CfoNode::ReadInt(const std::string& key, int* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    *out = CfoTextToInt(child->ValueView());
    return true;
}

bool CfoNode::ReadUnsigned(const std::string& key, unsigned int* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    *out = static_cast<unsigned int>(CfoTextToInt(child->ValueView()));
    return true;
}

bool CfoNode::ReadFloat(const std::string& key, float* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    *out = CfoTextToFloat(child->ValueView());
    return true;
}

bool CfoNode::ReadString(const std::string& key, std::string* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    *out = child->GetValue();
    return true;
}

int SplitString(char separator, const std::string& text, std::vector<std::string>& out)
{
    // Pieces are appended to what out already holds, and the count returned is out's whole size;
    // empty text still adds one empty piece, and "a,,b" adds three.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return static_cast<int>(out.size());
}
