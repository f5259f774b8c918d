/*
 * Checks CfoDocument::Parse against a table of texts and the trees they must yield, then its error
 * reporting, appending and depth limit, and the Preprocess and CheckScopes steps on their own. The
 * parameterized test runs each kCases entry on a fresh document and compares both the return value
 * and the RenderChildren picture, so a failing case must still leave exactly the partial tree
 * listed. The other tests capture stdout to tell which failures print a line and which stay
 * silent.
 */
#include "core/CfoDocument.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct GrammarCase
{
    const char* text;
    // Compared even when ok is false: "a=1;}b={" must keep a=1 while "}a={" keeps nothing.
    const char* tree;
    // The false rows have unbalanced or misordered braces, including the quoted brace of "x{y".
    bool ok;
};

// Text in, tree out: every rule of the comment, quote and block grammar.
const GrammarCase kCases[] = {
    {"", "", true},
    {"// just a comment\n/* and a block */\n", "", true},
    {"a=1;", "a=1", true},
    {"a = \"hello world\";", "a=hello world", true},
    {"a = hello world;", "a=helloworld", true},
    {"a=1;;b=2;", "a=1|b=2", true},
    {"a=1\r\n;\r\n", "a=1", true},
    // Comments: nesting, independence from each other and from quotes.
    {"/* a /* b */ c */ d=1;", "d=1", true},
    {"/* x // y */ d=1;\ne=2;", "e=2", true},
    {"// a /* b\nc=1;\n*/d=2;", "d=2", true},
    {"//****** banner\nx=1;\n*/ y=2;", "y=2", true},
    {"path = \"a//b\";\nnext=1;\n", "a\nnext=1", true},
    {"*/x=1;", "*/x=1", true},
    {"/*/x=1;", "x=1", true},
    {"/**/b=1;", "b=1", true},
    {"a=1;/* never closed", "a=1", true},
    {"a=1;/* c */", "a=1", true},
    {"a=1;/* c *//x=2;", "a=1|/x=2", true},
    // Quotes and escapes.
    {"q=\\\"x\\\";", "q=\"x\"", true},
    {"s=\"a\\b\";", "s=a\\b", true},
    {"s=a\\b;", "s=ab", true},
    {"\"a b\"=1;", "a b=1", true},
    {"s=\"tab\there\";", "s=tab\there", true},
    {"t = \"x{y\";", "", false},
    // Blocks, bare items and the pending name.
    {"v={1,2,3}", "v{1,2,3}", true},
    {"v=1,2,3;", "v=1,2,3", true},
    {"a={b={c=1;}d=2;}e=3;", "a{b{c=1}|d=2}|e=3", true},
    {"{c=1;}", "~{c=1}", true},
    {"={c=1;}", "~{c=1}", true},
    {"{}", "~", true},
    {"list={x y z}", "list{xyz}", true},
    {"{a b}", "~{ab}", true},
    {"a=;b={c=1;}", "b{c=1}", true},
    {"a=;{c=1;}", "a{c=1}", true},
    {"a=;}{", "", false},
    {"a=b=c;", "b=c", true},
    {"x;", "", true},
    {"x", "", true},
    {"a=", "", true},
    {"name{c=1;}tail=2;", "~{c=1}|nametail=2", true},
    {"name{c=1;}tail;", "~{c=1}", true},
    {"b={name{c=1;}tail}", "b{~{c=1}|nametail}", true},
    {"}a={", "", false},
    {"a=1;}b={", "a=1", false},
    {"a={b=1;}}{", "a{b=1}", false},
};
}

class GrammarTest : public ::testing::TestWithParam<GrammarCase>
{};

TEST_P(GrammarTest, ParsesToTree)
{
    const GrammarCase& c = GetParam();
    CfoDocument document;
    EXPECT_EQ(document.Parse(c.text), c.ok) << c.text;
    EXPECT_EQ(RenderChildren(document), c.tree) << c.text;
    // Parsing only adds children: the root keeps the name Document, an empty value, no parent and
    // index -1 whatever the input.
    EXPECT_EQ(document.GetName(), "Document");
    EXPECT_EQ(document.GetValue(), "");
    EXPECT_EQ(document.GetParent(), nullptr);
    EXPECT_EQ(document.GetIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Cfo, GrammarTest, ::testing::ValuesIn(kCases));

TEST(CfoDocument, UnequalBracesSetStickyError)
{
    CfoDocument document;
    EXPECT_EQ(document.GetError(), "");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.Parse("a={b=1;"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Parse failed: Missing scopes\n");
    EXPECT_EQ(document.GetError(), "Parse failed: Missing scopes");
    // The count check fails before any node is built, so not even a is added.
    EXPECT_EQ(document.FirstChild(), nullptr);

    // A later successful Parse returns true and appends c, yet leaves the earlier message in
    // place.
    EXPECT_TRUE(document.Parse("c=2;"));
    EXPECT_EQ(document.GetError(), "Parse failed: Missing scopes");
}

TEST(CfoDocument, ImproperNestingFailsSilently)
{
    CfoDocument document;
    testing::internal::CaptureStdout();
    // Equal counts in the wrong order fail with no printed line and no stored error, unlike
    // unequal counts.
    EXPECT_FALSE(document.Parse("}a={"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(document.GetError(), "");
}

TEST(CfoDocument, ParsesAppendAfterEarlierNodes)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("a=1;"));
    // The second text appends: both a nodes stay, FindChild returns the first (value 1) and b's
    // index continues at 2.
    ASSERT_TRUE(document.Parse("a=2;b={c}"));
    EXPECT_EQ(RenderChildren(document), "a=1|a=2|b{c}");
    EXPECT_EQ(document.FindChild("a")->GetValue(), "1");
    EXPECT_EQ(document.FindChild("b")->GetIndex(), 2);
}

TEST(CfoDocument, NestingUpToTheLimitParses)
{
    const int depth = CfoNode::MaxDepth;
    // Each '{' with no pending name opens an unnamed child, so walking FirstChild MaxDepth times
    // reaches the innermost block, whose first child is the bare item x.
    const std::string text = std::string(depth, '{') + "x" + std::string(depth, '}');
    CfoDocument document;
    ASSERT_TRUE(document.Parse(text));
    const CfoNode* node = &document;
    for (int i = 0; i < depth; ++i) {
        node = node->FirstChild();
        ASSERT_NE(node, nullptr);
    }
    EXPECT_EQ(node->FirstChild()->GetName(), "x");
}

// Far deeper input must fail with one line instead of exhausting the stack.
TEST(CfoDocument, NestingBeyondTheLimitFailsWithOneLine)
{
    for (int depth : {CfoNode::MaxDepth + 1, 1000000}) {
        const std::string text = "a=1;" + std::string(depth, '{') + std::string(depth, '}');
        CfoDocument document;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(document.Parse(text));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, document.GetError() + "\n");
        EXPECT_FALSE(document.GetError().empty());
        // Nodes parsed before the too-deep part stay, unlike the unequal-brace case where nothing
        // is added.
        EXPECT_EQ(document.FindChild("a")->GetValue(), "1");
    }
}

TEST(CfoDocument, PreprocessAndCheckScopes)
{
    CfoDocument document;
    std::string text = "a = \"x y\" ; // note\r\n/* c */b\t=\\2;";
    document.Preprocess(text);
    // Blanks outside quotes, the quotes, the line comment up to its newline, the CR, the block
    // comment, the tab and the lone backslash all go; the quoted space stays.
    EXPECT_EQ(text, "a=x y;b=2;");
    EXPECT_TRUE(document.CheckScopes("{{}}"));
    // Only counts are compared here, so "}{" passes although Parse rejects that order.
    EXPECT_TRUE(document.CheckScopes("}{"));
    EXPECT_FALSE(document.CheckScopes("{{}"));
}

TEST(CfoDocument, NulBytesAreText)
{
    CfoDocument document;
    // The explicit length 6 keeps the NUL inside the input, and the value keeps it as well.
    ASSERT_TRUE(document.Parse(std::string("a=x\0y;", 6)));
    EXPECT_EQ(document.FindChild("a")->GetValue(), std::string("x\0y", 3));
}
