/*
 * Implements the GL helpers on top of immediate-mode GL and the SDL 1.2 video surface. The context
 * checks read GL strings only when called. The drawing functions send vertices straight to the
 * current context, and those that transform wrap the change in a matrix push and pop. GridLines
 * and CircleOutline compute their geometry into vectors with no GL calls, and the drawing
 * functions that use them only issue the result. DrawQuad keeps its vertex positions in file-level
 * arrays that GL reads during glDrawArrays.
 */
#include "gl/GLUtils.h"

#include "gl/GLEntryPoints.h"
#include "math/kaxisalignedbox.h"
#include "math/kmath.h"
#include "math/kvector2.h"
#include "math/kvector3.h"
#include "platform/AuxShapes.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// DrawQuad's arrays: positions rewritten on each call, texture coordinates fixed.
float QuadVertices[8];
// Pairs follow DrawQuad's corner order (x0,y0), (x0,y1), (x1,y1), (x1,y0), so those corners get t
// = 1, 0, 0, 1 and s = 0, 0, 1, 1.
const float QuadTexCoords[8] = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f};

} // namespace

bool IsExtensionSupported(const std::string& name)
{
    // Such names are rejected before glGetString is called, so no message is printed for them.
    if (name.empty() || name.find(' ') != std::string::npos)
        return false;
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ExtensionListHas(list, name.c_str()))
        return true;
    // Printed on every failed call, not once per name.
    std::cout << "!OpenGL extension '" << name << "' not supported" << std::endl;
    return false;
}

bool HasGLContext()
{
    // The video surface is only asked for once SDL's video subsystem has been started.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const SDL_Surface* surface = SDL_GetVideoSurface();
    // The SDL_OPENGL flag tells a GL window apart from a plain SDL surface.
    return surface != nullptr && (surface->flags & SDL_OPENGL) != 0;
}

bool IsSoftwareRenderer()
{
    if (!HasGLContext())
        return false;
    const GLubyte* name = glGetString(GL_RENDERER);
    if (name == nullptr)
        return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    // A case-sensitive substring match, so any renderer string that merely contains one of these
    // names counts.
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (renderer.find(software) != std::string::npos)
            return true;
    return false;
}

void DrawQuad(float x0, float y0, float x1, float y1)
{
    // Both client arrays are enabled here and disabled at the end, so they are off afterwards even
    // if the caller had them on.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const float positions[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
    std::memcpy(QuadVertices, positions, sizeof(QuadVertices));
    glVertexPointer(2, GL_FLOAT, 0, QuadVertices);
    glTexCoordPointer(2, GL_FLOAT, 0, QuadTexCoords);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

std::vector<float> CircleOutline(float radius, int segments)
{
    std::vector<float> points;
    if (segments <= 0)
        return points;
    const float step = 360.0f / static_cast<float>(segments);
    // Example: segments = 4 gives step 90 and angles 0, 90, 180, 270, 360, five pairs. When
    // rounding carries the running sum past 360, the last loop point is dropped and the closing
    // pair ends the outline instead.
    for (float a = 0.0f; a <= 360.0f; a += step) {
        points.push_back(std::cos(a * KMath::PI / 180.0f) * radius);
        points.push_back(std::sin(a * KMath::PI / 180.0f) * radius);
        // With millions of segments the float sum stops growing short of 360.
        if (a + step == a)
            break;
    }
    // Appended every time, so an outline that already reached 360 ends with a near-copy of its
    // first point.
    points.push_back(radius);
    points.push_back(0.0f);
    return points;
}

void DrawCircle(float radius, float x, float y, int segments)
{
    if (segments <= 0)
        return;
    const std::vector<float> points = CircleOutline(radius, segments);
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glBegin(GL_LINE_STRIP);
    // Reads whole (x, y) pairs only, one strip vertex each.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        glVertex2f(points[i], points[i + 1]);
    glEnd();
    glPopMatrix();
}

void DrawDisc(float radius, float x, float y, float z, int segments)
{
    if (segments <= 0)
        return;
    const float step = 360.0f / static_cast<float>(segments);
    glBegin(GL_POLYGON);
    // Example: segments = 4 gives corners at 0, 90, 180 and 270 degrees; GL_POLYGON closes the
    // shape itself, so no point at 360 is sent.
    for (int i = 0; i < segments; ++i) {
        const float a = i * step * KMath::PI / 180.0f;
        glVertex3f(x + std::cos(a) * radius, y + std::sin(a) * radius, z);
    }
    glEnd();
}

void DrawDisc(float radius, float z, int segments)
{
    DrawDisc(radius, 0.0f, 0.0f, z, segments);
}

void DrawArrow(const KVector2& position, const KVector2& direction, float scale,
               unsigned int colour)
{
    // ATan2 gives radians and glRotatef takes degrees; after the rotation the arrow's local +x
    // lies along direction.
    const float angle = KMath::RadiansToDegrees(KMath::ATan2(direction.y, direction.x));
    glPushMatrix();
    glTranslatef(position.x, position.y, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(scale, scale, 1.0f);
    glColor4ub(static_cast<GLubyte>(ColourRed(colour)), static_cast<GLubyte>(ColourGreen(colour)),
               static_cast<GLubyte>(ColourBlue(colour)), static_cast<GLubyte>(ColourAlpha(colour)));
    // Shaft from 0 to 1 on local x, and two head strokes from the tip back to x = 0.75 at y =
    // ±0.2, all scaled by scale.
    glBegin(GL_LINES);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(0.75f, 0.2f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(0.75f, -0.2f);
    glEnd();
    glPopMatrix();
}

void DrawAxes(float length)
{
    // Per axis: colour, end point, and the rotation turning the cone's +z onto it.
    const struct
    {
        float r, g, b;
        float x, y, z;
        float angle, ax, ay, az;
    } axes[] = {{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 90.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, -90.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 90.0f, 0.0f, 0.0f, 1.0f}};
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    for (const auto& axis : axes) {
        glColor3f(axis.r, axis.g, axis.b);
        glPushMatrix();
        // Translating before rotating turns each cone about the axis tip rather than about the
        // origin.
        glTranslatef(axis.x * length, axis.y * length, axis.z * length);
        glRotatef(axis.angle, axis.ax, axis.ay, axis.az);
        AuxSolidCone(0.1 * length, 0.5 * length);
        glPopMatrix();
        glBegin(GL_LINES);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(axis.x * length, axis.y * length, axis.z * length);
        glEnd();
    }
    // Pops the outer push, restoring the matrix even though each axis already popped its own.
    glPopMatrix();
}

void DrawBox(KAxisAlignedBox box)
{
    const KVector3 centre = box.GetCenter();
    const KVector3 size = box.GetSize();
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    AuxWireBox(size.x, size.y, size.z);
    glPopMatrix();
}

void GridLines(float c, float spacing, int levels, float extent, std::vector<GridLine>& out)
{
    // Width is 4 for any pair at c == 0, 2 for a call with levels == 1, and 1 otherwise. Example:
    // c = 0, spacing = 100, levels = 2 gives the pair at 0 (width 4), pairs at ±25 (width 2), then
    // pairs at ±12.5 and ±37.5 (width 1), 14 lines in all.
    float width = 1.0f;
    if (c == 0.0f)
        width = 4.0f;
    else if (levels == 1)
        width = 2.0f;
    out.push_back(GridLine{c, extent / 2.0f, c, -extent / 2.0f, width});
    out.push_back(GridLine{extent / 2.0f, c, -extent / 2.0f, c, width});
    // levels <= 0 ends the recursion after its pair, so the total is 2 * (2^(levels+1) - 1) lines
    // and a negative levels acts as 0.
    if (levels > 0) {
        GridLines(c + spacing / 4.0f, spacing / 2.0f, levels - 1, extent, out);
        GridLines(c - spacing / 4.0f, spacing / 2.0f, levels - 1, extent, out);
    }
}

void DrawGrid(float c, float spacing, int levels, float extent)
{
    std::vector<GridLine> lines;
    GridLines(c, spacing, levels, extent, lines);
    for (const GridLine& line : lines) {
        // glLineWidth may not be called between glBegin and glEnd, so each line gets its own pair;
        // the last line's width stays set afterwards.
        glLineWidth(line.width);
        glBegin(GL_LINES);
        glVertex2f(line.x0, line.y0);
        glVertex2f(line.x1, line.y1);
        glEnd();
    }
}

int ColourRed(unsigned int colour)
{
    // Example: 0x11223344 gives red 17, green 34, blue 51 and alpha 68.
    return static_cast<int>((colour >> 24) & 0xFFu);
}

int ColourGreen(unsigned int colour)
{
    return static_cast<int>((colour >> 16) & 0xFFu);
}

int ColourBlue(unsigned int colour)
{
    return static_cast<int>((colour >> 8) & 0xFFu);
}

int ColourAlpha(unsigned int colour)
{
    return static_cast<int>(colour & 0xFFu);
}
