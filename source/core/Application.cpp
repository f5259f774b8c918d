/*
 * Carries the game program from start-up to shut-down. Start runs a fixed sequence: configuration
 * document, scene manager and window, GL extension checks, system texture and font, shader
 * runtime, sound, loading screen and type registration. It then parses the scene tree from the
 * document's scene node and posts the first ResumeGameEvent. A missing configuration, a failed
 * window or extension check, or a missing scene node ends start-up with false. Run repeats
 * RunFrame until a tick ends the game, then destroys the scene tree.
 */
#include "core/Application.h"

#include <fstream>
#include <iostream>

#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/SceneManager.h"
#include "game/Doors.h"
#include "game/EnemyPoliceDude.h"
#include "game/Item.h"
#include "game/Player.h"
#include "game/StaticGeometry.h"
#include "game/Trigger.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "gui/CustomGuiLayer.h"
#include "gui/GUIButton.h"
#include "gui/GUIFileWindow.h"
#include "gui/GUIImage.h"
#include "gui/GUIList.h"
#include "gui/GUIVideo.h"
#include "gui/GUIWindow.h"
#include "gui/GameGuiLayer.h"
#include "platform/ConsoleColour.h"
#include "render/CgProgram.h"
#include "render/CgRuntime.h"
#include "render/FontResource.h"
#include "render/LoadingScreen.h"
#include "render/Mesh.h"
#include "render/SkinnedModel.h"
#include "render/TextureDDS.h"
#include "render/TextureTGA.h"
#include "resources/Sound.h"
#include "scene.h"
#include "world/WorldGeometry.h"

namespace {

#ifdef TARNHAL_DEBUG
const char* const VersionText = "0, 0, 0, 377";
// Debug builds read their own configuration file, so the two configurations keep separate
// settings.
const char* const ConfigFile = "conf_pc_d.cfo";
#else
const char* const VersionText = "0, 0, 0, 380";
const char* const ConfigFile = "conf_pc.cfo";
#endif

// Start-up stops if any of these is missing; GL_ARB_multisample and GL_ARB_vertex_blend are only
// queried later.
const char* const RequiredExtensions[] = {
    "GL_ARB_transpose_matrix",     "GL_ARB_multitexture",   "GL_ARB_texture_compression",
    "GL_ARB_vertex_buffer_object", "GL_ARB_vertex_program",
};

const char* const WhiteTexture = "system/white.dds";
const char* const SystemFont = "system/tahoma2.glf";

void PrintNotLoaded(const char* fileName)
{
    std::cout << "Could not load resource '" << fileName << "'" << std::endl;
}

void PrintRule()
{
    // A green rule of 40 '=' characters, then the colour back to normal.
    std::cout << ConsoleGreen << std::string(40, '=') << ConsoleNormal << std::endl;
}

// The document named on the command line when it loads, else the
// configuration file; null when neither can be read.
std::unique_ptr<CfoDocument> LoadConfiguration(int argc, char** argv)
{
    // If the file named on the command line fails to load, the configuration file is used without
    // any message.
    if (argc > 1) {
        std::unique_ptr<CfoDocument> document(new CfoDocument());
        if (document->Load(argv[1]))
            return document;
    }
    // A new document, so nothing from a failed first load carries over.
    std::unique_ptr<CfoDocument> document(new CfoDocument());
    if (document->Load(ConfigFile))
        return document;
    std::cout << "Could not read configuration file" << std::endl;
    return nullptr;
}

// Stops at the first one missing, which IsExtensionSupported has named.
bool HasRequiredExtensions()
{
    for (const char* name : RequiredExtensions) {
        if (!IsExtensionSupported(name))
            return false;
    }
    return true;
}

void PrintLimits(Window* window)
{
    window->PrintInfo();
    GLint samples = 0;
    // Called in Start after StoreTextureLimits and StoreElementLimits.
    glGetIntegerv(GL_SAMPLES_ARB, &samples);
    std::cout << " MAX_ANISOTROPY " << MaxAnisotropy << std::endl;
    std::cout << " MULTISAMPLE " << samples << std::endl;
    std::cout << " MAX_TEXTURE_UNITS " << MaxTextureUnits << std::endl;
    std::cout << " MAX_ELEMENTS_VERTICES " << MaxElementsVertices << std::endl;
    std::cout << " MAX_ELEMENTS_INDICES " << MaxElementsIndices << std::endl;
}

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
    // rdbuf returns the buffer it replaces. The stream must get it back before `file` is destroyed
    // at the end of the function, or it would be left pointing at a dead buffer.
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
    sceneManager->RegisterType<CustomGuiLayer>();
    sceneManager->RegisterType<GameGuiLayer>();
    sceneManager->RegisterType<GUIWindow>();
    sceneManager->RegisterType<GUIButton>();
    sceneManager->RegisterType<GUIImage>();
    sceneManager->RegisterType<GUIVideo>();
    sceneManager->RegisterType<GUIList>();
    sceneManager->RegisterType<GUIFileWindow>();
    sceneManager->RegisterType<Scene>();
    sceneManager->RegisterType<Player>();
    sceneManager->RegisterType<EnemyPoliceDude>();
    sceneManager->RegisterType<StaticGeometry>();
    sceneManager->RegisterType<Trigger>();
    sceneManager->RegisterType<Doors>();
    sceneManager->RegisterType<Item>();
    sceneManager->RegisterType<WorldGeometry>();

    sceneManager->RegisterResourceType<TextureDDS>("dds");
    sceneManager->RegisterResourceType<TextureTGA>("tga");
    sceneManager->RegisterResourceType<Mesh>("vxs");
    sceneManager->RegisterResourceType<SkinnedModel>("vxm");
    sceneManager->RegisterResourceType<FontResource>("glf");
    sceneManager->RegisterResourceType<CgProgram>("cg");
    sceneManager->RegisterResourceType<Sound>("wav");
    sceneManager->RegisterResourceType<Sound>("ogg");
}

Application::Application() = default;

Application::~Application() = default;

bool Application::Start(int argc, char** argv)
{
    // The red lasts until PrintRule resets the colour after the version line.
    std::cout << ConsoleRed << "Tarnhal" << std::endl;
    std::cout << "Version: " << VersionText << std::endl;
    PrintRule();
    // Added before the configuration and any resources are loaded.
    SceneManager::AddSearchPath("data/");

    mDocument = LoadConfiguration(argc, argv);
    if (!mDocument)
        return false;

    mSceneManager.reset(new SceneManager());
    mWindow.reset(new Window());
    // The window is set up from the document's "Window" node, and the extension checks run only
    // when that succeeds.
    if (!mWindow->Init(mDocument->FindChild("Window")) || !HasRequiredExtensions())
        return false;

    StoreTextureLimits();
    // The results are discarded; start-up goes on whether or not these are present.
    IsExtensionSupported("GL_ARB_multisample");
    IsExtensionSupported("GL_ARB_vertex_blend");

    // Loaded directly, outside the resource manager, and kept for the run.
    // The game goes on without them, but says which one is missing (a missing
    // font loads as an empty one).
    mWhite.reset(new TextureDDS());
    if (!mWhite->Load(WhiteTexture))
        PrintNotLoaded(WhiteTexture);
    // The system font is loaded into the static default resource of ResourceHandle<FontResource>.
    FontResource& systemFont = ResourceHandle<FontResource>::DefaultResource;
    // A font that loads but has no glyphs is reported the same way as one that fails to load.
    if (!systemFont.Load(SystemFont) || !systemFont.GetFont().HasGlyphs())
        PrintNotLoaded(SystemFont);
    // Cg's ARB vertex and fragment program profiles.
    InitCg("arbvp1", "arbfp1");
    StartSound();
    ShowLoadingScreen("Loading...", true);

    // Registration comes before ParseScene below reads the scene node.
    RegisterTypes(mSceneManager.get());
    StoreElementLimits();
    PrintLimits(mWindow.get());

    CfoNode* sceneNode = mDocument->FindChild(SceneManager::TypeName);
    if (!sceneNode) {
        // Prints that the node is missing; there is no scene to run.
        mSceneManager->Load(nullptr, mSceneManager->GetResourceManager());
        return false;
    }
    mSceneManager->ParseScene(sceneNode, mSceneManager.get());
    mSceneManager->RegisterScene(mSceneManager.get());
    // Without the menu the window stays an empty grey; say why before it does.
    if (mSceneManager->FindEntity("MainGUILayer") == nullptr)
        std::cout << "No menu: the scene tree has no 'MainGUILayer' (its start scene gave no GUI)"
                  << std::endl;
    // Posted before Run, so it is already queued when the first frame ticks.
    mSceneManager->Post(new ResumeGameEvent(false));
    // Released once the tree is parsed, so the document is not held during play. After any earlier
    // return it stays until the destructor.
    mDocument.reset();
    PrintRule();
    return true;
}

void Application::Run()
{
    // The empty body is intended, since RunFrame does all the work of a frame.
    while (RunFrame(mSceneManager.get(), mWindow.get())) {
    }
    // Reached only after a tick has ended the game.
    mSceneManager->DestroyScene(0, mSceneManager.get());
}
