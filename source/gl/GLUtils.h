#ifndef TARNHAL_GL_GLUTILS_H
#define TARNHAL_GL_GLUTILS_H

// GL helpers shared by the engine, the world and the GUI: the extension test,
// the GL window test, the textured quad behind GUI elements, debug drawing and
// packed colours. Everything that draws works in immediate mode on the current
// context and saves no GL state beyond what each function states.

#include <string>
#include <vector>

#include "math/kaxisalignedbox.h"
#include "math/kvector2.h"
#include "platform/ExtensionList.h"

// Whether the current context's extension string names `name` as a whole word.
// An empty name or one with a blank is false without a message. Otherwise a
// missing extension, or no context at all, prints
// "!OpenGL extension '<name>' not supported".
bool IsExtensionSupported(const std::string& name);

// Whether a GL window is open to draw in: SDL video started with an OpenGL
// video surface. False in data tools and tests that run without a window.
bool HasGLContext();

// Whether the current context draws on the CPU (Mesa's llvmpipe or softpipe,
// or any renderer that names itself a software rasterizer). False without a
// context.
bool IsSoftwareRenderer();

// One textured quad between the corners (x0, y0) and (x1, y1) with the current
// colour and texture; texture t = 1 lies on the y0 edge.
void DrawQuad(float x0, float y0, float x1, float y1);

// The points of a circle outline of `segments` steps around the origin, as
// (x, y) pairs: angle 0 to 360 degrees and then the closing point (radius, 0).
// Empty for segments <= 0.
std::vector<float> CircleOutline(float radius, int segments);

// Circle outline in the z = 0 plane around (x, y); nothing for segments <= 0.
void DrawCircle(float radius, float x, float y, int segments);

// Filled disc as one GL polygon at height z, centred on (x, y) or on the
// origin; nothing for segments <= 0.
void DrawDisc(float radius, float x, float y, float z, int segments);
void DrawDisc(float radius, float z, int segments);

// A 2D arrow of length `scale` from `position` along `direction`, in the packed
// colour (0xRRGGBBAA).
void DrawArrow(const KVector2& position, const KVector2& direction, float scale,
               unsigned int colour);

// One line of the debug grid, from (x0, y0) to (x1, y1) in the z = 0 plane.
struct GridLine
{
    float x0, y0, x1, y1;
    float width;
};

// The lines of a grid symmetric about the coordinate c, in drawing order:
// one vertical and one horizontal line through c, then the two halves at
// c ± spacing/4 with half the spacing, `levels` times deep.
void GridLines(float c, float spacing, int levels, float extent, std::vector<GridLine>& out);

// Draws the grid of GridLines with each line's width.
void DrawGrid(float c, float spacing, int levels, float extent);

// Red x, green y and blue z axes of the given length, each with a cone at its
// tip. Leaves texturing disabled and the colour blue.
void DrawAxes(float length);

// Wire box of the box's size at its centre.
void DrawBox(KAxisAlignedBox box);

// Channels (0 to 255) of a packed colour 0xRRGGBBAA.
int ColourRed(unsigned int colour);
int ColourGreen(unsigned int colour);
int ColourBlue(unsigned int colour);
int ColourAlpha(unsigned int colour);

#endif
