/*
 * Keeps the runtime's process-wide state in file-scope variables: the list of live contexts, the
 * error callback and a one-slot error channel. ReportError stores the code as pending, builds its
 * full text and calls the callback; GetError hands out the pending code and clears it;
 * GetErrorString returns the stored text for the code reported last. Support for a profile is
 * decided by looking up its extension in the extension string of the GL context that is current.
 */
#include "platform/ShaderRuntime.h"

#include "platform/ExtensionList.h"
#include "platform/ShaderContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

ShaderRuntime::ErrorCallback errorCallback = nullptr;
// Filled by AddContext and emptied by RemoveContext, which only ShaderContext can call; IsContext
// searches it linearly.
std::vector<const ShaderContext*> contexts;
// Holds a single code, so a newer report overwrites one that was never read.
ShaderError pendingError = SHADER_NO_ERROR;
ShaderError lastReported = SHADER_NO_ERROR;
std::string lastReportedText;

const char* const errorTexts[SHADER_ERROR_COUNT] = {
    "No error.",
    "Invalid context handle.",
    "Invalid profile.",
    "The profile is not supported by this GL context.",
    "Invalid program handle.",
    "Invalid parameter handle.",
    "The compile returned an error.",
};

const char* ExtensionOf(ShaderProfile profile)
{
    switch (profile) {
    case SHADER_PROFILE_ARBVP1: return "GL_ARB_vertex_program";
    case SHADER_PROFILE_ARBFP1: return "GL_ARB_fragment_program";
    default: return nullptr;
    }
}

}

void ShaderRuntime::SetErrorCallback(ErrorCallback callback)
{
    errorCallback = callback;
}

ShaderContext* ShaderRuntime::CreateContext()
{
    return new (std::nothrow) ShaderContext();
}

bool ShaderRuntime::IsContext(const ShaderContext* context)
{
    return context && std::find(contexts.begin(), contexts.end(), context) != contexts.end();
}

void ShaderRuntime::AddContext(const ShaderContext* context)
{
    contexts.push_back(context);
}

void ShaderRuntime::RemoveContext(const ShaderContext* context)
{
    // Removes every copy of the pointer; a pointer not in the list leaves the list unchanged.
    contexts.erase(std::remove(contexts.begin(), contexts.end(), context), contexts.end());
}

ShaderProfile ShaderRuntime::GetProfile(const std::string& name)
{
    if (name == "arbvp1")
        return SHADER_PROFILE_ARBVP1;
    if (name == "arbfp1")
        return SHADER_PROFILE_ARBFP1;
    return SHADER_PROFILE_UNKNOWN;
}

const char* ShaderRuntime::GetProfileString(ShaderProfile profile)
{
    switch (profile) {
    case SHADER_PROFILE_ARBVP1: return "arbvp1";
    case SHADER_PROFILE_ARBFP1: return "arbfp1";
    default: return nullptr;
    }
}

ShaderProfileClass ShaderRuntime::GetProfileClass(ShaderProfile profile)
{
    // Every value other than arbfp1, including an unknown profile, counts as the vertex class.
    return profile == SHADER_PROFILE_ARBFP1 ? SHADER_CLASS_FRAGMENT : SHADER_CLASS_VERTEX;
}

bool ShaderRuntime::SupportedBy(ShaderProfile profile, const char* extensions)
{
    const char* extension = ExtensionOf(profile);
    // A profile without an extension, or a null extension string, gives false before the list is
    // searched.
    return extension && extensions && ExtensionListHas(extensions, extension);
}

bool ShaderRuntime::IsProfileSupported(ShaderProfile profile)
{
    // glGetString gives null without a current context: nothing is supported.
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    return SupportedBy(profile, reinterpret_cast<const char*>(extensions));
}

ShaderProfile ShaderRuntime::GetLatestProfile(ShaderProfileClass profileClass)
{
    // One profile per class exists, so the latest is that one when supported.
    ShaderProfile candidate =
        profileClass == SHADER_CLASS_FRAGMENT ? SHADER_PROFILE_ARBFP1 : SHADER_PROFILE_ARBVP1;
    // A class value other than the two defined ones gives SHADER_PROFILE_UNKNOWN without querying
    // GL.
    if (profileClass != SHADER_CLASS_VERTEX && profileClass != SHADER_CLASS_FRAGMENT)
        return SHADER_PROFILE_UNKNOWN;
    return IsProfileSupported(candidate) ? candidate : SHADER_PROFILE_UNKNOWN;
}

void ShaderRuntime::SetOptimalOptions(ShaderProfile profile)
{
    if (!GetProfileString(profile))
        ReportError(SHADER_INVALID_PROFILE, "");
}

ShaderError ShaderRuntime::GetError()
{
    ShaderError error = pendingError;
    pendingError = SHADER_NO_ERROR;
    return error;
}

const char* ShaderRuntime::GetErrorString(ShaderError error)
{
    if (error < 0 || error >= SHADER_ERROR_COUNT)
        return "Unknown error.";
    // The returned pointer stays valid only until the next ReportError rewrites lastReportedText.
    if (error == lastReported && error != SHADER_NO_ERROR)
        return lastReportedText.c_str();
    return errorTexts[error];
}

void ShaderRuntime::ReportError(ShaderError error, const std::string& detail)
{
    // SHADER_NO_ERROR and out-of-range codes are dropped, so they neither clear the pending error
    // nor call the callback.
    if (error <= SHADER_NO_ERROR || error >= SHADER_ERROR_COUNT)
        return;
    pendingError = error;
    lastReported = error;
    lastReportedText = errorTexts[error];
    // Example: a compile error with detail "(0) : no function 'x' for profile 'arbvp1'" stores
    // "The compile returned an error. (0) : no function 'x' for profile 'arbvp1'".
    if (!detail.empty())
        lastReportedText += " " + detail;
    if (errorCallback)
        errorCallback();
}
