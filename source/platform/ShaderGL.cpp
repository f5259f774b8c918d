/*
 * Implements ShaderGL over the ARB program extensions, calling through one file-wide table of
 * entry points that LoadProgram refills. Binding and every value setter go through Loaded, so a
 * program must load successfully before its parameters can be written. Every value setter ends in
 * SetElements, which checks the element range, binds the program if needed, writes four floats per
 * local parameter and restores the earlier binding. Matrix parameters are converted to row order
 * by helpers that need no GL.
 */
#include "platform/ShaderGL.h"

#include "platform/GLProcAddress.h"
#include "platform/ShaderParameter.h"
#include "platform/ShaderProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Entry points of the program extensions, looked up when a program is loaded
// and trusted only while the extension string names the extension.
struct ProgramCalls
{
    PFNGLGENPROGRAMSARBPROC GenPrograms = nullptr;
    PFNGLDELETEPROGRAMSARBPROC DeletePrograms = nullptr;
    PFNGLBINDPROGRAMARBPROC BindProgram = nullptr;
    PFNGLPROGRAMSTRINGARBPROC ProgramString = nullptr;
    PFNGLGETPROGRAMIVARBPROC GetProgramiv = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FVARBPROC ProgramLocalParameter4fv = nullptr;
    PFNGLACTIVETEXTUREARBPROC ActiveTexture = nullptr;
};

// Shared by all programs and contexts; a later load with another profile overwrites the same
// entries.
ProgramCalls calls;

template <typename T>
void Lookup(T& slot, const char* name)
{
    slot = reinterpret_cast<T>(GetGLProcAddress(name));
}

bool LoadCalls(ShaderProfile profile)
{
    // An unsupported profile leaves the table untouched, so entries from an earlier load stay in
    // place.
    if (!ShaderRuntime::IsProfileSupported(profile))
        return false;
    Lookup(calls.GenPrograms, "glGenProgramsARB");
    Lookup(calls.DeletePrograms, "glDeleteProgramsARB");
    Lookup(calls.BindProgram, "glBindProgramARB");
    Lookup(calls.ProgramString, "glProgramStringARB");
    Lookup(calls.GetProgramiv, "glGetProgramivARB");
    Lookup(calls.ProgramLocalParameter4fv, "glProgramLocalParameter4fvARB");
    // glActiveTextureARB belongs to a separate extension, so it is looked up only when the
    // extension string names that extension; padding the list and the name with blanks makes the
    // find whole-word.
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    std::string extensions = list ? list : "";
    if ((" " + extensions + " ").find(" GL_ARB_multitexture ") != std::string::npos)
        Lookup(calls.ActiveTexture, "glActiveTextureARB");
    // ActiveTexture is optional because texture parameters on unit 0 work without it.
    return calls.GenPrograms && calls.DeletePrograms && calls.BindProgram && calls.ProgramString &&
           calls.GetProgramiv && calls.ProgramLocalParameter4fv;
}

// Loaded needs both a non-zero GL name and a bind entry point, because every caller goes on to
// call through the table.
bool Loaded(const ShaderProgram* program)
{
    return program != nullptr && program->GetName() != 0 && calls.BindProgram != nullptr;
}

// Binds the program to its target and returns what was bound before.
GLint BindForUpdate(const ShaderProgram* program)
{
    GLint previous = 0;
    calls.GetProgramiv(program->GetTarget(), GL_PROGRAM_BINDING_ARB, &previous);
    // Skips the bind when this program is already current at its target, and RestoreBinding makes
    // the same check.
    if (static_cast<GLuint>(previous) != program->GetName())
        calls.BindProgram(program->GetTarget(), program->GetName());
    return previous;
}

void RestoreBinding(const ShaderProgram* program, GLint previous)
{
    if (static_cast<GLuint>(previous) != program->GetName())
        calls.BindProgram(program->GetTarget(), static_cast<GLuint>(previous));
}

// c = a × b, all row-major.
void Multiply(const float* a, const float* b, float* c)
{
    // Element (r, k) is row r of a dotted with column k of b, e.g. c[1] = a[0]b[1] + a[1]b[5] +
    // a[2]b[9] + a[3]b[13].
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
                sum += a[r * 4 + i] * b[i * 4 + k];
            c[r * 4 + k] = sum;
        }
}

void Transpose(const float* m, float* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = m[c * 4 + r];
}

// Inverse by Gauss-Jordan elimination with partial pivoting.
bool Invert(const float* m, float* out)
{
    // Builds the augmented rows [m | I] in double; once the left half is reduced to the identity,
    // the right half holds the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            a[r][c] = c < 4 ? m[r * 4 + c] : (c - 4 == r ? 1.0 : 0.0);
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // An exact zero pivot means no remaining row can clear this column, so the matrix is
        // singular and out is left unwritten.
        if (a[pivot][col] == 0.0)
            return false;
        for (int c = 0; c < 8; ++c)
            std::swap(a[col][c], a[pivot][c]);
        // Scales the pivot row so its pivot becomes 1, then subtracts multiples of it from every
        // other row to zero the rest of the column.
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            const double factor = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = static_cast<float>(a[r][c + 4]);
    return true;
}

bool IsValueParameter(const ShaderParameter* parameter)
{
    // A negative texture unit marks a value parameter; a value of zero or more is the unit that a
    // texture parameter binds to.
    if (parameter->info.textureUnit < 0)
        return true;
    ShaderRuntime::ReportError(SHADER_INVALID_PARAMETER,
                               "'" + parameter->info.name + "' is a texture parameter");
    return false;
}

bool IsTextureParameter(const ShaderParameter* parameter)
{
    if (parameter->info.textureUnit >= 0)
        return true;
    ShaderRuntime::ReportError(SHADER_INVALID_PARAMETER,
                               "'" + parameter->info.name + "' is not a texture parameter");
    return false;
}

}

bool ShaderGL::LoadProgram(ShaderProgram* program)
{
    if (program == nullptr)
        return false;
    // Refills the entry-point table for this program's profile before any GL program call.
    if (!LoadCalls(program->GetProfile())) {
        ShaderRuntime::ReportError(SHADER_UNSUPPORTED_PROFILE, "");
        return false;
    }
    // Reuses an existing GL name, so reloading replaces the text of the same object.
    GLuint name = program->GetName();
    if (name == 0)
        calls.GenPrograms(1, &name);
    const GLenum target = program->GetTarget();
    GLint previous = 0;
    // Remembers the current binding, because glProgramStringARB works on whatever program is bound
    // to the target.
    calls.GetProgramiv(target, GL_PROGRAM_BINDING_ARB, &previous);
    calls.BindProgram(target, name);
    // Drains earlier errors so that the check after glProgramStringARB sees only its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    const std::string& source = program->GetSource();
    calls.ProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(source.size()),
                        source.data());
    const bool refused = glGetError() != GL_NO_ERROR;
    GLint position = -1;
    // A position other than -1 counts as a failure even when no GL error was raised.
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    // The previous binding is put back before either outcome, so a failed load leaves GL's binding
    // as it was.
    calls.BindProgram(target, static_cast<GLuint>(previous));
    if (refused || position != -1) {
        const char* text = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        // The message reads "(42) : " followed by GL's error string, with 42 standing for the
        // reported position.
        ShaderRuntime::ReportError(SHADER_COMPILE_ERROR,
                                   "(" + std::to_string(position) + ") : " + (text ? text : ""));
        // Nothing will ever bind this name again.
        calls.DeletePrograms(1, &name);
        program->SetName(0);
        return false;
    }
    program->SetName(name);
    return true;
}

void ShaderGL::DeleteProgram(ShaderProgram* program)
{
    if (program == nullptr || program->GetName() == 0 || calls.DeletePrograms == nullptr)
        return;
    const GLuint name = program->GetName();
    calls.DeletePrograms(1, &name);
    program->SetName(0);
}

bool ShaderGL::IsProgramLoaded(const ShaderProgram* program)
{
    return Loaded(program);
}

void ShaderGL::BindProgram(ShaderProgram* program)
{
    if (program == nullptr)
        return;
    if (!Loaded(program)) {
        ShaderRuntime::ReportError(SHADER_INVALID_PROGRAM, "The program is not loaded.");
        return;
    }
    calls.BindProgram(program->GetTarget(), program->GetName());
}

void ShaderGL::EnableProfile(ShaderProfile profile)
{
    if (profile == SHADER_PROFILE_ARBVP1)
        glEnable(GL_VERTEX_PROGRAM_ARB);
    else if (profile == SHADER_PROFILE_ARBFP1)
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    else
        ShaderRuntime::ReportError(SHADER_INVALID_PROFILE, "");
}

void ShaderGL::DisableProfile(ShaderProfile profile)
{
    if (profile == SHADER_PROFILE_ARBVP1)
        glDisable(GL_VERTEX_PROGRAM_ARB);
    else if (profile == SHADER_PROFILE_ARBFP1)
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    else
        ShaderRuntime::ReportError(SHADER_INVALID_PROFILE, "");
}

bool ShaderGL::ComputeStateMatrix(const float* modelview, const float* projection,
                                  const float* texture, ShaderMatrix matrix,
                                  ShaderMatrixTransform transform, float* rows)
{
    float m[16];
    float p[16];
    float chosen[16];
    // GL stores matrices column-major, so transposing gives the row-major copies that Multiply and
    // Invert expect.
    Transpose(modelview, m);
    Transpose(projection, p);
    switch (matrix) {
    case SHADER_MODELVIEW_MATRIX: std::memcpy(chosen, m, sizeof chosen); break;
    case SHADER_PROJECTION_MATRIX: std::memcpy(chosen, p, sizeof chosen); break;
    case SHADER_TEXTURE_MATRIX: Transpose(texture, chosen); break;
    // Any other matrix value falls to the product P × M, which maps object space to clip space.
    default: Multiply(p, m, chosen); break;
    }
    float inverse[16];
    switch (transform) {
    case SHADER_MATRIX_TRANSPOSE: Transpose(chosen, rows); return true;
    case SHADER_MATRIX_INVERSE: return Invert(chosen, rows);
    // Inverts first, so a singular matrix returns false before rows is written.
    case SHADER_MATRIX_INVERSE_TRANSPOSE:
        if (!Invert(chosen, inverse))
            return false;
        Transpose(inverse, rows);
        return true;
    default: std::memcpy(rows, chosen, sizeof chosen); return true;
    }
}

void ShaderGL::SetStateMatrixParameter(ShaderParameter* parameter, ShaderMatrix matrix,
                                       ShaderMatrixTransform transform)
{
    if (parameter == nullptr || !IsValueParameter(parameter))
        return;
    // Both enums are range-checked here, so an out-of-range cast is refused instead of reaching
    // the default cases of ComputeStateMatrix.
    if (matrix < SHADER_MODELVIEW_MATRIX || matrix > SHADER_MODELVIEW_PROJECTION_MATRIX ||
        transform < SHADER_MATRIX_IDENTITY || transform > SHADER_MATRIX_INVERSE_TRANSPOSE) {
        ShaderRuntime::ReportError(SHADER_INVALID_PARAMETER, "Unknown state matrix.");
        return;
    }
    // A matrix takes four elements, one row each, starting at element 0.
    if (parameter->info.count < 4) {
        ShaderRuntime::ReportError(SHADER_INVALID_PARAMETER,
                                   "'" + parameter->info.name + "' is not a matrix");
        return;
    }
    float modelview[16];
    float projection[16];
    float texture[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    float rows[16];
    if (ComputeStateMatrix(modelview, projection, texture, matrix, transform, rows))
        SetElements(parameter, 0, 4, 4, rows);
}

void ShaderGL::SetParameter3fv(ShaderParameter* parameter, const float* values)
{
    if (parameter != nullptr && IsValueParameter(parameter))
        SetElements(parameter, 0, 1, 3, values);
}

void ShaderGL::SetParameterArray3f(ShaderParameter* parameter, int offset, int count,
                                   const float* values)
{
    if (parameter != nullptr && IsValueParameter(parameter))
        SetElements(parameter, offset, count, 3, values);
}

void ShaderGL::SetParameterArray4f(ShaderParameter* parameter, int offset, int count,
                                   const float* values)
{
    if (parameter != nullptr && IsValueParameter(parameter))
        SetElements(parameter, offset, count, 4, values);
}

void ShaderGL::SetElements(ShaderParameter* parameter, int offset, int count, int width,
                           const float* values)
{
    if (values == nullptr || count <= 0)
        return;
    const ShaderParameterInfo& info = parameter->info;
    // Comparing count with info.count - offset avoids computing offset + count before it is known
    // to fit. For example, four elements with offset 2 and count 3 fail and are reported as "has 4
    // elements, not 5".
    if (offset < 0 || offset > info.count || count > info.count - offset) {
        ShaderRuntime::ReportError(SHADER_INVALID_PARAMETER,
                                   "'" + info.name + "' has " + std::to_string(info.count) +
                                       " elements, not " + std::to_string(offset + count));
        return;
    }
    ShaderProgram* program = parameter->program;
    if (!Loaded(program)) {
        ShaderRuntime::ReportError(SHADER_INVALID_PROGRAM, "The program is not loaded.");
        return;
    }
    // Local parameters are written to the program bound at the target, so the program is bound
    // first.
    const GLint previous = BindForUpdate(program);
    for (int i = 0; i < count; ++i) {
        // Components left unset keep these defaults, so a three-float element becomes (x, y, z,
        // 1).
        float element[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(element, values + i * width, width * sizeof(float));
        // Element i goes to local parameter firstLocal + offset + i; for example, firstLocal 8,
        // offset 2 and i 0 write local 10.
        calls.ProgramLocalParameter4fv(program->GetTarget(),
                                       static_cast<GLuint>(info.firstLocal + offset + i), element);
    }
    RestoreBinding(program, previous);
}

void ShaderGL::SetTextureParameter(ShaderParameter* parameter, unsigned int texture)
{
    if (parameter != nullptr && IsTextureParameter(parameter))
        parameter->texture = texture;
}

void ShaderGL::EnableTextureParameter(ShaderParameter* parameter)
{
    if (parameter == nullptr || !IsTextureParameter(parameter))
        return;
    const int unit = parameter->info.textureUnit;
    // Units above 0 need glActiveTextureARB, while unit 0 can be bound directly when that entry
    // point is missing.
    if (unit > 0 && calls.ActiveTexture == nullptr) {
        ShaderRuntime::ReportError(SHADER_INVALID_PARAMETER,
                                   "No texture unit " + std::to_string(unit) + ".");
        return;
    }
    // Selects the parameter's unit, binds the texture there, then returns to unit 0 so later
    // texture calls affect unit 0.
    if (calls.ActiveTexture)
        calls.ActiveTexture(GL_TEXTURE0_ARB + unit);
    glBindTexture(GL_TEXTURE_2D, parameter->texture);
    if (calls.ActiveTexture)
        calls.ActiveTexture(GL_TEXTURE0_ARB);
}

void ShaderGL::DisableTextureParameter(ShaderParameter* parameter)
{
    if (parameter == nullptr || !IsTextureParameter(parameter))
        return;
    const int unit = parameter->info.textureUnit;
    // Unlike enabling, a unit above 0 without glActiveTextureARB is skipped here without a report.
    if (unit > 0 && calls.ActiveTexture == nullptr)
        return;
    if (calls.ActiveTexture)
        calls.ActiveTexture(GL_TEXTURE0_ARB + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (calls.ActiveTexture)
        calls.ActiveTexture(GL_TEXTURE0_ARB);
}
