// The level root of the debug configuration: loading it from no node is a
// programming error that stops with the condition and the source file.
#include "scene.h"

#include <gtest/gtest.h>

TEST(DebugConfiguration, SceneLoadWithoutANodeStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scene scene;
    EXPECT_DEATH(scene.Load(nullptr, nullptr), "Assertion failed: node, file .*source/scene\\.cpp");
}
