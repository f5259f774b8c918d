#include "gl/Window.h"

#include "core/CfoNode.h"
#include "gl/GLEntryPoints.h"

#include <SDL.h>
#include <cstdio>
#include <iostream>

int ScreenWidth = 800;
int ScreenHeight = 600;
int VirtualWidth = 800;
int VirtualHeight = 600;

Window::Window() : mFullscreen(false), mBitsPerPixel(32), mMultisample(0) {}

Window::~Window()
{
    // The context goes with SDL; nothing may use the old entry points.
    GLExt.Clear();
    SDL_Quit();
}

bool Window::Init(const CfoNode* node)
{
    if (node == nullptr) {
        std::cout << "Window configuration node not defined" << std::endl;
        return false;
    }
    node->ReadBool("fullscreen", &mFullscreen);
    node->ReadInt("width", &ScreenWidth);
    node->ReadInt("height", &ScreenHeight);
    node->ReadUnsigned("multisample", &mMultisample);
    if (Create(ScreenWidth, ScreenHeight, 32, mFullscreen, true) < 0)
        return false;
    SetViewport(0, 0, ScreenWidth, ScreenHeight);
    VirtualWidth = 1024;
    VirtualHeight = 768;
    return true;
}

void Window::SetAttributes() const
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (mMultisample != 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, static_cast<int>(mMultisample));
    } else {
        // SDL keeps attributes across a failed mode, so a retry must undo them.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    }
}

int Window::Create(int width, int height, int bitsPerPixel, bool fullscreen, bool joystick)
{
    mBitsPerPixel = bitsPerPixel;
    mFullscreen = fullscreen;
    ScreenWidth = VirtualWidth = width;
    ScreenHeight = VirtualHeight = height;

    // SDL starts here, once, without its signal parachute: the game handles no
    // signals, and a crash should leave its core dump.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == -1) {
        std::printf("! SDL:Initiation failed: %s.\n", SDL_GetError());
        std::fflush(stdout);
        return -1;
    }
    if (joystick) {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_JoystickEventState(SDL_ENABLE);
    }
    Uint32 flags = SDL_HWSURFACE | SDL_OPENGL;
    if (mFullscreen)
        flags |= SDL_FULLSCREEN;

    // SDL takes 0 as "the current display size"; a negative size means the same.
    const int askWidth = ScreenWidth > 0 ? ScreenWidth : 0;
    const int askHeight = ScreenHeight > 0 ? ScreenHeight : 0;
    SetAttributes();
    SDL_Surface* surface = SDL_SetVideoMode(askWidth, askHeight, mBitsPerPixel, flags);
    if (surface == nullptr && mMultisample != 0) {
        std::cout << "SDL Video mode with " << mMultisample
                  << " samples failed, trying without multisampling: " << SDL_GetError()
                  << std::endl;
        mMultisample = 0;
        SetAttributes();
        surface = SDL_SetVideoMode(askWidth, askHeight, mBitsPerPixel, flags);
    }
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        std::cout << "SDL Video mode failed: " << SDL_GetError() << std::endl;
        SDL_Quit();
        return -1;
    }
    // The rest of the game divides by these, so they are what SDL opened.
    ScreenWidth = surface->w;
    ScreenHeight = surface->h;
    GLExt.Load();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_SetCaption("Orlec", nullptr);
    return 1;
}

void Window::SetViewport(int x, int y, int width, int height)
{
    // Only through an advertised swap-control extension: an unadvertised
    // entry point can end the process.
    if (GLExt.SwapInterval != nullptr)
        GLExt.SwapInterval(0);
    glViewport(x, y, width, height);
    if (mMultisample != 0)
        glEnable(GL_MULTISAMPLE_ARB);
}

void Window::PrintInfo() const
{
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::cout << "Vendor: " << (vendor ? vendor : "") << std::endl;
    std::cout << "Renderer: " << (renderer ? renderer : "") << std::endl;
    std::cout << "Version: " << (version ? version : "") << std::endl;
}

void Window::SetOrtho2D()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-(VirtualWidth / 2), VirtualWidth / 2, -(VirtualHeight / 2), VirtualHeight / 2, 1.0,
            0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Window::SwapBuffers()
{
    SDL_GL_SwapBuffers();
}
