/*
 * Runs SceneManager against a real OpenGL context. One test clears a frame and reads back a pixel.
 * The other loads a configuration with DDS textures registered, checks that only the cursor
 * texture ends up loaded, and then deletes the manager.
 */
#include "core/SceneManager.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <physfs.h>

#include <string>

#include "core/CfoDocument.h"
#include "core/VirtualFileSystem.h"
#include "gl/Window.h"

// A frame of the manager alone: cleared to grey and shown.
TEST(SceneManagerGL, ClearsTheFrameToGrey)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_OPENGL), nullptr) << SDL_GetError();
    SceneManager manager;
    // PreRender alone clears the frame; the pixel is read from the back buffer before PostRender
    // shows it.
    manager.PreRender(manager.GetRenderQueue());
    unsigned char pixel[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Only red, green and blue are compared; alpha is left unchecked.
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(pixel[c], 76);
        EXPECT_LE(pixel[c], 77);
    }
    manager.PostRender();
    SDL_Quit();
}

// The cursor texture the configuration loads is let go while the manager's
// ResourceManager still exists (a use after free otherwise).
TEST(SceneManagerGL, HoldsTheCursorAndReleasesItFirst)
{
    CfoDocument configuration;
    configuration.Parse("Window={width=64;height=64;}");
    Window window;
    ASSERT_TRUE(window.Init(configuration.FindChild("Window")));
    std::string data = std::string(TARNHAL_SOURCE_DIR) + "/data";
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(data));
    SceneManager* manager = new SceneManager();
    manager->RegisterResourceType<TextureDDS>("dds");
    CfoDocument document;
    document.Parse("r_debug=0;");
    manager->Load(&document, manager->GetResourceManager());
    // Loading this configuration leaves exactly one loaded resource, the cursor texture.
    ASSERT_EQ(manager->GetResourceManager()->GetLoaded().size(), 1u);
    EXPECT_EQ(manager->GetResourceManager()->GetLoaded().front()->GetName(),
              "resources/textures/gui/cursor.dds");
    delete manager;
    PHYSFS_unmount(data.c_str());
}
