/*
 * Builds ShaderProgram objects from ARB assembly text without GL. Create checks the context and
 * the profile, then parses the text with ShaderSource, then checks that the text's header kind and
 * the requested entry both fit the profile, and only then constructs the program and hands it to
 * the context. The constructor turns each parsed declaration into a heap ShaderParameter that
 * points back at the program. Failures go through ShaderRuntime::ReportError, so the runtime's
 * callback runs before Create returns null.
 */
#include "platform/ShaderProgram.h"

#include "platform/ShaderContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Only the two ARB profiles have a kind; any other value, including SHADER_PROFILE_UNKNOWN, gives
// SHADER_KIND_UNKNOWN, which Create refuses.
ShaderKind KindOf(ShaderProfile profile)
{
    switch (profile) {
    case SHADER_PROFILE_ARBVP1: return SHADER_KIND_VERTEX;
    case SHADER_PROFILE_ARBFP1: return SHADER_KIND_FRAGMENT;
    default: return SHADER_KIND_UNKNOWN;
    }
}

const char* EntryOf(ShaderKind kind)
{
    return kind == SHADER_KIND_VERTEX ? "vertex_program" : "fragment_program";
}

}

ShaderProgram* ShaderProgram::Create(ShaderContext* context, const std::string& source,
                                     ShaderProfile profile, const std::string& entry)
{
    if (!ShaderRuntime::IsContext(context)) {
        ShaderRuntime::ReportError(SHADER_INVALID_CONTEXT, "");
        return nullptr;
    }
    if (KindOf(profile) == SHADER_KIND_UNKNOWN) {
        ShaderRuntime::ReportError(SHADER_INVALID_PROFILE, "");
        return nullptr;
    }
    ShaderSource declarations;
    if (!declarations.Parse(source.data(), source.size())) {
        ShaderRuntime::ReportError(SHADER_COMPILE_ERROR,
                                   "(0) : no program header '!!ARBvp1.0' or '!!ARBfp1.0'");
        return nullptr;
    }
    // The text's kind decides which entry it has; a program of the other
    // kind has no function of the requested name.
    if (entry != EntryOf(declarations.GetKind()) || declarations.GetKind() != KindOf(profile)) {
        // Example: a text headed !!ARBfp1.0 with entry "fragment_program" but profile arbvp1
        // passes the entry test, fails the kind test, and reports no function 'fragment_program'
        // for profile 'arbvp1'.
        ShaderRuntime::ReportError(SHADER_COMPILE_ERROR,
                                   "(0) : no function '" + entry + "' for profile '" +
                                       ShaderRuntime::GetProfileString(profile) + "'");
        return nullptr;
    }
    ShaderProgram* program = new ShaderProgram(source, profile, declarations);
    context->Adopt(program);
    return program;
}

ShaderProgram::ShaderProgram(std::string source, ShaderProfile profile,
                             const ShaderSource& declarations)
    : mSource(std::move(source)), mProfile(profile)
{
    for (const ShaderParameterInfo& info : declarations.GetParameters()) {
        // Each parameter is held through unique_ptr, so the addresses GetNamedParameter returns
        // stay fixed while mParameters grows.
        std::unique_ptr<ShaderParameter> parameter(new ShaderParameter());
        parameter->program = this;
        parameter->info = info;
        mParameters.push_back(std::move(parameter));
    }
}

ShaderProgram::~ShaderProgram() = default;

ShaderParameter* ShaderProgram::GetNamedParameter(const std::string& name)
{
    for (const std::unique_ptr<ShaderParameter>& parameter : mParameters)
        if (parameter->info.name == name)
            return parameter.get();
    return nullptr;
}

unsigned int ShaderProgram::GetTarget() const
{
    // Any profile other than arbfp1 gives the vertex target.
    return mProfile == SHADER_PROFILE_ARBFP1 ? GL_FRAGMENT_PROGRAM_ARB : GL_VERTEX_PROGRAM_ARB;
}
