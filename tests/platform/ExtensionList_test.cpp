/*
 * Tests ExtensionListHas on blank-separated lists. A name counts only as a whole word, so a longer
 * name or one with a prefix does not match it. An empty or null list or name always answers false.
 */
#include "platform/ExtensionList.h"

#include <gtest/gtest.h>

// One search serves the GL, GLX and shader-profile checks.
TEST(ExtensionListHas, MatchesWholeWordsOnly)
{
    const struct
    {
        const char* list;
        const char* name;
        bool has;
    } cases[] = {
        {"GL_ARB_multitexture_extra", "GL_ARB_multitexture", false},
        {"GL_ARB_multitexture_extra GL_ARB_multitexture", "GL_ARB_multitexture", true},
        {"GL_ARB_multitexture GL_EXT_x", "GL_ARB_multitexture", true},
        {"XGL_ARB_multitexture", "GL_ARB_multitexture", false},
        {"GL_A GL_B ", "GL_B", true},
        {"aaa", "aa", false},
        {"", "GL_A", false},
        {nullptr, "GL_A", false},
        {"GL_A", "", false},
        {"GL_A", nullptr, false},
        {"GLX_EXT_swap_control_tear GLX_EXT_swap_control", "GLX_EXT_swap_control", true},
        {"GLX_EXT_swap_control_tear", "GLX_EXT_swap_control", false},
    };
    // Each failure prints the list and the name, showing a null pointer as (null) so that no null
    // pointer is ever streamed.
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionListHas(c.list, c.name), c.has)
            << (c.list ? c.list : "(null)") << " / " << (c.name ? c.name : "(null)");
}
