#ifndef TARNHAL_PLATFORM_SHADERPARAMETER_H
#define TARNHAL_PLATFORM_SHADERPARAMETER_H

#include "platform/ShaderSource.h"

class ShaderProgram;

// A named parameter of a program, owned by that program and valid as long as
// it is. Set through ShaderGL.
struct ShaderParameter
{
    ShaderProgram* program = nullptr;
    ShaderParameterInfo info;
    unsigned int texture = 0; // GL texture name of a texture parameter; 0 unset
};

#endif
