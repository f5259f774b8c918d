#ifndef TARNHAL_CORE_APPLICATION_H
#define TARNHAL_CORE_APPLICATION_H

// What the application sets up at start-up for everyone else: the shader
// runtime's context and profiles, the GL limits, and the console colours of
// the start-up banner.

#include <ostream>
#include <string>

#include "platform/ShaderRuntime.h"

class SceneManager;
class ShaderContext;
class Window;

// Made by InitCg; null / unknown until then (and after a failed start).
extern ShaderContext* CgContext;
extern ShaderProfile VertexProfile;
extern ShaderProfile FragmentProfile;

// GL limits stored at start-up.
extern float MaxAnisotropy;     // 1 unless GL_EXT_texture_filter_anisotropic
extern int MaxTextureUnits;     // texture image units, 1 by default
extern int MaxElementsVertices; // 0 until queried
extern int MaxElementsIndices;  // 0 until queried; bounds ranged index draws

// Installs CgErrorCallback, makes CgContext and picks the two profiles:
// the requested ones when the current GL context supports them, else the best
// supported one of each stage (printing "<name> not supported"). Prints
// "Using '<vertex>', '<fragment>'". False only when no context could be made.
bool InitCg(std::string vertexProfile, std::string fragmentProfile);

// Error callback of the shader runtime: prints "Cg error: " and the error text.
void CgErrorCallback();

// Banner colours for std::cout << ConsoleRed; they write colour codes only
// when standard output is a terminal.
std::ostream& ConsoleRed(std::ostream& stream);
std::ostream& ConsoleGreen(std::ostream& stream);
std::ostream& ConsoleNormal(std::ostream& stream);

// One iteration of the main loop: the tick, a FrameEvent (time step, time,
// the manager and window) posted for the tick after next, the render queue
// flushed, then deferred deletions and a pending scene switch. False when the
// tick ended the game; nothing is posted or drawn then.
bool RunFrame(SceneManager* sceneManager, Window* window);

// Registers the entity types and the resource file extensions of the game
// with the manager, in their fixed order.
void RegisterTypes(SceneManager* sceneManager);

// Writes the product name line and "line is directly written to the file"
// into the named file through stream, whose own buffer is swapped out for the
// file's meanwhile and restored afterwards. Nothing calls it.
void RedirectStream(std::ostream& stream, const std::string& fileName);

#endif
