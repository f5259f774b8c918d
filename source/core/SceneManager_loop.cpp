#include "core/SceneManager.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

#include <SDL.h>

#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/VirtualFile.h"
#include "gl/Window.h"
#include "render/LoadingScreen.h"

void SceneManager::SetClock(Clock clock)
{
    mClock = clock ? std::move(clock) : Clock(SDL_GetTicks);
}

bool SceneManager::Tick()
{
    float now = mClock() / 1000.0f;
    mTimeStep = now - mLastTime;
    mLastTime = now;
    mCollisionManager.Update(mTimeStep, now);
    return mEventManager.Update(now);
}

bool SceneManager::OnFrameEvent(FrameEvent* event)
{
    if (event->sceneManager)
        event->sceneManager->AddToRenderQueue(this);
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent)) {
        if (!HandleSdlEvent(sdlEvent))
            return false;
    }
    return true;
}

bool SceneManager::HandleSdlEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == QuitKey)
            return false;
        if (event.key.keysym.sym == SDLK_F2)
            r_debug_physics = !r_debug_physics;
        Post(new InputEvent(event));
        break;
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: Post(new InputEvent(event)); break;
    case SDL_MOUSEMOTION: {
        // Integer arithmetic, truncating: pixel (799, 599) of 800 x 600 is
        // (1022, 766) in the 1024 x 768 virtual screen.
        int x = event.motion.x;
        int y = event.motion.y;
        if (ScreenWidth > 0)
            x = x * VirtualWidth / ScreenWidth;
        if (ScreenHeight > 0)
            y = y * VirtualHeight / ScreenHeight;
        Post(new InputEvent(event, static_cast<float>(x), static_cast<float>(y)));
        break;
    }
    case SDL_QUIT: return false;
    default: break;
    }
    return true;
}

bool SceneManager::OnDeleteEntityEvent(DeleteEntityEvent* event)
{
    // Posted before the last clean-up, so an address deleted there means the
    // deleted entity even if a new one lives at it now.
    if (mDeletedLastCleanUp.count(event->entity) == 0)
        mPendingDeletions.push_back(event->entity);
    return true;
}

bool SceneManager::OnLoadGameEvent(LoadGameEvent* event)
{
    mPendingSceneFile = event->fileName;
    return true;
}

void SceneManager::CleanUpObjects()
{
    mDeletedLastCleanUp.clear();
    std::list<Entity*> pending;
    pending.swap(mPendingDeletions);
    for (Entity* entity : pending)
        DeletePending(entity);
    if (mPendingSceneFile.size() > 5)
        SwitchScene();
}

void SceneManager::DeletePending(Entity* entity)
{
    // Only entities still in the tree below this one are deleted: that drops
    // the root itself, unlinked entities, repeated requests and entities
    // already deleted with a subtree, without touching any of them.
    std::map<const Entity*, Entity*> parents;
    CollectTree(this, parents);
    std::map<const Entity*, Entity*>::const_iterator found = parents.find(entity);
    if (found == parents.end())
        return;
    DeleteEntity(entity, found->second);
}

void SceneManager::DeleteEntity(Entity* entity, Entity* parent)
{
    UnregisterTree(entity);
    DestroyTree(0, entity, 0);
    parent->RemoveChild(entity);
    mDeletedLastCleanUp.insert(entity);
    mRenderQueue.Remove(entity);
    delete entity;
}

void SceneManager::SwitchScene()
{
    std::string fileName = mPendingSceneFile;
    mPendingSceneFile.clear();
    // A file that cannot be read or parsed leaves the current scene playing;
    // the loader has said why.
    CfoDocument document;
    if (!document.Load(fileName) || !IsLevel(&document, fileName))
        return;

    StopAllSounds();
    ShowLoadingScreen("Loading...", false);

    Entity* old = FindEntity("game_scene");
    if (old && old != this) {
        std::map<const Entity*, Entity*> parents;
        CollectTree(this, parents);
        std::map<const Entity*, Entity*>::const_iterator found = parents.find(old);
        if (found != parents.end())
            DeleteEntity(old, found->second);
    }

    // The scene file counts as being included, so one that requires itself
    // is not read twice; its requires get a budget of their own.
    mRequireReads = 0;
    mRequireLimitReported = false;
    mRequireStack.push_back(fileName);
    ParseScene(&document, this);
    mRequireStack.pop_back();
    Entity* scene = FindEntity("game_scene");
    if (scene && scene != this) {
        RegisterScene(scene);
        // A new level starts paused.
        Post(new ResumeGameEvent(false));
    } else {
        std::cout << "SceneManager::CleanUpObjects Scene object not found" << std::endl;
    }
}

bool SceneManager::IsLevel(CfoNode* document, const std::string& fileName)
{
    std::map<const Entity*, Entity*> parents;
    CollectTree(this, parents);
    const Entity* level = FindEntity("game_scene");
    // Whether an entity of that name lives outside the level being replaced.
    auto loadedOutsideLevel = [&](const std::string& name) {
        for (const auto& entry : parents) {
            if (entry.first->GetName() != name)
                continue;
            const Entity* e = entry.first;
            while (e != nullptr && e != level && e != this) {
                auto up = parents.find(e);
                e = up != parents.end() ? up->second : nullptr;
            }
            if (level == nullptr || e != level)
                return true;
        }
        return false;
    };

    // The file's requires are read as the parse will read them (same limits,
    // loops skipped): what a file required at the top holds lands at the top
    // too. Read quietly: the parse reports a file it cannot read.
    std::vector<std::string> including(1, fileName);
    int reads = 0;
    bool holdsEntities = false;
    std::function<bool(CfoNode*, bool)> check = [&](CfoNode* node, bool top) {
        for (CfoNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            const std::string& type = child->GetName();
            if (top && (type == "SceneManager" || type == "Window")) {
                std::cout << "Skipping scene '" << fileName << "': it holds the game's settings"
                          << std::endl;
                return false;
            }
            if (type == "require") {
                const std::string& required = child->GetValue();
                if (std::find(including.begin(), including.end(), required) != including.end() ||
                    static_cast<int>(including.size()) >= MaxRequireDepth ||
                    reads >= MaxRequireReads)
                    continue;
                ++reads;
                std::string text;
                CfoDocument included;
                if (!VirtualFile::ReadWhole(required, text))
                    continue;
                // Unbalanced braces give no node; the parse says so, once.
                std::string scopes = text;
                included.Preprocess(scopes);
                if (!included.CheckScopes(scopes))
                    continue;
                // A failed parse keeps the nodes made before the fault, as the parse does.
                included.Parse(std::move(text));
                including.push_back(required);
                const bool fine = check(&included, top);
                including.pop_back();
                if (!fine)
                    return false;
                continue;
            }
            if (!mEntityFactory.Has(type))
                continue;
            std::string name;
            if (top && child->ReadString("name", &name) && !name.empty() &&
                loadedOutsideLevel(name)) {
                std::cout << "Skipping scene '" << fileName << "': its '" << name
                          << "' is already loaded" << std::endl;
                return false;
            }
            holdsEntities = holdsEntities || top;
            // Requires inside entities count against the same budget.
            if (!check(child, false))
                return false;
        }
        return true;
    };
    if (!check(document, true))
        return false;
    if (!holdsEntities) {
        std::cout << "Skipping scene '" << fileName << "': it holds no entity" << std::endl;
        return false;
    }
    return true;
}
