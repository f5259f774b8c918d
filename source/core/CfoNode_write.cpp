#include "core/CfoNode.h"

namespace {
// Names and values are written so that the reader gives them back unchanged.
// The reader drops blanks, tabs, line feeds and backslashes outside double
// quotes and turns \" into a quote anywhere, so text holding any of the former
// is put in quotes and every quote is written as \". A backslash followed by
// a quote in the text is written as three characters (backslash, backslash,
// quote), which read back as those two.
//
// Still not representable, because quotes do not protect them or the reader
// drops them everywhere: "{", "}", "=", ";", "//" and "/*" (comments open even
// inside quotes), carriage returns, and a backslash at the very end of a
// quoted text (it would escape the closing quote). Such text changes the
// structure or the content when read back.
bool NeedsQuotes(std::string_view text)
{
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            return true;
    return false;
}

void AppendText(std::string& out, std::string_view text)
{
    const bool quoted = NeedsQuotes(text);
    if (!quoted && text.find('"') == std::string_view::npos) {
        out += text;
        return;
    }
    if (quoted)
        out += '"';
    for (char c : text) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    if (quoted)
        out += '"';
}
}

void CfoNode::WriteEntry(std::string& out) const
{
    if (!NameView().empty())
        AppendText(out, NameView());
    if (!ValueView().empty()) {
        out += '=';
        AppendText(out, ValueView());
        out += ";\n";
    }
}

// One line `name=value;` per leaf; a block opens with `name={` and closes with
// `}`, children indented by one tab more. A node with neither value nor
// children is written as its bare name with no line end, which is how a bare
// item reads back when it is the last child of its block.
void CfoNode::Write(std::string& out, const std::string& indent) const
{
    out += indent;
    WriteEntry(out);
    if (GetChildCount() == 0)
        return;
    out += "={\n";
    const std::string inner = indent + '\t';
    for (const CfoNode* child : Children())
        child->Write(out, inner);
    out += indent;
    out += "}\n";
}
