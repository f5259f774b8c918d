#include "core/CfoDocument.h"

#include "cfo_helpers.h"
#include "math/kvector3.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A parsed document keeps its nodes in blocks it owns and their names and
// values in its own copy of the text. These tests mix such nodes with nodes
// made one by one and destroy them in every order that ownership allows; the
// sanitizer build catches what a wrong order or a wrong free would do.
namespace {
std::string Serialized(const CfoDocument& document)
{
    std::string out;
    document.Serialize(out);
    return out;
}

// Every node's index is its position, and the parser's nodes name their parent.
void ExpectConsistent(const CfoNode& node)
{
    std::size_t position = 0;
    for (const CfoNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        EXPECT_EQ(child->GetIndex(), static_cast<int>(position)) << child->GetName();
        EXPECT_EQ(child->GetParent(), &node) << child->GetName();
        ExpectConsistent(*child);
        ++position;
    }
    EXPECT_EQ(position, node.GetChildCount());
}
}

TEST(CfoStorage, EditedParsedTreeWritesAndReadsBack)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("menu={caption=Start;items={a=1;b=2;}}list={{1,2,3}{4,5,6}}"));
    CfoNode* menu = document.FindChild("menu");
    CfoNode* items = menu->FindChild("items");
    // Appending to parsed children, to the root and to an empty new node.
    items->CreateChild("c", "3");
    items->AddChild(new CfoNode("d", "4", items));
    for (int i = 0; i < 40; ++i)
        items->CreateChild("n" + std::to_string(i), std::to_string(i * i));
    CfoNode* extra = document.CreateChild("extra");
    extra->CreateChild("path", "scenes/a b.cfo");
    menu->CreateChild("after", "x");
    ExpectConsistent(document);
    EXPECT_EQ(items->GetChildCount(), 44u);
    EXPECT_EQ(items->FindChild("n39")->GetValue(), "1521");

    const std::string text = Serialized(document);
    CfoDocument back;
    ASSERT_TRUE(back.Parse(text)) << text;
    EXPECT_EQ(RenderChildren(back), RenderChildren(document));
    EXPECT_EQ(Serialized(back), text);
    ExpectConsistent(back);
}

TEST(CfoStorage, SecondParseAppendsAndBothStayReadable)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("a=1;b={c=2;}"));
    const CfoNode* b = document.FindChild("b");
    document.CreateChild("between", "x");
    ASSERT_TRUE(document.Parse("a=9;d={e=\"long value with blanks\";}"));
    ASSERT_TRUE(document.Parse(""));
    EXPECT_EQ(RenderChildren(document), "a=1|b{c=2}|between=x|a=9|d{e=long value with blanks}");
    EXPECT_EQ(document.FindChild("b"), b);
    EXPECT_EQ(b->FindChild("c")->GetValue(), "2");
    EXPECT_EQ(document.FindChild("d")->GetIndex(), 4);
    ExpectConsistent(document);
}

TEST(CfoStorage, DocumentsAreIndependent)
{
    std::unique_ptr<CfoDocument> first(new CfoDocument);
    std::unique_ptr<CfoDocument> second(new CfoDocument);
    ASSERT_TRUE(first->Parse("scene={player={pos=1,2,3;}}"));
    ASSERT_TRUE(second->Parse("scene={enemy={pos=4,5,6;}}"));
    CfoNode* player = first->FindChild("scene")->FindChild("player");
    second->FindChild("scene")->CreateChild("more", "1");
    second.reset();
    player->CreateChild("hp", "100");
    int hp = 0;
    EXPECT_TRUE(player->ReadInt("hp", &hp));
    EXPECT_EQ(hp, 100);
    std::string pos;
    EXPECT_TRUE(player->ReadString("pos", &pos));
    EXPECT_EQ(pos, "1,2,3");
}

// A parsed node's children made one by one, a node made for one parent and
// added to another, and a document owned by a plain node: each is destroyed
// by its owner while the memory it lives in, or points into, is still there.
TEST(CfoStorage, DestructionOrderOfMixedTrees)
{
    CfoNode* holder = new CfoNode("holder", "", nullptr);
    CfoDocument* document = new CfoDocument;
    holder->AddChild(document);
    ASSERT_TRUE(document->Parse("a={b={c=1;}d=2;}e=3;"));
    CfoNode* b = document->FindChild("a")->FindChild("b");
    CfoNode* made = b->CreateChild("made", "yes");
    made->CreateChild("deeper")->CreateChild("deepest", "1");
    CfoNode* adopted = new CfoNode("adopted", "1", holder);
    b->AddChild(adopted);
    EXPECT_EQ(adopted->GetParent(), holder);
    EXPECT_EQ(RenderChildren(*b), "c=1|made=yes{deeper{deepest=1}}|adopted=1");
    // Deleted through the CfoNode pointer that its holder owns.
    delete holder;
}

// A name that a block interrupts and a name that waits across separators must
// keep their own text, and the blocks around them theirs.
TEST(CfoStorage, NamesAcrossBlocksAndSeparators)
{
    const struct
    {
        const char* text;
        const char* tree;
    } cases[] = {
        {"a{x=1;}=v;", "~{x=1}|a=v"},
        {"key{x=1;}tail=v;", "~{x=1}|keytail=v"},
        {"n=;;=;v;", "n=v"},
        {"outer{inner{deep=1;}}=2;z=3;", "~{~{deep=1}|inner}|outer=2|z=3"},
        {"b={n=;{c=1;}m=;=;w;}", "b{n{c=1}|m=w}"},
    };
    for (const auto& c : cases) {
        CfoDocument document;
        ASSERT_TRUE(document.Parse(c.text)) << c.text;
        EXPECT_EQ(RenderChildren(document), c.tree) << c.text;
        ExpectConsistent(document);
    }
}

// Values with no end mark in the text itself still read as the whole value.
TEST(CfoStorage, NumbersReadExactlyFromParsedText)
{
    CfoDocument document;
    const std::string zeros(100, '0');
    ASSERT_TRUE(document.Parse("i=12;j=34;f=0.1;g=" + zeros + "1.5;v={1.25,-2.5,3e2}"));
    int i = 0;
    float f = 0.0f;
    float g = 0.0f;
    EXPECT_TRUE(document.ReadInt("i", &i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(document.ReadFloat("f", &f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(document.ReadFloat("g", &g));
    EXPECT_EQ(g, 1.5f);
    const CfoNode* item = document.FindChild("v")->FirstChild();
    ASSERT_NE(item, nullptr);
    const KVector3 v = ParseVector3(item->GetName());
    EXPECT_EQ(v.x, 1.25f);
    EXPECT_EQ(v.y, -2.5f);
    EXPECT_EQ(v.z, 300.0f);
}

// Many children in one block and many blocks: every node keeps its place.
TEST(CfoStorage, LargeDocumentKeepsOrder)
{
    std::string text = "list={";
    for (int i = 0; i < 5000; ++i)
        text += "{k" + std::to_string(i) + "=" + std::to_string(i) + ";}";
    text += "}";
    CfoDocument document;
    ASSERT_TRUE(document.Parse(text));
    const CfoNode* list = document.FindChild("list");
    ASSERT_EQ(list->GetChildCount(), 5000u);
    int expected = 0;
    for (const CfoNode* block = list->FirstChild(); block; block = block->NextSibling()) {
        int value = -1;
        EXPECT_TRUE(block->ReadInt("k" + std::to_string(expected), &value));
        EXPECT_EQ(value, expected);
        ++expected;
    }
    EXPECT_EQ(expected, 5000);
    ExpectConsistent(document);
}

// ParseBlock on any node reads preprocessed text from a start index into nodes
// of their own, which that node owns like nodes made with CreateChild.
TEST(CfoStorage, ParseBlockOnAPlainNode)
{
    const std::string text = "skip}a=1;b={c}d{e=2;}f=3;";
    std::unique_ptr<CfoNode> node(new CfoNode("holder", "", nullptr));
    node->CreateChild("first", "0");
    EXPECT_EQ(node->ParseBlock(text, 5), text.size());
    EXPECT_EQ(RenderChildren(*node), "first=0|a=1|b{c}|~{e=2}|df=3");
    ExpectConsistent(*node);

    CfoNode other;
    EXPECT_EQ(other.ParseBlock(text, 0), 4u);
    EXPECT_EQ(RenderChildren(other), "skip");
    EXPECT_EQ(other.ParseBlock(text, text.size() + 10), text.size());
    EXPECT_EQ(other.GetChildCount(), 1u);
}
