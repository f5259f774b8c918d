/*
 * Checks, under a real 64x64 OpenGL window opened with SDL, that InitCg adopts the vertex and
 * fragment profiles it is asked for and prints the pair it uses.
 */
#include "core/Application.h"
#include "render/CgRuntime.h"

#include <gtest/gtest.h>

#include <SDL.h>

TEST(ApplicationGL, InitCgUsesTheRequestedProfiles)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // InitCg needs a live GL context here; without one both profiles are refused, as the non-GL
    // test shows.
    ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_OPENGL), nullptr) << SDL_GetError();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(InitCg("arbvp1", "arbfp1"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Using 'arbvp1', 'arbfp1'\n");
    EXPECT_EQ(VertexProfile, SHADER_PROFILE_ARBVP1);
    EXPECT_EQ(FragmentProfile, SHADER_PROFILE_ARBFP1);

    // An unknown name falls back to the stage's best profile.
    testing::internal::CaptureStdout();
    // vp40 gets its own "not supported" line, yet the summary names arbvp1.
    EXPECT_TRUE(InitCg("vp40", "arbfp1"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "vp40 not supported\nUsing 'arbvp1', 'arbfp1'\n");
    SDL_Quit();
}
