/*
 * Tests ShaderSource::Parse on ARB program text. The kind comes from a leading !!ARBvp1.0 or
 * !!ARBfp1.0 header. PARAM declarations bound to program.local give a first local index and a
 * count, and '# texture name unit' comments give texture units. ExpectParameters parses one text
 * and compares its parameters, in order, with the expected names, locals, counts and units.
 * Malformed declarations are dropped without failing the parse.
 */
#include "platform/ShaderSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A local parameter has a textureUnit of -1. A texture parameter has a firstLocal of -1, a count
// of 0 and a unit.
struct Expected
{
    const char* name;
    int firstLocal;
    int count;
    int textureUnit;
};

void ExpectParameters(const std::string& text, std::initializer_list<Expected> expected)
{
    ShaderSource source;
    source.Parse(text.data(), text.size());
    // ASSERT returns from the helper when the sizes differ, before the loop could index past the
    // list.
    ASSERT_EQ(source.GetParameters().size(), expected.size()) << text;
    size_t i = 0;
    for (const Expected& e : expected) {
        const ShaderParameterInfo& info = source.GetParameters()[i++];
        EXPECT_EQ(info.name, e.name) << text;
        EXPECT_EQ(info.firstLocal, e.firstLocal) << text;
        EXPECT_EQ(info.count, e.count) << text;
        EXPECT_EQ(info.textureUnit, e.textureUnit) << text;
    }
}

}

TEST(ShaderSource, KindComesFromTheHeader)
{
    const struct
    {
        const char* text;
        ShaderKind kind;
    } cases[] = {
        {"!!ARBvp1.0\nEND\n", SHADER_KIND_VERTEX},
        {"\n  !!ARBfp1.0\nEND\n", SHADER_KIND_FRAGMENT},
        {"!!ARBvp2.0\nEND\n", SHADER_KIND_UNKNOWN},
        {"# !!ARBvp1.0\n", SHADER_KIND_UNKNOWN},
        {"", SHADER_KIND_UNKNOWN},
        {"!!ARBvp", SHADER_KIND_UNKNOWN},
    };
    // Blanks and newlines may come before the header; a commented, truncated or other-version
    // header gives no kind, and Parse then returns false.
    for (const auto& c : cases) {
        ShaderSource source;
        const std::string text = c.text;
        EXPECT_EQ(source.Parse(text.data(), text.size()), c.kind != SHADER_KIND_UNKNOWN) << c.text;
        EXPECT_EQ(source.GetKind(), c.kind) << c.text;
    }
}

TEST(ShaderSource, DeclarationsGiveLocalIndices)
{
    ExpectParameters("!!ARBvp1.0\nPARAM LigthPos = program.local[8];\nEND",
                     {{"LigthPos", 8, 1, -1}});
    ExpectParameters("!!ARBvp1.0 PARAM ModelViewProj[4] = { program.local[0..3] }; END",
                     {{"ModelViewProj", 0, 4, -1}});
    // Empty brackets take the count from the range: locals 11 to 40 give 30.
    ExpectParameters("!!ARBvp1.0\nPARAM Bones[] = {program.local[11..40]};",
                     {{"Bones", 11, 30, -1}});
    // Blanks around '=' and inside brackets are optional, a tab counts as a blank, and two
    // declarations may share a line.
    ExpectParameters("!!ARBvp1.0\nPARAM\tA=program.local[ 2 ];PARAM B[1]={program.local[3]};",
                     {{"A", 2, 1, -1}, {"B", 3, 1, -1}});
}

TEST(ShaderSource, TextureUnitsComeFromComments)
{
    ExpectParameters("!!ARBfp1.0\n# texture diffuse_map 0\n#texture normal_map 1\nEND",
                     {{"diffuse_map", -1, 0, 0}, {"normal_map", -1, 0, 1}});
    // A texture comment needs the word texture at the start of the comment, then exactly a name
    // and a unit.
    ExpectParameters("!!ARBfp1.0\n# texture diffuse_map\n# texture x 32\n# texture y 1 2\n"
                     "# textures z 1\n# a texture w 1\n",
                     {});
}

TEST(ShaderSource, MalformedDeclarationsAreSkipped)
{
    const char* const texts[] = {
        "PARAM a = program.local[0..3];",        // a range needs an array
        "PARAM a[4] = program.local[0..3];",     // an array needs braces
        "PARAM a[3] = { program.local[0..3] };", // size and range disagree
        "PARAM a[2] = { program.local[3..2] };", // backwards
        "PARAM a = program.local[4096];",        // beyond the locals
        "PARAM a = program.local[99999999999];", // no overflow
        "PARAM a = program.env[0];",             // not a local
        "PARAM a = { 1, 2, 3, 4 };",             // a constant
        "PARAM a = state.matrix.mvp;",           // GL state
        "PARAM 9a = program.local[0];",          // not a name
        "PARAM a = program.local[0] extra;",     // trailing tokens
        "PARAM a = program.local[0",             // cut off
        "PARAM a[x] = { program.local[0..3] };", // size is no number
        "ATTRIB a = vertex.position;",           // not a parameter
        "PARAM a = program.local[-1];",          // negative
    };
    // Each body sits between a valid vertex header and END, so any parameter found could come only
    // from the body.
    for (const char* body : texts)
        ExpectParameters(std::string("!!ARBvp1.0\n") + body + "\nEND", {});
}

TEST(ShaderSource, CommentsAndRepeatsAreHandled)
{
    // Declarations inside comments are ignored, and a repeated name keeps the local from its first
    // declaration.
    ExpectParameters("!!ARBvp1.0\n# PARAM hidden = program.local[1];\n"
                     "PARAM a = program.local[2]; # PARAM b = program.local[3];\n"
                     "PARAM a = program.local[5];\nEND",
                     {{"a", 2, 1, -1}});
}

// A comment parts the words on either side of it as a blank would, so a
// declaration split by one keeps its name.
TEST(ShaderSource, ACommentTouchingAWordIsABlank)
{
    const struct
    {
        const char* body;
        const char* name;
    } cases[] = {
        {"PARAM# light\nLigthPos = program.local[4];", "LigthPos"},
        {"PARAM LigthPos# light\n= program.local[4];", "LigthPos"},
        {"PARAM\nLigthPos#\n= program.local[4];", "LigthPos"},
        {"PARAM Ligth# split\nPos = program.local[4];", nullptr},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("!!ARBvp1.0\n") + c.body + "\nEND";
        ShaderSource source;
        source.Parse(text.data(), text.size());
        // A comment splitting a name leaves two words, which no longer form a declaration, so
        // nothing is found.
        if (c.name == nullptr) {
            EXPECT_TRUE(source.GetParameters().empty()) << c.body;
            continue;
        }
        ASSERT_EQ(source.GetParameters().size(), 1u) << c.body;
        EXPECT_EQ(source.GetParameters()[0].name, c.name) << c.body;
        EXPECT_EQ(source.GetParameters()[0].firstLocal, 4) << c.body;
    }
}

// The text is as long as its byte count says: a NUL byte does not end it.
TEST(ShaderSource, ReadsPastAnEmbeddedNul)
{
    // The explicit length keeps the string constructor from stopping at the embedded NUL.
    const std::string text("!!ARBvp1.0\n#\0\nPARAM after = program.local[7];\nEND", 48);
    ShaderSource source;
    EXPECT_TRUE(source.Parse(text.data(), text.size()));
    ASSERT_NE(source.Find("after"), nullptr);
    EXPECT_EQ(source.Find("after")->firstLocal, 7);
    EXPECT_EQ(source.Find("missing"), nullptr);
    // A null text is refused whatever length is given.
    EXPECT_FALSE(source.Parse(nullptr, 10));
}
