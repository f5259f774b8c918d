#ifndef TARNHAL_PLATFORM_SHADERGL_H
#define TARNHAL_PLATFORM_SHADERGL_H

class ShaderProgram;
struct ShaderParameter;

#include "platform/ShaderRuntime.h"

// The GL matrices a state-matrix parameter can take.
enum ShaderMatrix
{
    SHADER_MODELVIEW_MATRIX = 4,
    SHADER_PROJECTION_MATRIX = 5,
    SHADER_TEXTURE_MATRIX = 6,
    SHADER_MODELVIEW_PROJECTION_MATRIX = 7,
};

enum ShaderMatrixTransform
{
    SHADER_MATRIX_IDENTITY = 0,
    SHADER_MATRIX_TRANSPOSE = 1,
    SHADER_MATRIX_INVERSE = 2,
    SHADER_MATRIX_INVERSE_TRANSPOSE = 3,
};

// The GL half of the shader runtime, over GL_ARB_vertex_program and
// GL_ARB_fragment_program. Every call needs a current GL context. Null
// programs and parameters are accepted and do nothing; other misuse is
// reported through the runtime's error callback.
//
// Value parameters live in the program's local parameters, so setting one
// binds its program for a moment and then restores the binding that was.
class ShaderGL
{
public:
    // Hands the program text to GL. False, with GL's error position and text
    // reported, when GL refuses it (its GL object is then deleted) or the
    // profile's extension is missing.
    static bool LoadProgram(ShaderProgram* program);
    static bool IsProgramLoaded(const ShaderProgram* program);
    // Deletes the program's GL object; the program is no longer loaded.
    static void DeleteProgram(ShaderProgram* program);
    static void BindProgram(ShaderProgram* program);

    // Enables (disables) GL_VERTEX_PROGRAM_ARB or GL_FRAGMENT_PROGRAM_ARB; a
    // disabled stage runs the fixed function.
    static void EnableProfile(ShaderProfile profile);
    static void DisableProfile(ShaderProfile profile);

    // Writes the four rows of the chosen matrix, computed from the current GL
    // matrices, to a parameter of at least four elements. A singular matrix
    // asked for its inverse leaves the parameter as it was.
    static void SetStateMatrixParameter(ShaderParameter* parameter, ShaderMatrix matrix,
                                        ShaderMatrixTransform transform);
    // (x, y, z, 1).
    static void SetParameter3fv(ShaderParameter* parameter, const float* values);
    // Elements offset to offset + count - 1 of an array parameter, three
    // (w = 1) or four floats each; out-of-range elements set nothing.
    static void SetParameterArray3f(ShaderParameter* parameter, int offset, int count,
                                    const float* values);
    static void SetParameterArray4f(ShaderParameter* parameter, int offset, int count,
                                    const float* values);

    // A texture parameter remembers its GL texture; enabling binds it to the
    // unit the program text declares, disabling unbinds that unit. Texture
    // unit 0 stays the active unit afterwards.
    static void SetTextureParameter(ShaderParameter* parameter, unsigned int texture);
    static void EnableTextureParameter(ShaderParameter* parameter);
    static void DisableTextureParameter(ShaderParameter* parameter);

    // The GL matrices of a state-matrix parameter as 16 floats in row order
    // (element [r * 4 + c]) from GL's column-major matrices. False for a
    // singular matrix asked for its inverse. Split out so it needs no GL.
    static bool ComputeStateMatrix(const float* modelview, const float* projection,
                                   const float* texture, ShaderMatrix matrix,
                                   ShaderMatrixTransform transform, float* rows);

private:
    static void SetElements(ShaderParameter* parameter, int offset, int count, int width,
                            const float* values);
};

#endif
