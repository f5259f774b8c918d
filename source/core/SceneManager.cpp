#include "core/SceneManager.h"

#include <iostream>

#include <GL/gl.h>
#include <SDL.h>

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/KeyNameTable.h"
#include "core/TypeId.h"
#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "platform/SoundLibrary.h"

#ifdef TARNHAL_DEBUG
const int SceneManager::QuitKey = SDLK_q;
#else
const int SceneManager::QuitKey = SDLK_F4;
#endif

SceneManager::SceneManager() : mClock(SDL_GetTicks), mLastTime(0.0f), mTimeStep(0.0f) {}

SceneManager::~SceneManager()
{
    // The handle must let go while its manager still exists. The root
    // manager's listener points at the member EventManager, which is gone
    // before ~EventListener; a manager made from a scene node is attached to
    // the root's, whose handlers for it must still be removed.
    mCursorTexture.Release();
    if (GetEventManager() == &mEventManager)
        DetachListener();
}

void SceneManager::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    mCollisionManager.SetEventManager(&mEventManager);
    if (!eventManager)
        return;
    eventManager->AttachListener<SceneManager>(this);
    eventManager->Subscribe(this, &SceneManager::OnFrameEvent);
    eventManager->Subscribe(this, &SceneManager::OnDeleteEntityEvent);
    eventManager->Subscribe(this, &SceneManager::OnLoadGameEvent);
}

void SceneManager::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void SceneManager::Destroy(int, ResourceManager*) {}

void SceneManager::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (!node) {
        std::cout << "SceneManager configuration node not defined" << std::endl;
        return;
    }
    ReadSettings(node);
    for (CfoNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (child->GetName() == "add_search_path")
            AddSearchPath(child->GetValue());
    }
    ReadKeyBindings(node);
    // Nothing draws with it; holding it keeps the cursor texture loaded. Asked
    // for once: acquiring again would release and read it anew for every
    // required file, and repeat the message when it is missing.
    if (resourceManager && !mCursorRequested) {
        mCursorRequested = true;
        resourceManager->Get<TextureDDS>(mCursorTexture, "resources/textures/gui/cursor.dds");
    }
    if (!IsExtensionSupported("GL_ARB_fragment_program")) {
        r_advanced_shading = false;
        r_particle_rain = false;
    }
}

void SceneManager::ReadSettings(CfoNode* node)
{
    node->ReadBool("r_debug", &r_debug);
    node->ReadBool("r_debug_physics", &r_debug_physics);
    node->ReadBool("r_show_fps", &r_show_fps);
    node->ReadBool("r_sw_skinning", &r_sw_skinning);
    node->ReadBool("r_advanced_shading", &r_advanced_shading);
    node->ReadBool("r_particle_rain", &r_particle_rain);
    node->ReadInt("r_particle_rain_size", &r_particle_rain_size);
    if (MaxAnisotropy > 1.0f)
        node->ReadFloat("r_anisotropic_filtering", &r_anisotropic_filtering);
    float rate = 0.0f;
    // A rate of 0 or less would give an infinite or negative step.
    if (node->ReadFloat("r_animation_hz", &rate) && rate > 0.0f)
        AnimationStep = 1.0f / rate;
    if (CfoNode* mode = node->FindChild("r_abt_render_mode")) {
        std::string value = mode->GetValue();
        if (value == "VAR")
            r_abt_render_mode = 0;
        if (value == "VBO")
            r_abt_render_mode = 1;
        if (value == "LIST")
            r_abt_render_mode = 2;
    }
}

void SceneManager::ReadKeyBindings(CfoNode* node)
{
    static const struct
    {
        const char* key;
        int* code;
    } bindings[] = {
        {"k_action_forward", &k_action_forward},
        {"k_action_back", &k_action_back},
        {"k_action_stafe_left", &k_action_stafe_left},
        {"k_action_stafe_right", &k_action_stafe_right},
        {"k_action_hit", &k_action_hit},
    };
    KeyNameTable table;
    for (const auto& binding : bindings) {
        std::string name;
        if (node->ReadString(binding.key, &name))
            table.Lookup(name, binding.code);
    }
}

void SceneManager::PreRender(RenderQueue*)
{
    glClearColor(0.3f, 0.3f, 0.3f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneManager::Render(RenderQueue*) {}

void SceneManager::PostRender()
{
    glFlush();
    SDL_GL_SwapBuffers();
}

bool SceneManager::AddSearchPath(std::string path)
{
    if (VirtualFileSystem::AddToSearchPath(path))
        return true;
    std::cout << VirtualFileSystem::GetLastError() << " '" << path << "'" << std::endl;
    return false;
}

void SceneManager::AddToRenderQueue(Entity* entity)
{
    mRenderQueue.Add(entity);
}

void SceneManager::RenderFrame()
{
    mRenderQueue.Flush();
}

void SceneManager::StopAllSounds()
{
    SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);
}
