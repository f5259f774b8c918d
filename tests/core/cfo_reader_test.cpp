/*
 * Checks CfoNode's typed readers, navigation, child creation, SplitString and the Print and Dump
 * formats. Values enter through ParseKey's quoted leaf, so blanks and signs reach the readers as
 * written; the tables fix atoi-like parsing of a leading number, saturated at the int range, and
 * atof-like floats that overflow to infinity.
 */
#include "core/CfoDocument.h"

#include "cfo_helpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {
// A document with one leaf "k" holding `value`.
bool ParseKey(CfoDocument& document, const std::string& value)
{
    // Quoting keeps the leading blank of " 12abc", which preprocessing would otherwise drop.
    return document.Parse("k=\"" + value + "\";");
}

struct IntCase
{
    const char* value;
    int asInt;
    // Equals asInt converted to unsigned in each row: -1 wraps to UINT_MAX and INT_MIN to
    // 2147483648.
    unsigned int asUnsigned;
    // True exactly where asInt is positive in these rows, so -1 and the word "true" read false.
    bool asBool;
};

// atoi's results where it is defined, saturation where it is not.
const IntCase kIntCases[] = {
    {"1", 1, 1u, true},
    {"2", 2, 2u, true},
    {"0", 0, 0u, false},
    {"-1", -1, UINT_MAX, false},
    {"true", 0, 0u, false},
    {" 12abc", 12, 12u, true},
    {"+7", 7, 7u, true},
    {"2147483647", INT_MAX, 2147483647u, true},
    {"99999999999", INT_MAX, 2147483647u, true},
    {"-99999999999999999999999", INT_MIN, 2147483648u, false},
};

class IntReaderTest : public ::testing::TestWithParam<IntCase>
{};

TEST_P(IntReaderTest, ConvertsLikeAtoi)
{
    const IntCase& c = GetParam();
    CfoDocument document;
    ASSERT_TRUE(ParseKey(document, c.value));
    int i = 99;
    unsigned int u = 99;
    // Starts opposite the expected value, as i and u start at 99, so a reader that leaves its
    // output alone fails.
    bool b = !c.asBool;
    EXPECT_TRUE(document.ReadInt("k", &i));
    EXPECT_TRUE(document.ReadUnsigned("k", &u));
    EXPECT_TRUE(document.ReadBool("k", &b));
    EXPECT_EQ(i, c.asInt) << c.value;
    EXPECT_EQ(u, c.asUnsigned) << c.value;
    EXPECT_EQ(b, c.asBool) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Cfo, IntReaderTest, ::testing::ValuesIn(kIntCases));

TEST(CfoReader, FloatsConvertLikeAtofWithoutOverflow)
{
    // Out-of-range magnitudes give plus or minus HUGE_VALF, tiny ones 0, and reading stops at the
    // first character that cannot continue a number, as in "1e3x".
    const struct
    {
        const char* value;
        float expected;
    } cases[] = {
        {"1.5", 1.5f},
        {"-0.25", -0.25f},
        {"3", 3.0f},
        {"abc", 0.0f},
        {"1e3x", 1000.0f},
        {"0.1", 0.1f},
        {"1e39", HUGE_VALF},
        {"-1e400", -HUGE_VALF},
        {"1e-50", 0.0f},
        // The largest float as eight digits print it lies just above it, and rounds back.
        {"3.4028235e38", FLT_MAX},
        {"-3.4028235e38", -FLT_MAX},
        {"3.4028236e38", HUGE_VALF},
    };
    for (const auto& c : cases) {
        CfoDocument document;
        ASSERT_TRUE(ParseKey(document, c.value));
        float f = 99.0f;
        EXPECT_TRUE(document.ReadFloat("k", &f));
        EXPECT_EQ(f, c.expected) << c.value;
    }
}

TEST(CfoReader, MissingKeyLeavesOutputUntouched)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("other=1;"));
    bool b = true;
    int i = 5;
    unsigned int u = 6;
    float f = 7.0f;
    std::string s = "keep";
    EXPECT_FALSE(document.ReadBool("k", &b));
    EXPECT_FALSE(document.ReadInt("k", &i));
    EXPECT_FALSE(document.ReadUnsigned("k", &u));
    EXPECT_FALSE(document.ReadFloat("k", &f));
    EXPECT_FALSE(document.ReadString("k", &s));
    EXPECT_TRUE(b);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(u, 6u);
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(s, "keep");
}

// A bare item or block of the name counts as present, with an empty value.
TEST(CfoReader, PresentKeyWithoutValueReadsZero)
{
    CfoDocument document;
    // b={k} gives b a bare child k, and k={x=1;} is a block named k; both count as found, with an
    // empty value.
    ASSERT_TRUE(document.Parse("b={k}k={x=1;}"));
    const CfoNode* block = document.FindChild("b");
    int i = 5;
    std::string s = "keep";
    EXPECT_TRUE(block->ReadInt("k", &i));
    EXPECT_TRUE(document.ReadString("k", &s));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(s, "");
}

TEST(CfoReader, ReadStringGivesFirstNamesake)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("k=first;k=second;K=upper;"));
    std::string s;
    // The first k wins and names are case-sensitive, so K is separate.
    EXPECT_TRUE(document.ReadString("k", &s));
    EXPECT_EQ(s, "first");
    EXPECT_TRUE(document.ReadString("K", &s));
    EXPECT_EQ(s, "upper");
}

TEST(CfoNavigation, ChildrenSiblingsAndIndices)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("a=1;b={c=2;d}"));
    CfoNode* a = document.FirstChild();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a->GetIndex(), 0);
    EXPECT_EQ(a->GetParent(), &document);
    CfoNode* b = a->NextSibling();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, document.FindChild("b"));
    EXPECT_EQ(b->NextSibling(), nullptr);
    EXPECT_EQ(document.NextSibling(), nullptr);
    // d is a bare item, so b has two children and d has none.
    EXPECT_EQ(b->GetChildCount(), 2u);
    EXPECT_EQ(b->FirstChild()->NextSibling()->GetName(), "d");
    EXPECT_EQ(b->FirstChild()->NextSibling()->NextSibling(), nullptr);
    EXPECT_EQ(b->FirstChild()->FirstChild(), nullptr);
    EXPECT_EQ(document.FindChild("missing"), nullptr);
}

TEST(CfoNavigation, CreateAndAddChild)
{
    CfoNode root;
    // A node made without a parent reports index -1.
    EXPECT_EQ(root.GetIndex(), -1);
    CfoNode* a = root.CreateChild();
    CfoNode* b = root.CreateChild("b");
    CfoNode* c = root.CreateChild("c", "3");
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(c->GetIndex(), 2);
    EXPECT_EQ(RenderChildren(root), "~|b|c=3");
    // A null child is ignored and the count stays 3.
    root.AddChild(nullptr);
    EXPECT_EQ(root.GetChildCount(), 3u);

    // AddChild keeps the parent the node was made with.
    CfoNode other;
    CfoNode* d = new CfoNode("d", "", &other);
    root.AddChild(d);
    EXPECT_EQ(d->GetParent(), &other);
    // The index comes from the position in root's list while GetParent still reports other.
    EXPECT_EQ(d->GetIndex(), 3);
    EXPECT_EQ(b->NextSibling(), c);
}

TEST(CfoText, SplitStringKeepsEmptyPieces)
{
    const struct
    {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,b", {"a", "b"}}, {"a,", {"a", ""}},        {"", {""}},
        {",a", {"", "a"}},   {"a,,b", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        // n separators give n + 1 pieces, empty ones kept, and the return is the size of out.
        EXPECT_EQ(SplitString(',', c.text, out), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(out, c.pieces) << c.text;
    }
    std::vector<std::string> out = {"held"};
    // out is appended to, not cleared: held, x and y make 3.
    EXPECT_EQ(SplitString(';', "x;y", out), 3);
    EXPECT_EQ(out.back(), "y");
}

TEST(CfoDumps, PrintAndDump)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("a=1;{b}"));
    testing::internal::CaptureStdout();
    // Print indents one space per level from 0, adds ", value:" only when there is a value and
    // writes unnamed for an empty name.
    document.Print(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "node: Document\n node: a, value: 1\n node: unnamed\n  node: b\n");
    testing::internal::CaptureStdout();
    // Dump indents from the given level and always writes "name = value", so the unnamed block
    // shows a blank name.
    document.Dump(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Document = \n  a = 1\n   = \n   b = \n");
}
}
