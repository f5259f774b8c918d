/*
 * Opens a 64 by 64 OpenGL window through SDL so that a GL context exists. It then checks that both
 * ARB profiles are supported and are the latest for their class, while the unknown profile is not
 * supported.
 */
#include "platform/ShaderRuntime.h"

#include <gtest/gtest.h>

#include <SDL.h>

// llvmpipe offers both ARB program extensions, so both profiles are usable.
TEST(ShaderRuntimeGL, BothProfilesAreSupportedByMesa)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_OPENGL), nullptr) << SDL_GetError();

    EXPECT_TRUE(ShaderRuntime::IsProfileSupported(SHADER_PROFILE_ARBVP1));
    EXPECT_TRUE(ShaderRuntime::IsProfileSupported(SHADER_PROFILE_ARBFP1));
    EXPECT_FALSE(ShaderRuntime::IsProfileSupported(SHADER_PROFILE_UNKNOWN));
    EXPECT_EQ(ShaderRuntime::GetLatestProfile(SHADER_CLASS_VERTEX), SHADER_PROFILE_ARBVP1);
    EXPECT_EQ(ShaderRuntime::GetLatestProfile(SHADER_CLASS_FRAGMENT), SHADER_PROFILE_ARBFP1);
    SDL_Quit();
}
