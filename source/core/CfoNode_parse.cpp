#include "core/CfoNode.h"

#include <utility>

namespace {
// The four characters that end a token; everything else, "," included, is
// part of one. Looked up by table so that long tokens are copied in one run.
struct SyntaxTable
{
    bool syntax[256] = {};
    constexpr SyntaxTable()
    {
        syntax[static_cast<unsigned char>('{')] = true;
        syntax[static_cast<unsigned char>('}')] = true;
        syntax[static_cast<unsigned char>('=')] = true;
        syntax[static_cast<unsigned char>(';')] = true;
    }
};
// Built at compile time, like the preprocessor's table.
constexpr SyntaxTable kSyntax;

inline bool IsSyntax(char c)
{
    return kSyntax.syntax[static_cast<unsigned char>(c)];
}
}

std::size_t CfoNode::ParseBlock(const std::string& text, std::size_t start)
{
    return ParseNested(text, start, 0);
}

// The grammar in short: `name=value;` is a leaf, `name={...}` or `{...}` a
// block, a token right before "}" a bare item. A name waits until a ";" or a
// "{" takes it, and a token survives a block, so `a{...}b` joins "a" and "b".
std::size_t CfoNode::ParseNested(const std::string& text, std::size_t start, int depth)
{
    const char* data = text.data();
    const std::size_t length = text.size();
    std::string token;
    std::string pending;
    std::size_t i = start;
    while (i < length) {
        const std::size_t run = i;
        while (i < length && !IsSyntax(data[i]))
            ++i;
        if (i > run)
            token.append(data + run, i - run);
        if (i >= length)
            break;
        switch (data[i]) {
        case '{': {
            // The recursion is bounded so that hostile input cannot exhaust the stack.
            if (depth >= MaxDepth)
                return ParseFailed;
            CfoNode* block = new CfoNode(std::move(pending), std::string(), this);
            pending.clear();
            const std::size_t end = block->ParseNested(text, i + 1, depth + 1);
            AddChild(block);
            if (end == ParseFailed)
                return ParseFailed;
            i = end + 1;
            continue;
        }
        case '}':
            if (!token.empty())
                AddChild(new CfoNode(std::move(token), std::string(), this));
            return i;
        case '=':
            if (!token.empty()) {
                pending = std::move(token);
                token.clear();
            }
            break;
        default: // ';'
            if (!token.empty()) {
                if (!pending.empty()) {
                    AddChild(new CfoNode(std::move(pending), std::move(token), this));
                    pending.clear();
                }
                token.clear();
            }
            break;
        }
        ++i;
    }
    return length;
}
