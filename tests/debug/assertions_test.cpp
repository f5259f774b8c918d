// The debug configuration: its assertions stop the program with the failed
// condition, and its quit key is "q".
#include "core/SceneManager.h"
#include "math/kaxisalignedbox.h"
#include "math/kmatrix4.h"
#include "math/kvector3.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Keeps the compiler from proving the index out of range at compile time.
std::size_t Index(std::size_t i)
{
    static volatile std::size_t sink;
    sink = i;
    return sink;
}

}

TEST(DebugConfiguration, IndexPastTheEndStopsWithTheCondition)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KVector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v[Index(2)], 3.0f);
    EXPECT_DEATH(v[Index(3)] = 0.0f, "i < 3");
    KMatrix4 m = KMatrix4::IDENTITY;
    EXPECT_DEATH(m[Index(4)][0] = 0.0f, "iRow < 4");
}

TEST(DebugConfiguration, DivisionByZeroStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KVector3 v(1.0f, 2.0f, 3.0f);
    float zero = static_cast<float>(Index(0));
    EXPECT_DEATH(v = v / zero, "fScalar != 0");
}

TEST(DebugConfiguration, QuitKeyIsQ)
{
    EXPECT_EQ(SceneManager::QuitKey, SDLK_q);
}
