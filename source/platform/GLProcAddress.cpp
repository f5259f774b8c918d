#include "platform/GLProcAddress.h"

#include <GL/glx.h>
#include <SDL.h>
#include <cstring>

namespace {

// Whole-word search of a blank-separated extension list.
bool ListNames(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

const char* GlxExtensions(Display* display)
{
    if (display == nullptr)
        return nullptr;
    return glXQueryExtensionsString(display, DefaultScreen(display));
}

} // namespace

void* GetGLProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

bool HasSwapControlGLX()
{
    Display* display = glXGetCurrentDisplay();
    const char* list = GlxExtensions(display);
    return ListNames(list, "GLX_EXT_swap_control") || ListNames(list, "GLX_MESA_swap_control") ||
           ListNames(list, "GLX_SGI_swap_control");
}

bool SetSwapIntervalGLX(int interval)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    const char* list = GlxExtensions(display);
    if (list == nullptr || drawable == 0)
        return false;

    typedef void (*SwapEXT)(Display*, GLXDrawable, int);
    typedef int (*SwapMESA)(unsigned int);
    typedef int (*SwapSGI)(int);

    if (ListNames(list, "GLX_EXT_swap_control")) {
        SwapEXT swap = reinterpret_cast<SwapEXT>(GetGLProcAddress("glXSwapIntervalEXT"));
        if (swap != nullptr) {
            swap(display, drawable, interval);
            return true;
        }
    }
    if (interval >= 0 && ListNames(list, "GLX_MESA_swap_control")) {
        SwapMESA swap = reinterpret_cast<SwapMESA>(GetGLProcAddress("glXSwapIntervalMESA"));
        if (swap != nullptr)
            return swap(static_cast<unsigned int>(interval)) == 0;
    }
    // The SGI variant refuses an interval of 0, so it can only turn synchronisation on.
    if (interval > 0 && ListNames(list, "GLX_SGI_swap_control")) {
        SwapSGI swap = reinterpret_cast<SwapSGI>(GetGLProcAddress("glXSwapIntervalSGI"));
        if (swap != nullptr)
            return swap(interval) == 0;
    }
    return false;
}
