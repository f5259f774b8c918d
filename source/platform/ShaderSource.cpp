/*
 * Reads from ARB assembly text the parameter declarations the runtime understands, without GL.
 * Parse checks the header, then splits the rest into "#" comments and ";"-terminated statements.
 * Each comment goes to ReadComment, which looks for texture declarations. Each statement is
 * tokenized and goes to ReadStatement, which looks for PARAM declarations bound to program.local.
 * Both pass what they find to Add, which keeps the first declaration of each name, and anything
 * not matching a form exactly is ignored without a report.
 */
#include "platform/ShaderSource.h"

#include <cctype>

namespace {

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsName(const std::string& token)
{
    return !token.empty() && IsNameStart(token[0]);
}

// A small decimal number; -1 when the token is none or too large.
int ToIndex(const std::string& token)
{
    // Six digits at most keep the value below 1000000, so it cannot overflow an int; the empty
    // string a Cursor yields past its end also gives -1.
    if (token.empty() || token.size() > 6)
        return -1;
    int value = 0;
    for (char c : token) {
        if (!IsDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Names, integers, ".." and single punctuation characters.
void Tokenize(const std::string& text, std::vector<std::string>& tokens)
{
    tokens.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A character that is neither part of a name, a number nor ".." becomes a token of its
        // own, so "local[8..11]" gives local, [, 8, .., 11, ].
        std::size_t end = i + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (IsNameStart(c)) {
            while (end < text.size() && IsNameChar(text[end]))
                ++end;
        } else if (IsDigit(c)) {
            while (end < text.size() && IsDigit(text[end]))
                ++end;
        } else if (c == '.' && end < text.size() && text[end] == '.') {
            ++end;
        }
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
}

// Walks a token list front to back.
class Cursor
{
public:
    explicit Cursor(const std::vector<std::string>& tokens) : mTokens(tokens) {}
    bool Take(const char* expected)
    {
        if (mAt < mTokens.size() && mTokens[mAt] == expected) {
            ++mAt;
            return true;
        }
        return false;
    }
    // Past the end, Peek and Next yield an empty string, which IsName and ToIndex reject, so a
    // short statement fails its checks instead of reading out of range.
    const std::string& Peek() const
    {
        static const std::string none;
        return mAt < mTokens.size() ? mTokens[mAt] : none;
    }
    std::string Next() { return mAt < mTokens.size() ? mTokens[mAt++] : std::string(); }
    bool AtEnd() const { return mAt == mTokens.size(); }

private:
    const std::vector<std::string>& mTokens;
    std::size_t mAt = 0;
};

}

bool ShaderSource::Parse(const char* text, std::size_t length)
{
    mKind = SHADER_KIND_UNKNOWN;
    mParameters.clear();
    if (text == nullptr)
        return false;
    const std::string source(text, length);

    std::size_t start = source.find_first_not_of(" \t\r\n");
    if (start != std::string::npos) {
        if (source.compare(start, 10, "!!ARBvp1.0") == 0)
            mKind = SHADER_KIND_VERTEX;
        else if (source.compare(start, 10, "!!ARBfp1.0") == 0)
            mKind = SHADER_KIND_FRAGMENT;
    }
    // The statements follow the header.
    start = mKind == SHADER_KIND_UNKNOWN ? 0 : start + 10;

    // Comments run from "#" to the end of the line; statements end with ";".
    std::string statement;
    std::vector<std::string> tokens;
    // Without a header the whole text is still scanned, so parameters are found even when Parse
    // returns false.
    for (std::size_t i = start; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '#') {
            std::size_t end = source.find('\n', i);
            if (end == std::string::npos)
                end = source.size();
            ReadComment(source.substr(i + 1, end - i - 1));
            // The comment and its line end part the words around it.
            statement += ' ';
            i = end;
        } else if (c == ';') {
            Tokenize(statement, tokens);
            ReadStatement(tokens);
            statement.clear();
        } else {
            statement += c;
        }
    }
    // Text after the last ';' is never tokenized, so a final declaration without its semicolon is
    // not read.
    return mKind != SHADER_KIND_UNKNOWN;
}

const ShaderParameterInfo* ShaderSource::Find(const std::string& name) const
{
    for (const ShaderParameterInfo& info : mParameters)
        if (info.name == name)
            return &info;
    return nullptr;
}

void ShaderSource::ReadComment(const std::string& comment)
{
    std::vector<std::string> tokens;
    Tokenize(comment, tokens);
    Cursor at(tokens);
    if (!at.Take("texture"))
        return;
    ShaderParameterInfo info;
    info.name = at.Next();
    info.textureUnit = ToIndex(at.Next());
    // Example: "# texture diffuse 2" gives name diffuse and unit 2; a unit of 32 or more, or any
    // token after the unit, drops the declaration.
    if (IsName(info.name) && info.textureUnit >= 0 && info.textureUnit < MaxTextureUnits &&
        at.AtEnd())
        Add(info);
}

void ShaderSource::ReadStatement(const std::vector<std::string>& tokens)
{
    Cursor at(tokens);
    if (!at.Take("PARAM"))
        return;
    ShaderParameterInfo info;
    info.name = at.Next();
    if (!IsName(info.name))
        return;
    int declared = 1;
    const bool array = at.Take("[");
    if (array) {
        // "name[]" takes its size from the range.
        declared = at.Peek() == "]" ? 0 : ToIndex(at.Next());
        if (!at.Take("]") || declared < 0)
            return;
    }
    if (!at.Take("="))
        return;
    const bool braced = at.Take("{");
    // An array must use braces and a single value must not; a single value may still name a range,
    // which gives a count above 1.
    if (array != braced)
        return;
    if (!at.Take("program") || !at.Take(".") || !at.Take("local") || !at.Take("["))
        return;
    const int first = ToIndex(at.Next());
    int last = first;
    if (at.Take(".."))
        last = ToIndex(at.Next());
    if (!at.Take("]") || (braced && !at.Take("}")) || !at.AtEnd())
        return;
    if (first < 0 || last < first || last >= MaxLocals)
        return;
    info.firstLocal = first;
    info.count = last - first + 1;
    // Example: "PARAM m[4] = { program.local[8..11] };" gives firstLocal 8 and count 4, matching
    // the declared 4; declared as m[3] it would be dropped.
    if (declared != 0 && declared != info.count)
        return;
    Add(info);
}

void ShaderSource::Add(const ShaderParameterInfo& info)
{
    // Value and texture parameters share one name space, so a later declaration of either kind
    // under a name already taken is dropped.
    if (Find(info.name) == nullptr)
        mParameters.push_back(info);
}
