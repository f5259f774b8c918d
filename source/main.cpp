// The game program: start-up, main loop and shut-down. Built twice: Tarnhal
// (release) and TarnhalD (debug, TARNHAL_DEBUG).

#include <cstdio>
#include <iostream>
#include <string>

#include <GL/gl.h>
#include <SDL.h>
#include <sys/stat.h>

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/SceneManager.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"
#include "resources/Sound.h"

namespace {

#ifdef TARNHAL_DEBUG
const char* const VersionText = "0, 0, 0, 377";
#else
const char* const VersionText = "0, 0, 0, 380";
#endif

const char* const RequiredExtensions[] = {
    "GL_ARB_transpose_matrix",     "GL_ARB_multitexture",   "GL_ARB_texture_compression",
    "GL_ARB_vertex_buffer_object", "GL_ARB_vertex_program",
};

void PrintRule()
{
    std::cout << ConsoleGreen << std::string(40, '=') << ConsoleNormal << std::endl;
}

// The document named on the command line when it loads, else the
// configuration file; null when neither can be read.
CfoDocument* LoadConfiguration(int argc, char** argv, const std::string& configFile)
{
    if (argc > 1) {
        CfoDocument* document = new CfoDocument();
        if (document->Load(argv[1]))
            return document;
        delete document;
    }
    CfoDocument* document = new CfoDocument();
    if (document->Load(configFile))
        return document;
    delete document;
    std::cout << "Could not read configuration file" << std::endl;
    return nullptr;
}

void PrintNotLoaded(const char* fileName)
{
    std::cout << "Could not load resource '" << fileName << "'" << std::endl;
}

bool HasRequiredExtensions()
{
    for (const char* name : RequiredExtensions) {
        if (!IsExtensionSupported(name))
            return false;
    }
    return true;
}

void StoreAndPrintLimits(Window* window)
{
    window->PrintInfo();
    GLint samples = 0;
    glGetIntegerv(0x80A9, &samples);
    glGetIntegerv(0x80E8, &MaxElementsVertices);
    glGetIntegerv(0x80E9, &MaxElementsIndices);
    std::cout << " MAX_ANISOTROPY " << MaxAnisotropy << std::endl;
    std::cout << " MULTISAMPLE " << samples << std::endl;
    std::cout << " MAX_TEXTURE_UNITS " << MaxTextureUnits << std::endl;
    std::cout << " MAX_ELEMENTS_VERTICES " << MaxElementsVertices << std::endl;
    std::cout << " MAX_ELEMENTS_INDICES " << MaxElementsIndices << std::endl;
}

}

// Returns the process exit status: 0 after a normal quit, 1 when start-up
// failed (after its message, with everything made so far released).
int SDL_main(int argc, char** argv)
{
    std::cout << ConsoleRed << "Tarnhal" << std::endl;
    std::cout << "Version: " << VersionText << std::endl;
    PrintRule();

    std::string configFile = "conf_pc.cfo";
#ifdef TARNHAL_DEBUG
    configFile = "conf_pc_d.cfo";
#endif
    SceneManager::AddSearchPath("data/");

    CfoDocument* document = LoadConfiguration(argc, argv, configFile);
    if (!document)
        return 1;

    SceneManager* sceneManager = new SceneManager();
    Window* window = new Window();
    if (!window->Init(document->FindChild("Window")) || !HasRequiredExtensions()) {
        delete document;
        delete window;
        delete sceneManager;
        return 1;
    }

    if (IsExtensionSupported("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(0x84FF, &MaxAnisotropy);
    glGetIntegerv(0x8872, &MaxTextureUnits);
    IsExtensionSupported("GL_ARB_multisample");
    IsExtensionSupported("GL_ARB_vertex_blend");

    // Loaded directly, outside the resource manager, and kept for the run.
    // The game goes on without them, but says which one is missing.
    TextureDDS white;
    if (!white.Load("system/white.dds"))
        PrintNotLoaded("system/white.dds");
    if (!ResourceHandle<FontResource>::DefaultResource.Load("system/tahoma2.glf"))
        PrintNotLoaded("system/tahoma2.glf");
    InitCg("arbvp1", "arbfp1");
    StartSound();
    ShowLoadingScreen("Loading...", true);

    RegisterTypes(sceneManager);
    StoreAndPrintLimits(window);

    CfoNode* sceneNode = document->FindChild(sceneManager->GetTypeName());
    if (!sceneNode) {
        // Prints that the node is missing; there is no scene to run.
        sceneManager->Load(nullptr, sceneManager->GetResourceManager());
        delete document;
        delete window;
        delete sceneManager;
        return 1;
    }
    sceneManager->ParseScene(sceneNode, sceneManager);
    sceneManager->RegisterScene(sceneManager);
    sceneManager->Post(new ResumeGameEvent(false));
    delete document;
    PrintRule();

    while (RunFrame(sceneManager, window)) {
    }

    sceneManager->DestroyScene(0, sceneManager);
    delete window;
    delete sceneManager;
    return 0;
}

#ifndef TARNHAL_DEBUG
namespace {

// The release build writes its output to files, removed at exit when empty.
void RemoveIfEmpty(const char* fileName)
{
    struct stat info;
    if (stat(fileName, &info) == 0 && info.st_size == 0)
        std::remove(fileName);
}

}
#endif

// What SDL's start-up code does on other platforms: SDL without its signal
// parachute, SDL_main, and SDL shut down at the end.
int main(int argc, char** argv)
{
#ifndef TARNHAL_DEBUG
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
#endif
    int status = 1;
    if (SDL_Init(SDL_INIT_NOPARACHUTE) == 0) {
        status = SDL_main(argc, argv);
        SDL_Quit();
    } else {
        std::cout << "! SDL:Initiation failed: " << SDL_GetError() << "." << std::endl;
    }
#ifndef TARNHAL_DEBUG
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    RemoveIfEmpty("stdout.txt");
    RemoveIfEmpty("stderr.txt");
#endif
    return status;
}
