#include "core/CfoNode.h"

#include "core/CfoNumbers.h"
#include "math/kmatrix4.h"
#include "math/kvector2.h"
#include "math/kvector3.h"

#include <sstream>

namespace {
// The numbers of a list such as "1,2,3": pieces end at ",", backspace or line
// feed, empty pieces are skipped, and pieces past `max` are ignored. Returns
// how many numbers were stored.
int ParseNumbers(std::string_view text, float* out, int max)
{
    int count = 0;
    std::size_t start = 0;
    const std::size_t length = text.size();
    for (std::size_t i = 0; i <= length && count < max; ++i) {
        if (i < length && text[i] != ',' && text[i] != '\b' && text[i] != '\n')
            continue;
        if (i > start)
            out[count++] = CfoTextToFloat(text.substr(start, i - start));
        start = i + 1;
    }
    return count;
}

KVector2 Vector2From(std::string_view text)
{
    float v[2] = {0.0f, 0.0f};
    ParseNumbers(text, v, 2);
    return KVector2(v[0], v[1]);
}

KVector3 Vector3From(std::string_view text)
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    ParseNumbers(text, v, 3);
    return KVector3(v[0], v[1], v[2]);
}

// The twelve numbers are the columns of the upper 3x4 block: rotation in the
// first three columns, translation in the last. Entries the text leaves out
// keep the identity's value so the matrix is always fully defined.
KMatrix4 Matrix4From(std::string_view text)
{
    float v[12];
    const int count = ParseNumbers(text, v, 12);
    KMatrix4 result = KMatrix4::IDENTITY;
    for (int n = 0; n < count; ++n)
        result.m[n % 3][n / 3] = v[n];
    return result;
}
}

bool CfoNode::ReadVector2(const std::string& key, KVector2* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    *out = Vector2From(child->ValueView());
    return true;
}

bool CfoNode::ReadVector3(const std::string& key, KVector3* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    *out = Vector3From(child->ValueView());
    return true;
}

// A transform is written as a block around one bare item, transf={1,0,0,...},
// so the numbers are the name of the key's first child.
bool CfoNode::ReadMatrix4(const std::string& key, KMatrix4* out) const
{
    const CfoNode* child = FindChild(key);
    if (!child)
        return false;
    const CfoNode* item = child->FirstChild();
    if (item)
        *out = Matrix4From(item->NameView());
    return true;
}

KVector2 ParseVector2(const std::string& text)
{
    return Vector2From(text);
}

KVector3 ParseVector3(const std::string& text)
{
    return Vector3From(text);
}

KMatrix4 ParseMatrix4(const std::string& text)
{
    return Matrix4From(text);
}

std::string Vector2ToString(KVector2 v)
{
    std::ostringstream stream;
    stream << v.x << ',' << v.y;
    return stream.str();
}
