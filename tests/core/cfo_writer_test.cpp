#include "core/CfoDocument.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {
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
    EXPECT_EQ(Serialized(document),
              "Window={\n\tfullscreen=0;\n\tinner={\n\t\tw=800;\n\t}\n}\nlast=1;\n");
}

TEST(CfoWriter, SerializeAppendsAndSkipsTheRoot)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("a=1;"));
    std::string out = "head\n";
    document.Serialize(out);
    EXPECT_EQ(out, "head\na=1;\n");
}

TEST(CfoWriter, BareNamesHaveNoLineEnd)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("v={1,2,3}"));
    EXPECT_EQ(Serialized(document), "v={\n\t1,2,3}\n");
}

// Names and values with blanks, tabs, line feeds, backslashes or quotes must
// come back unchanged: the launcher rewrites the configuration this way.
TEST(CfoWriter, QuotedTextReadsBackUnchanged)
{
    const char* texts[] = {
        "New Game", "a\tb",  "line\nbreak", "back\\slash", "say \"hi\"", "x\"y",
        "a\\\"b",   "\\\\x", " lead",       "trail ",      "\"",         "plain",
    };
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
    EXPECT_EQ(RenderChildren(back), "a=1|~{b=2}");
}
