#include "core/Application.h"

#include <fstream>
#include <iostream>

#include "core/EngineEvents.h"
#include "core/SceneManager.h"
#include "platform/ConsoleColour.h"
#include "platform/ShaderContext.h"
#include "render/CgProgram.h"
#include "render/FontResource.h"
#include "render/Mesh.h"
#include "render/TextureDDS.h"
#include "render/TextureTGA.h"
#include "resources/Sound.h"

ShaderContext* CgContext = nullptr;
ShaderProfile VertexProfile = SHADER_PROFILE_UNKNOWN;
ShaderProfile FragmentProfile = SHADER_PROFILE_UNKNOWN;

float MaxAnisotropy = 1.0f;
int MaxTextureUnits = 1;
int MaxElementsVertices = 0;
int MaxElementsIndices = 0;

namespace {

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
    CgContext = ShaderRuntime::CreateContext();
    if (!CgContext) {
        std::cout << "Failed to create Cg context" << std::endl;
        return false;
    }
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

std::ostream& ConsoleRed(std::ostream& stream)
{
    return ConsoleColour::Apply(stream, 0x0C);
}

std::ostream& ConsoleGreen(std::ostream& stream)
{
    return ConsoleColour::Apply(stream, 0x0A);
}

std::ostream& ConsoleNormal(std::ostream& stream)
{
    return ConsoleColour::Apply(stream, 0x07);
}

void RedirectStream(std::ostream& stream, const std::string& fileName)
{
    std::ofstream file(fileName.c_str());
    std::streambuf* previous = stream.rdbuf(file.rdbuf());
    stream << "Tarnhal" << std::endl;
    stream << "line is directly written to the file" << std::endl;
    stream.rdbuf(previous);
}

bool RunFrame(SceneManager* sceneManager, Window* window)
{
    if (!sceneManager->Tick())
        return false;
    sceneManager->Post(
        new FrameEvent(sceneManager->GetTimeStep(), sceneManager->GetTime(), sceneManager, window));
    sceneManager->RenderFrame();
    sceneManager->CleanUpObjects();
    return true;
}

void RegisterTypes(SceneManager* sceneManager)
{
    sceneManager->RegisterType<SceneManager>();

    sceneManager->RegisterResourceType<TextureDDS>("dds");
    sceneManager->RegisterResourceType<TextureTGA>("tga");
    sceneManager->RegisterResourceType<Mesh>("vxs");
    sceneManager->RegisterResourceType<FontResource>("glf");
    sceneManager->RegisterResourceType<CgProgram>("cg");
    sceneManager->RegisterResourceType<Sound>("wav");
    sceneManager->RegisterResourceType<Sound>("ogg");
}
