/*
 * Tests ShaderRuntime without a GL context: profile names and classes, whole-name extension
 * matching for profile support, context validity after deletion, and error reporting. Errors reach
 * a callback set with SetErrorCallback, which here reads the pending error with GetError and
 * stores its text. Reading an error clears it. With no callback set, the error stays pending.
 */
#include "platform/ShaderContext.h"
#include "platform/ShaderRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the callback has no argument that could carry a destination.
std::vector<std::string> reported;

void RecordError()
{
    ShaderError error = ShaderRuntime::GetError();
    reported.push_back(ShaderRuntime::GetErrorString(error));
}

}

TEST(ShaderRuntime, NamesTheTwoProfiles)
{
    EXPECT_EQ(ShaderRuntime::GetProfile("arbvp1"), SHADER_PROFILE_ARBVP1);
    EXPECT_EQ(ShaderRuntime::GetProfile("arbfp1"), SHADER_PROFILE_ARBFP1);
    // Profile names match case-sensitively; an unknown name gives SHADER_PROFILE_UNKNOWN, whose
    // string is null.
    EXPECT_EQ(ShaderRuntime::GetProfile("ARBVP1"), SHADER_PROFILE_UNKNOWN);
    EXPECT_EQ(ShaderRuntime::GetProfile("vp40"), SHADER_PROFILE_UNKNOWN);
    EXPECT_STREQ(ShaderRuntime::GetProfileString(SHADER_PROFILE_ARBVP1), "arbvp1");
    EXPECT_STREQ(ShaderRuntime::GetProfileString(SHADER_PROFILE_ARBFP1), "arbfp1");
    EXPECT_EQ(ShaderRuntime::GetProfileString(SHADER_PROFILE_UNKNOWN), nullptr);
    EXPECT_EQ(ShaderRuntime::GetProfileClass(SHADER_PROFILE_ARBFP1), SHADER_CLASS_FRAGMENT);
    EXPECT_EQ(ShaderRuntime::GetProfileClass(SHADER_PROFILE_ARBVP1), SHADER_CLASS_VERTEX);
}

TEST(ShaderRuntime, ProfileSupportNeedsTheWholeExtensionName)
{
    struct Case
    {
        ShaderProfile profile;
        const char* extensions;
        bool supported;
    } cases[] = {
        {SHADER_PROFILE_ARBVP1, "GL_ARB_multitexture GL_ARB_vertex_program", true},
        {SHADER_PROFILE_ARBVP1, "GL_ARB_vertex_program_extra", false},
        {SHADER_PROFILE_ARBVP1, "GL_ARB_vertex_program_extra GL_ARB_vertex_program", true},
        {SHADER_PROFILE_ARBVP1, "XGL_ARB_vertex_program", false},
        {SHADER_PROFILE_ARBFP1, "GL_ARB_vertex_program", false},
        {SHADER_PROFILE_ARBFP1, "GL_ARB_fragment_program ", true},
        {SHADER_PROFILE_UNKNOWN, "GL_ARB_vertex_program GL_ARB_fragment_program", false},
        {SHADER_PROFILE_ARBVP1, nullptr, false},
        {SHADER_PROFILE_ARBVP1, "", false},
    };
    // SupportedBy checks a given extension string, so it needs no GL. arbvp1 needs
    // GL_ARB_vertex_program and arbfp1 needs GL_ARB_fragment_program, each as a whole word.
    for (const Case& c : cases)
        EXPECT_EQ(ShaderRuntime::SupportedBy(c.profile, c.extensions), c.supported)
            << (c.extensions ? c.extensions : "(null)");
}

TEST(ShaderRuntime, ContextsAreValidUntilDeleted)
{
    EXPECT_FALSE(ShaderRuntime::IsContext(nullptr));
    ShaderContext* context = ShaderRuntime::CreateContext();
    ASSERT_NE(context, nullptr);
    ShaderContext* other = ShaderRuntime::CreateContext();
    EXPECT_TRUE(ShaderRuntime::IsContext(context));
    // Deleting one context invalidates that context only.
    delete context;
    EXPECT_FALSE(ShaderRuntime::IsContext(context));
    EXPECT_TRUE(ShaderRuntime::IsContext(other));
    delete other;
}

TEST(ShaderRuntime, ErrorsReachTheCallbackWithTheirDetail)
{
    reported.clear();
    ShaderRuntime::SetErrorCallback(RecordError);
    // The compile detail is appended after a space to the error's fixed text, and
    // SetOptimalOptions reports an invalid profile only for SHADER_PROFILE_UNKNOWN.
    ShaderRuntime::ReportError(SHADER_COMPILE_ERROR, "(3) : line 3, column 1: invalid instruction");
    ShaderRuntime::SetOptimalOptions(SHADER_PROFILE_UNKNOWN);
    ShaderRuntime::SetOptimalOptions(SHADER_PROFILE_ARBVP1);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0],
              "The compile returned an error. (3) : line 3, column 1: invalid instruction");
    EXPECT_EQ(reported[1], "Invalid profile.");
    // Reading the error clears it.
    EXPECT_EQ(ShaderRuntime::GetError(), SHADER_NO_ERROR);
    EXPECT_STREQ(ShaderRuntime::GetErrorString(SHADER_NO_ERROR), "No error.");

    ShaderRuntime::SetErrorCallback(nullptr);
    // With no callback the error is still stored, so GetError returns it afterwards.
    ShaderRuntime::ReportError(SHADER_INVALID_PROGRAM, "");
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(ShaderRuntime::GetError(), SHADER_INVALID_PROGRAM);
}

TEST(ShaderRuntime, NoProfileWithoutAGLContext)
{
    // With no GL context created, no profile is supported and no latest profile exists, unlike the
    // GL test, which opens a window first.
    EXPECT_FALSE(ShaderRuntime::IsProfileSupported(SHADER_PROFILE_ARBVP1));
    EXPECT_EQ(ShaderRuntime::GetLatestProfile(SHADER_CLASS_FRAGMENT), SHADER_PROFILE_UNKNOWN);
}
