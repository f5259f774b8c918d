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

namespace {
// A node with a name and nothing else: a bare item, or a named block without
// children, which read the same.
bool IsBare(const CfoNode& node)
{
    return node.GetChildCount() == 0 && node.GetValue().empty() && !node.GetName().empty();
}
}

// One line `name=value;` per leaf; a block opens with `name={` and closes with
// `}`, children indented by one tab more. A node with neither value nor
// children is written as an empty block `name={}`: written bare, its name would
// join the next entry (`Mods` followed by `SceneManager={` reads back as
// `ModsSceneManager={`) or be lost at the end of the text. Only as the last
// child of a block is it written bare, on a line of its own, since the
// closing "}" ends it there (`v={1,2,3}` stays as it was).
void CfoNode::Write(std::string& out, const std::string& indent) const
{
    out += indent;
    WriteEntry(out);
    const std::size_t count = GetChildCount();
    if (count == 0) {
        if (ValueView().empty()) {
            out += "={\n";
            out += indent;
            out += "}\n";
        }
        return;
    }
    out += "={\n";
    const std::string inner = indent + '\t';
    for (std::size_t i = 0; i < count; ++i) {
        const CfoNode* child = ChildAt(i);
        if (i + 1 == count && IsBare(*child)) {
            out += inner;
            child->WriteEntry(out);
            out += '\n';
        } else {
            child->Write(out, inner);
        }
    }
    out += indent;
    out += "}\n";
}
