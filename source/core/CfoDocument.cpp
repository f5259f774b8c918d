#include "core/CfoDocument.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
const char* const kMissingScopes = "Parse failed: Missing scopes";
const char* const kTooDeep = "Parse failed: Blocks nested too deep";
const char* const kBadNesting = "Parse failed: Blocks not properly nested";

// The parse error line, naming the file when there is one.
void PrintParseError(const char* error, const std::string& fileName)
{
    if (fileName.empty())
        std::printf("%s\n", error);
    else
        std::printf("CFO Document '%s': %s\n", fileName.c_str(), error);
}

// Characters that end a run of plain text in the second pass, outside and
// inside quotes.
struct BlankTable
{
    bool outside[256] = {};
    bool inside[256] = {};
    constexpr BlankTable()
    {
        for (unsigned char c : {' ', '\n', '\t', '\\', '"'})
            outside[c] = true;
        for (unsigned char c : {'\\', '"'})
            inside[c] = true;
    }
};
// Built at compile time, so documents parsed by other files' static objects see it filled.
constexpr BlankTable kBlanks;

// First pass: drops "//" comments up to (not including) the line feed, nested
// "/* */" comments and carriage returns. The two comment kinds are seen
// independently of each other and of quotes, and the character right after a
// closing "*/" is copied without being looked at as the start of a comment.
// Works in place: the output is never longer than what has been read.
void StripComments(std::string& text)
{
    char* data = &text[0];
    const std::size_t length = text.size();
    std::size_t in = 0;
    std::size_t out = 0;
    bool lineComment = false;
    std::size_t depth = 0;
    while (in < length) {
        if (!lineComment && depth == 0) {
            // Plain text is the common case: copy it up to the next candidate.
            while (in < length && data[in] != '/' && data[in] != '\r')
                data[out++] = data[in++];
            if (in >= length)
                break;
        }
        char c = data[in];
        const char next = in + 1 < length ? data[in + 1] : '\0';
        if (c == '/' && next == '/') {
            lineComment = true;
        } else if (c == '/' && next == '*') {
            ++depth;
        } else if (depth > 0 && c == '*' && next == '/') {
            --depth;
            in += 2;
            // A "*/" that ends the text leaves nothing to copy.
            if (in >= length)
                break;
            c = data[in];
        }
        if (lineComment && c == '\n')
            lineComment = false;
        if (!lineComment && depth == 0 && c != '\r')
            data[out++] = c;
        ++in;
    }
    text.resize(out);
}

// Second pass: a double quote toggles quoting and is dropped, \" stands for a
// quote anywhere, and outside quotes blanks, line feeds, tabs and backslashes
// are dropped. Works in place like the first pass.
void StripBlanks(std::string& text)
{
    char* data = &text[0];
    const std::size_t length = text.size();
    std::size_t in = 0;
    std::size_t out = 0;
    bool quoted = false;
    while (in < length) {
        const bool* stop = quoted ? kBlanks.inside : kBlanks.outside;
        while (in < length && !stop[static_cast<unsigned char>(data[in])])
            data[out++] = data[in++];
        if (in >= length)
            break;
        const char c = data[in];
        if (c == '\\' && in + 1 < length && data[in + 1] == '"') {
            data[out++] = '"';
            in += 2;
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            data[out++] = c;
        ++in;
    }
    text.resize(out);
}
}

CfoDocument::CfoDocument() {}

CfoDocument::CfoDocument(const std::string& fileName)
{
    Load(fileName);
}

CfoDocument::~CfoDocument() {}

bool CfoDocument::Parse(std::string text)
{
    return ParseText(std::move(text), std::string());
}

bool CfoDocument::ParseText(std::string text, const std::string& fileName)
{
    Preprocess(text);
    SetName("Document");
    if (!CheckScopes(text)) {
        mError = kMissingScopes;
        PrintParseError(kMissingScopes, fileName);
        return false;
    }
    const std::size_t end = ParseBlock(text, 0);
    if (end == ParseFailed) {
        mError = kTooDeep;
        PrintParseError(kTooDeep, fileName);
        return false;
    }
    if (end == text.size())
        return true;
    // Text alone gives no message here; a file's reader needs to know which one.
    if (!fileName.empty())
        PrintParseError(kBadNesting, fileName);
    return false;
}

void CfoDocument::Preprocess(std::string& text) const
{
    StripComments(text);
    StripBlanks(text);
}

bool CfoDocument::CheckScopes(const std::string& text) const
{
    std::size_t open = 0;
    std::size_t close = 0;
    for (char c : text) {
        open += c == '{';
        close += c == '}';
    }
    return open == close;
}

void CfoDocument::Serialize(std::string& out) const
{
    const std::string indent;
    for (const CfoNode* child : mChildren)
        child->Write(out, indent);
}

const std::string& CfoDocument::GetError() const
{
    return mError;
}
