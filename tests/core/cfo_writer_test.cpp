/*
 * Checks that a CfoDocument serializes to a fixed tab-indented layout, and that the text it writes
 * parses back into the same tree. Each test builds a document either by parsing text or with
 * CreateChild, then runs the local Serialized helper. It then either compares that text directly,
 * or parses it into a second document and compares both RenderChildren output and a second
 * serialization. In the expected tree strings, '|' separates siblings, braces hold children and
 * '~' marks a node without a name.
 */
#include "core/CfoDocument.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Serialize appends to its argument, so starting from an empty string yields only the document's
// own text.
std::string Serialized(const CfoDocument& document)
{
    std::string out;
    document.Serialize(out);
    return out;
}
}

TEST(CfoWriter, LayoutOfLeavesAndBlocks)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("Window={fullscreen=0;inner={w=800;}}last=1;"));
    // Each child gets its own line, indented one tab per depth. A block opens with name={ and
    // closes with } on a line of its own, and a leaf ends in a semicolon.
    EXPECT_EQ(Serialized(document),
              "Window={\n\tfullscreen=0;\n\tinner={\n\t\tw=800;\n\t}\n}\nlast=1;\n");
}

TEST(CfoWriter, SerializeAppendsAndSkipsTheRoot)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("a=1;"));
    // The root writes no line of its own: only its children follow the text already in the string.
    std::string out = "head\n";
    document.Serialize(out);
    EXPECT_EQ(out, "head\na=1;\n");
}

TEST(CfoWriter, ALastBareItemStaysBare)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("v={1,2,3}"));
    // The bare item 1,2,3 is written with no equals sign and no semicolon, so it parses back as a
    // name rather than a value.
    EXPECT_EQ(Serialized(document), "v={\n\t1,2,3\n}\n");
}

// Nodes with neither value nor children, wherever they stand, read back as
// the same tree. The launcher saves on every exit, so `Mods={}` in front of
// `SceneManager={` must not become `ModsSceneManager={`.
TEST(CfoWriter, EmptyBlocksAndBareItemsReadBackInPlace)
{
    const struct
    {
        const char* text;
        const char* tree;
    } cases[] = {
        {"Mods={} SceneManager={r_debug=0;}", "Mods|SceneManager{r_debug=0}"},
        {"a=1; last={}", "a=1|last"},
        {"b={x={} y=1;}", "b{x|y=1}"},
        {"b={x={} {z=1;}}", "b{x|~{z=1}}"},
        {"{} a=1; {}", "~|a=1|~"},
        {"b={{}}", "b{~}"},
        {"b={x={} y}", "b{x|y}"},
    };
    // Each case is checked in two steps. First the parsed tree must match. Then the serialized
    // text must parse back to that tree and serialize to the same text. A writer that glued an
    // empty block to the next name would fail the second step.
    for (const auto& c : cases) {
        CfoDocument document;
        ASSERT_TRUE(document.Parse(c.text)) << c.text;
        ASSERT_EQ(RenderChildren(document), c.tree) << c.text;
        const std::string once = Serialized(document);
        CfoDocument back;
        ASSERT_TRUE(back.Parse(once)) << once;
        EXPECT_EQ(RenderChildren(back), c.tree) << once;
        EXPECT_EQ(Serialized(back), once);
    }
}

// Made in code rather than parsed: two bare items side by side.
TEST(CfoWriter, BareItemsMadeInCodeStayApart)
{
    CfoDocument document;
    CfoNode* list = document.CreateChild("list");
    list->CreateChild("a");
    list->CreateChild("b");
    document.CreateChild("tail");
    CfoDocument back;
    // Serialized is called a second time only to build the failure message.
    ASSERT_TRUE(back.Parse(Serialized(document))) << Serialized(document);
    EXPECT_EQ(RenderChildren(back), "list{a|b}|tail");
}

// Names and values with blanks, tabs, line feeds, backslashes or quotes must
// come back unchanged: the launcher rewrites the configuration this way.
TEST(CfoWriter, QuotedTextReadsBackUnchanged)
{
    const char* texts[] = {
        "New Game", "a\tb",  "line\nbreak", "back\\slash", "say \"hi\"", "x\"y",
        "a\\\"b",   "\\\\x", " lead",       "trail ",      "\"",         "plain",
    };
    // Each text is used both as a value and as a name, with a sibling after it, so a quote or
    // escape that ran past its end would corrupt the next node.
    for (const char* text : texts) {
        CfoDocument document;
        CfoNode* block = document.CreateChild("menu");
        block->CreateChild("caption", text);
        block->CreateChild(text, "v");
        block->CreateChild("after", "1");

        CfoDocument back;
        ASSERT_TRUE(back.Parse(Serialized(document))) << Serialized(document);
        EXPECT_EQ(RenderChildren(back), RenderChildren(document)) << Serialized(document);
        EXPECT_EQ(back.FindChild("menu")->FindChild("caption")->GetValue(), text);
    }
}

TEST(CfoWriter, PlainTextIsWrittenAsItIs)
{
    CfoDocument document;
    document.CreateChild("path", "scenes/map.cfo");
    document.CreateChild("q", "a\"b");
    document.CreateChild("s", "a b");
    // Plain text is written bare, a quote inside is escaped with a backslash, and a blank forces
    // the value into quotes.
    EXPECT_EQ(Serialized(document), "path=scenes/map.cfo;\nq=a\\\"b;\ns=\"a b\";\n");
}

// A tree that meets the writer's conditions comes back the same.
TEST(CfoWriter, ParsedConfigurationRoundTrips)
{
    const std::string text =
        "// header\nWindow={ fullscreen = 0; width=800; }\n"
        "SceneManager={ r_debug=0; k_action_hit=space; game_scene={ Player={ pos=1,2,3; } }\n"
        "list={ {1,2,3} {4,5,6} } }\n";
    CfoDocument document;
    ASSERT_TRUE(document.Parse(text));
    const std::string once = Serialized(document);
    CfoDocument back;
    ASSERT_TRUE(back.Parse(once));
    // The input's spacing differs from the writer's, so the first pass is compared by tree. The
    // writer's own output must then reproduce itself exactly.
    EXPECT_EQ(RenderChildren(back), RenderChildren(document));
    EXPECT_EQ(Serialized(back), once);
}

TEST(CfoWriter, ValueWithChildrenBecomesLeafAndAnonymousBlock)
{
    CfoDocument document;
    CfoNode* node = document.CreateChild("a", "1");
    node->CreateChild("b", "2");
    CfoDocument back;
    ASSERT_TRUE(back.Parse(Serialized(document)));
    // A node with both a value and children is written as a leaf followed by an unnamed block,
    // which reads back as two siblings.
    EXPECT_EQ(RenderChildren(back), "a=1|~{b=2}");
}
