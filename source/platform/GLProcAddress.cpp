/*
 * Wraps GL procedure lookup and the GLX swap-control extensions for the current context. Extension
 * names come from the GLX extension string of the current display, searched whole-word by
 * ExtensionListHas. An entry point is looked up only after its extension is named.
 */
#include "platform/GLProcAddress.h"

#include "platform/ExtensionList.h"

#include <GL/glx.h>
#include <SDL.h>
#include <cstring>

namespace {

const char* GlxExtensions(Display* display)
{
    // Without a current display the list is null, and ExtensionListHas treats a null list as
    // naming nothing.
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
    return ExtensionListHas(list, "GLX_EXT_swap_control") ||
           ExtensionListHas(list, "GLX_MESA_swap_control") ||
           ExtensionListHas(list, "GLX_SGI_swap_control");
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

    // This variant is tried first. It alone takes the display and drawable and returns nothing, so
    // success is assumed once it has been called.
    if (ExtensionListHas(list, "GLX_EXT_swap_control")) {
        SwapEXT swap = reinterpret_cast<SwapEXT>(GetGLProcAddress("glXSwapIntervalEXT"));
        if (swap != nullptr) {
            swap(display, drawable, interval);
            return true;
        }
    }
    // This entry point takes an unsigned interval, so a negative value skips it; a zero return
    // counts as success.
    if (interval >= 0 && ExtensionListHas(list, "GLX_MESA_swap_control")) {
        SwapMESA swap = reinterpret_cast<SwapMESA>(GetGLProcAddress("glXSwapIntervalMESA"));
        if (swap != nullptr)
            return swap(static_cast<unsigned int>(interval)) == 0;
    }
    // The SGI variant refuses an interval of 0, so it can only turn synchronisation on.
    if (interval > 0 && ExtensionListHas(list, "GLX_SGI_swap_control")) {
        SwapSGI swap = reinterpret_cast<SwapSGI>(GetGLProcAddress("glXSwapIntervalSGI"));
        if (swap != nullptr)
            return swap(interval) == 0;
    }
    return false;
}
