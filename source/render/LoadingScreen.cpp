/*
 * Draws a single loading frame while nothing else renders. It optionally clears, sets a y-down
 * orthographic projection over the virtual resolution, draws a dark-blue bar with a white outline
 * and the message in the default font, then swaps buffers. It does nothing without a GL context.
 */
#include "render/LoadingScreen.h"

#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "render/FontResource.h"
#include "resources/ResourceHandle.h"

#include <SDL.h>

void ShowLoadingScreen(const std::string& message, bool clear)
{
    if (!HasGLContext())
        return;
    const int vw = VirtualWidth;
    const int vh = VirtualHeight;
    if (clear) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top is 0 and bottom is vh, so y grows downward in virtual pixels.
    glOrtho(0.0, vw, vh, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);

    // For example, at 800x600 the bar is 320x48 around (400, 300), spanning x 240–560 and y
    // 276–324.
    const float barWidth = vw * 0.4f;
    const float barHeight = vh * 0.08f;
    const float cx = static_cast<float>(vw / 2);
    const float cy = static_cast<float>(vh / 2);
    const float x0 = cx - barWidth / 2.0f;
    const float y0 = cy - barHeight / 2.0f;
    const float x1 = cx + barWidth / 2.0f;
    const float y1 = cy + barHeight / 2.0f;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.3f, 1.0f);
    DrawQuad(x0, y0, x1, y1);
    // The same quad is drawn again as lines for the outline; fill mode is restored afterwards
    // because the polygon mode is global state.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawQuad(x0, y0, x1, y1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    // DrawText mirrors y, so the text lands at cy - barHeight / 4 on screen.
    ResourceHandle<FontResource>::DefaultResource.DrawText(message, 0.5f, cx - barWidth / 2.5f,
                                                           -cy + barHeight / 4.0f);
    // The swap shows the frame at once, so it appears during loading before any later frame is
    // drawn.
    SDL_GL_SwapBuffers();
}
