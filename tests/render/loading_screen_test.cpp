#include "render/LoadingScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Loaders show the loading screen from data tools and tests too, where no GL
// window exists: it must draw nothing, print nothing and return.
TEST(LoadingScreen, WithoutAGLWindowDoesNothing)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const struct
    {
        const char* what;
        std::function<bool()> setUp;
    } cases[] = {
        {"SDL not started", [] { return true; }},
        {"video started, no surface", [] { return SDL_Init(SDL_INIT_VIDEO) == 0; }},
        {"surface without OpenGL",
         [] {
             return SDL_Init(SDL_INIT_VIDEO) == 0 &&
                    SDL_SetVideoMode(64, 64, 0, SDL_SWSURFACE) != nullptr;
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.setUp()) << c.what << ": " << SDL_GetError();
        testing::internal::CaptureStdout();
        ShowLoadingScreen("Loading...", true);
        ShowLoadingScreen("Loading...", false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
        SDL_Quit();
    }
}

} // namespace
