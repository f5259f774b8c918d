/*
 * Holds the shader runtime's one context and the two chosen profiles as globals that InitCg sets
 * and every program reads when it is compiled, bound or enabled. InitCg installs the error
 * callback before it creates the context, so errors raised while creating the context are printed
 * as well. Each stage's profile then comes from ChooseProfile, the vertex stage first, so any "not
 * supported" lines are printed before the "Using" line.
 */
#include "render/CgRuntime.h"

#include <iostream>

#include "platform/ShaderContext.h"

ShaderContext* CgContext = nullptr;
ShaderProfile VertexProfile = SHADER_PROFILE_UNKNOWN;
ShaderProfile FragmentProfile = SHADER_PROFILE_UNKNOWN;

namespace {

// Returns the requested profile when the runtime supports it, else the latest profile of the
// stage's class. Optimal options are set on whichever one is returned. The message names the
// requested profile, not the fallback.
ShaderProfile ChooseProfile(const std::string& name, ShaderProfileClass profileClass)
{
    ShaderProfile profile = ShaderRuntime::GetProfile(name);
    if (ShaderRuntime::IsProfileSupported(profile)) {
        ShaderRuntime::SetOptimalOptions(profile);
        return profile;
    }
    profile = ShaderRuntime::GetLatestProfile(profileClass);
    ShaderRuntime::SetOptimalOptions(profile);
    std::cout << name << " not supported" << std::endl;
    return profile;
}

}

bool InitCg(std::string vertexProfile, std::string fragmentProfile)
{
    ShaderRuntime::SetErrorCallback(CgErrorCallback);
    // A null context is the only failure; unsupported profiles still let InitCg return true.
    CgContext = ShaderRuntime::CreateContext();
    if (!CgContext) {
        std::cout << "Failed to create Cg context" << std::endl;
        return false;
    }
    // The vertex stage is chosen first, so its fallback message, if any, is printed before the
    // fragment stage's.
    VertexProfile = ChooseProfile(vertexProfile, SHADER_CLASS_VERTEX);
    FragmentProfile = ChooseProfile(fragmentProfile, SHADER_CLASS_FRAGMENT);

    // An unsupported stage has no profile name; a null name would put the
    // stream in a failed state and silence all later output.
    const char* vertexName = ShaderRuntime::GetProfileString(VertexProfile);
    const char* fragmentName = ShaderRuntime::GetProfileString(FragmentProfile);
    std::cout << "Using '" << (vertexName ? vertexName : "");
    if (fragmentName)
        std::cout << "', '" << fragmentName << "'";
    std::cout << std::endl;
    return true;
}

void CgErrorCallback()
{
    std::cout << "Cg error: " << ShaderRuntime::GetErrorString(ShaderRuntime::GetError())
              << std::endl;
}
