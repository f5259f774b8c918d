#ifndef TARNHAL_PLATFORM_SHADERRUNTIME_H
#define TARNHAL_PLATFORM_SHADERRUNTIME_H

#include <string>

class ShaderContext;

// Program profiles. The game's programs are GL ARB assembly programs:
// "arbvp1" is a vertex program (GL_ARB_vertex_program), "arbfp1" a fragment
// program (GL_ARB_fragment_program).
enum ShaderProfile
{
    SHADER_PROFILE_UNKNOWN = 0,
    SHADER_PROFILE_ARBVP1 = 1,
    SHADER_PROFILE_ARBFP1 = 2,
};

// The pipeline stage a profile serves.
enum ShaderProfileClass
{
    SHADER_CLASS_VERTEX = 8,
    SHADER_CLASS_FRAGMENT = 9,
};

enum ShaderError
{
    SHADER_NO_ERROR = 0,
    SHADER_INVALID_CONTEXT,
    SHADER_INVALID_PROFILE,
    SHADER_UNSUPPORTED_PROFILE,
    SHADER_INVALID_PROGRAM,
    SHADER_INVALID_PARAMETER,
    SHADER_COMPILE_ERROR,
    SHADER_ERROR_COUNT
};

// Process-wide state of the shader runtime: contexts, profiles and the error
// channel. Profile support is judged from the extension string of the GL
// context current at the call; without one, no profile is supported.
class ShaderRuntime
{
public:
    // Called after every reported error; it reads the error with GetError and
    // GetErrorString. Null removes it.
    typedef void (*ErrorCallback)();
    static void SetErrorCallback(ErrorCallback callback);

    // A new context, owned by the caller (delete it to end it). Null only when
    // memory runs out.
    static ShaderContext* CreateContext();
    // True for a context made by CreateContext and not yet deleted.
    static bool IsContext(const ShaderContext* context);

    // "arbvp1" and "arbfp1"; anything else is SHADER_PROFILE_UNKNOWN.
    static ShaderProfile GetProfile(const std::string& name);
    // The profile's name, or null for an unknown profile.
    static const char* GetProfileString(ShaderProfile profile);
    static ShaderProfileClass GetProfileClass(ShaderProfile profile);

    // True when the current GL context can run programs of the profile.
    static bool IsProfileSupported(ShaderProfile profile);
    // The best supported profile of the class, or SHADER_PROFILE_UNKNOWN.
    static ShaderProfile GetLatestProfile(ShaderProfileClass profileClass);
    // Prepares the profile for the current GL. Assembly programs need no
    // compiler switches, so this only checks the profile and reports an
    // unknown one as SHADER_INVALID_PROFILE.
    static void SetOptimalOptions(ShaderProfile profile);

    // The pending error, which is then cleared; SHADER_NO_ERROR when none.
    static ShaderError GetError();
    // Text of an error code. For the most recently reported error this
    // includes its detail (for a program: GL's error position and text).
    static const char* GetErrorString(ShaderError error);
    // Records an error and calls the error callback. For the parts of the
    // runtime that run programs and parameters.
    static void ReportError(ShaderError error, const std::string& detail);

    // Whether an extension string (GL's blank-separated list) supports the
    // profile. Split from IsProfileSupported so that it needs no GL.
    static bool SupportedBy(ShaderProfile profile, const char* extensions);

private:
    friend class ShaderContext;
    static void AddContext(const ShaderContext* context);
    static void RemoveContext(const ShaderContext* context);
};

#endif
