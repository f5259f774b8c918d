#ifndef TARNHAL_RENDER_CGRUNTIME_H
#define TARNHAL_RENDER_CGRUNTIME_H

// The shader runtime's context and the two profiles, made once at start-up
// and used by every program that is compiled, enabled or bound.

#include <string>

#include "platform/ShaderRuntime.h"

class ShaderContext;

// Made by InitCg; null / unknown until then (and after a failed start).
extern ShaderContext* CgContext;
extern ShaderProfile VertexProfile;
extern ShaderProfile FragmentProfile;

// Installs CgErrorCallback, makes CgContext and picks the two profiles:
// the requested ones when the current GL context supports them, else the best
// supported one of each stage (printing "<name> not supported"). Prints
// "Using '<vertex>', '<fragment>'". False only when no context could be made.
bool InitCg(std::string vertexProfile, std::string fragmentProfile);

// Error callback of the shader runtime: prints "Cg error: " and the error text.
void CgErrorCallback();

#endif
