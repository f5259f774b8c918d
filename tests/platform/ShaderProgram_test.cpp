/*
 * Tests creating a ShaderProgram from ARB program text in a ShaderRuntime context, the named
 * parameters read from that text, and ShaderGL's null handling and state-matrix arithmetic. The
 * fixture installs a callback that records each runtime error as text, so a test can count the
 * errors from one call. SetUp creates a context. TearDown deletes it and removes the callback.
 */
#include "platform/ShaderContext.h"
#include "platform/ShaderGL.h"
#include "platform/ShaderProgram.h"
#include "platform/ShaderRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by Record through the error callback; it is global because the callback takes no
// argument.
std::vector<std::string> errors;

void Record()
{
    errors.push_back(ShaderRuntime::GetErrorString(ShaderRuntime::GetError()));
}

class ShaderProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        errors.clear();
        ShaderRuntime::SetErrorCallback(Record);
        context = ShaderRuntime::CreateContext();
    }
    void TearDown() override
    {
        delete context;
        // Removing the callback stops errors from later tests landing in this vector.
        ShaderRuntime::SetErrorCallback(nullptr);
    }
    ShaderContext* context = nullptr;
};

// The vertex text declares a four-element array M over locals 0 to 3; the fragment text's comment
// gives a texture parameter named map on unit 1.
const char* const vertexText = "!!ARBvp1.0\nPARAM M[4] = { program.local[0..3] };\nEND\n";
const char* const fragmentText = "!!ARBfp1.0\n# texture map 1\nEND\n";

}

TEST_F(ShaderProgramTest, TheEntryMustMatchTheTextAndProfile)
{
    const struct
    {
        const char* text;
        ShaderProfile profile;
        const char* entry;
        bool made;
    } cases[] = {
        {vertexText, SHADER_PROFILE_ARBVP1, "vertex_program", true},
        {fragmentText, SHADER_PROFILE_ARBFP1, "fragment_program", true},
        {fragmentText, SHADER_PROFILE_ARBVP1, "vertex_program", false},
        {vertexText, SHADER_PROFILE_ARBFP1, "fragment_program", false},
        {vertexText, SHADER_PROFILE_ARBVP1, "main", false},
        {vertexText, SHADER_PROFILE_UNKNOWN, "vertex_program", false},
        {"END", SHADER_PROFILE_ARBVP1, "vertex_program", false},
    };
    // Only the first two cases succeed: the header's kind, the profile and the entry
    // vertex_program or fragment_program must all agree, and a text without a header fails. Each
    // failure reports exactly one error.
    for (const auto& c : cases) {
        errors.clear();
        ShaderProgram* program = ShaderProgram::Create(context, c.text, c.profile, c.entry);
        EXPECT_EQ(program != nullptr, c.made) << c.text << " " << c.entry;
        EXPECT_EQ(errors.size(), c.made ? 0u : 1u) << c.text << " " << c.entry;
    }
    // Failed creations add nothing to the context, so only the two successes are counted.
    EXPECT_EQ(context->GetProgramCount(), 2);
}

TEST_F(ShaderProgramTest, AMissingEntryNamesItInTheError)
{
    EXPECT_EQ(ShaderProgram::Create(context, fragmentText, SHADER_PROFILE_ARBVP1, "vertex_program"),
              nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The error text quotes the entry name that could not be used.
    EXPECT_NE(errors[0].find("'vertex_program'"), std::string::npos) << errors[0];
}

TEST_F(ShaderProgramTest, AnInvalidContextMakesNothing)
{
    // Create refuses a deleted context just as it refuses null, reporting one error for each.
    ShaderContext* gone = ShaderRuntime::CreateContext();
    delete gone;
    EXPECT_EQ(ShaderProgram::Create(gone, vertexText, SHADER_PROFILE_ARBVP1, "vertex_program"),
              nullptr);
    EXPECT_EQ(ShaderProgram::Create(nullptr, vertexText, SHADER_PROFILE_ARBVP1, "vertex_program"),
              nullptr);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ShaderProgramTest, ParametersComeFromTheDeclarations)
{
    ShaderProgram* program =
        ShaderProgram::Create(context, fragmentText, SHADER_PROFILE_ARBFP1, "fragment_program");
    ASSERT_NE(program, nullptr);
    ShaderParameter* map = program->GetNamedParameter("map");
    ASSERT_NE(map, nullptr);
    // The parameter points back to its program and takes its texture unit from the comment; lookup
    // by name is case-sensitive.
    EXPECT_EQ(map->program, program);
    EXPECT_EQ(map->info.textureUnit, 1);
    EXPECT_EQ(program->GetNamedParameter("Map"), nullptr);
    EXPECT_FALSE(program->IsCompiled());
    program->Compile();
    EXPECT_TRUE(program->IsCompiled());
    // Compiling marks the program as compiled but does not load it into GL.
    EXPECT_FALSE(ShaderGL::IsProgramLoaded(program));
}

// Null programs and parameters are ignored without an error and without GL.
TEST_F(ShaderProgramTest, NullsAreIgnored)
{
    const float values[12] = {};
    ShaderGL::BindProgram(nullptr);
    ShaderGL::SetParameter3fv(nullptr, values);
    ShaderGL::SetParameterArray4f(nullptr, 0, 3, values);
    ShaderGL::SetStateMatrixParameter(nullptr, SHADER_MODELVIEW_MATRIX, SHADER_MATRIX_INVERSE);
    ShaderGL::SetTextureParameter(nullptr, 3);
    ShaderGL::EnableTextureParameter(nullptr);
    EXPECT_FALSE(ShaderGL::LoadProgram(nullptr));
    EXPECT_TRUE(errors.empty());
}

// ComputeStateMatrix takes three matrices in GL column-major order and writes the chosen matrix,
// or its inverse or transpose, as rows; it returns false when no inverse exists.
TEST(ShaderGLMatrices, RowsOfTheChosenMatrix)
{
    // GL order (column-major): a translation by (1, 2, 3) and a scale by 2.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float rows[16];

    ASSERT_TRUE(ShaderGL::ComputeStateMatrix(translate, identity, identity, SHADER_MODELVIEW_MATRIX,
                                             SHADER_MATRIX_IDENTITY, rows));
    EXPECT_EQ(rows[3], 1.0f); // row 0 ends with the x translation
    EXPECT_EQ(rows[7], 2.0f);
    EXPECT_EQ(rows[11], 3.0f);

    ASSERT_TRUE(ShaderGL::ComputeStateMatrix(translate, identity, identity, SHADER_MODELVIEW_MATRIX,
                                             SHADER_MATRIX_INVERSE, rows));
    // The inverse of a translation by (1, 2, 3) is a translation by (-1, -2, -3).
    EXPECT_EQ(rows[3], -1.0f);
    EXPECT_EQ(rows[7], -2.0f);
    EXPECT_EQ(rows[11], -3.0f);

    // Projection × model-view: the scale applies after the translation.
    ASSERT_TRUE(ShaderGL::ComputeStateMatrix(translate, scale, identity,
                                             SHADER_MODELVIEW_PROJECTION_MATRIX,
                                             SHADER_MATRIX_IDENTITY, rows));
    // Scale 2 applied after translate (1, 2, 3) gives a diagonal of 2 and a translation column of
    // (2, 4, 6), with 1 in the corner.
    EXPECT_EQ(rows[0], 2.0f);
    EXPECT_EQ(rows[3], 2.0f);
    EXPECT_EQ(rows[7], 4.0f);
    EXPECT_EQ(rows[11], 6.0f);
    EXPECT_EQ(rows[15], 1.0f);

    ASSERT_TRUE(ShaderGL::ComputeStateMatrix(translate, identity, identity, SHADER_MODELVIEW_MATRIX,
                                             SHADER_MATRIX_TRANSPOSE, rows));
    // Transposed, the x translation moves from the end of row 0 to the start of row 3, index 12.
    EXPECT_EQ(rows[12], 1.0f);

    const float zero[16] = {};
    // A zero matrix has no inverse, so the call returns false.
    EXPECT_FALSE(ShaderGL::ComputeStateMatrix(zero, identity, identity, SHADER_MODELVIEW_MATRIX,
                                              SHADER_MATRIX_INVERSE, rows));
}
