#ifndef TARNHAL_CORE_SCENEMANAGER_H
#define TARNHAL_CORE_SCENEMANAGER_H

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/EventManager.h"
#include "core/Factory.h"
#include "core/RenderQueue.h"
#include "core/TypeId.h"
#include "physics.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"
#include "resources/ResourceManager.h"

union SDL_Event;
class CfoNode;
class DeleteEntityEvent;
class FrameEvent;
class LoadGameEvent;

// The root of the scene tree and the hub of the running game. It owns the
// render queue, the entity factory, the EventManager, the ResourceManager and
// the physics world; reads the engine settings (core/EngineSettings.h); builds
// entity trees from CFO nodes; runs one tick of time, physics and events;
// turns SDL input into InputEvents; clears and shows each frame; and deletes
// entities and switches scenes between ticks.
//
// The application makes exactly one. Entities reach it through the FrameEvent
// and the arguments of Entity::Register.
class SceneManager : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(SceneManager)

    // The key that ends the game: "q" in the debug build, F4 otherwise.
    static const int QuitKey;

    SceneManager();
    // Deletes no entity of the tree (DestroyScene does); lets go of its own
    // resource handle and event subscriptions before the members they use.
    ~SceneManager() override;

    // Tells the physics world where to post, then subscribes OnFrameEvent,
    // OnDeleteEntityEvent and OnLoadGameEvent, in this order, on eventManager.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // The configuration reader: the engine settings, "add_search_path", the
    // five key bindings, the cursor texture and the fragment-program check.
    // A null node prints "SceneManager configuration node not defined".
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    // Clears colour and depth to grey (0.3, 0.3, 0.3, 0).
    void PreRender(RenderQueue* queue) override;
    void Render(RenderQueue* queue) override;
    // Flushes GL and swaps the buffers.
    void PostRender() override;

    // Appends path to the virtual file system's search path. On failure
    // prints the file system's error, " '", the path and "'", and returns false.
    static bool AddSearchPath(std::string path);

    // Loads parent from node, then creates an entity for every child node
    // named by a registered type (linked under parent, announced with depth
    // spaces and its quoted type name, then built the same way), and includes
    // the file of every "require" child (its top-level keys load parent again,
    // its entities hang under parent). Other children are parent's own keys.
    void ParseSceneNode(CfoNode* node, Entity* parent, int depth);
    void ParseScene(CfoNode* node, Entity* parent);

    // Entity::Register (or Unregister) on entity and every descendant, in
    // pre-order, with this manager's EventManager, itself and its world.
    void RegisterTree(Entity* entity);
    void RegisterScene(Entity* entity);
    void UnregisterTree(Entity* entity);

    // Entity::Destroy on entity, then every descendant is destroyed and
    // deleted, child by child. entity itself stays (and stays linked).
    void DestroyTree(int value, Entity* entity, int depth);
    void DestroyScene(int value, Entity* entity);

    // Prints each descendant in pre-order: depth spaces, type name, ", ", name.
    void DumpTree(Entity* entity, int depth) const;

    // One tick: the time step from the clock, the physics update, then event
    // dispatch. False when a handler ended the game.
    bool Tick();

    // The source of Tick's time: milliseconds since start-up. SDL's counter
    // unless a test installs its own; null restores SDL's.
    typedef std::function<uint32_t()> Clock;
    void SetClock(Clock clock);

    // Queues itself for drawing and turns the pending SDL events into
    // InputEvents; false on the quit key or a quit request.
    bool OnFrameEvent(FrameEvent* event);
    // Remembers the entity for deletion after this frame is drawn.
    bool OnDeleteEntityEvent(DeleteEntityEvent* event);
    // Remembers the scene file to switch to after this frame; the last wins.
    bool OnLoadGameEvent(LoadGameEvent* event);

    void AddToRenderQueue(Entity* entity);
    void RenderFrame();

    // After rendering: carries out the pending deletions (each takes the
    // entity's whole subtree), then a pending scene switch when the pending
    // file name is longer than five characters.
    void CleanUpObjects();

    // Registers T in the entity factory under its own type name, T::TypeName.
    template <class T>
    void RegisterType()
    {
        mEntityFactory.Register<T>(T::TypeName);
    }

    // Registers T as the resource class of the file extension (lower case).
    template <class T>
    void RegisterResourceType(std::string extension)
    {
        mResourceManager.RegisterConstructor<T>(std::move(extension));
    }

    // Stops every sound channel, whether or not sound started.
    void StopAllSounds();

    // The manager's own services, for the application and tests. The
    // EventManager here is the one the tree is registered with.
    EventManager* GetOwnEventManager() { return &mEventManager; }
    ResourceManager* GetResourceManager() { return &mResourceManager; }
    CollisionManager* GetCollisionManager() { return &mCollisionManager; }
    RenderQueue* GetRenderQueue() { return &mRenderQueue; }
    EntityFactory* GetEntityFactory() { return &mEntityFactory; }
    // The clock's seconds at the last tick, and that tick's step.
    float GetTime() const { return mLastTime; }
    float GetTimeStep() const { return mTimeStep; }
    std::string GetPendingSceneFile() const { return mPendingSceneFile; }
    size_t GetPendingDeletionCount() const { return mPendingDeletions.size(); }

    // Deepest chain of "require" files followed; deeper ones are skipped.
    static const int MaxRequireDepth = 16;
    // Most "require" files read for one scene load (a ParseScene from outside
    // any require); past it one line is printed and the rest are skipped, so
    // files that each require the next several times cannot keep the game
    // busy for minutes.
    static const int MaxRequireReads = 1000;

private:
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void ReadSettings(CfoNode* node);
    void ReadKeyBindings(CfoNode* node);
    void Require(const std::string& fileName, Entity* parent);
    bool HandleSdlEvent(const SDL_Event& event);
    void CollectTree(Entity* entity, std::map<const Entity*, Entity*>& parents) const;
    void DeletePending(Entity* entity);
    void DeleteEntity(Entity* entity, Entity* parent);
    void SwitchScene();
    // False, with one line naming the file, for a document that is no level:
    // it holds the game's settings, entities by the names of ones already
    // loaded outside "game_scene" (the GUI layers), or no entity at all. What
    // the files it requires at its top hold counts as its own.
    bool IsLevel(CfoNode* document, const std::string& fileName);

    ResourceHandle<TextureDDS> mCursorTexture;
    RenderQueue mRenderQueue;
    EntityFactory mEntityFactory;
    EventManager mEventManager;
    ResourceManager mResourceManager;
    CollisionManager mCollisionManager;
    std::list<Entity*> mPendingDeletions;
    std::string mPendingSceneFile;
    Clock mClock;
    float mLastTime;
    float mTimeStep;

    // Files being included right now, innermost last: a file met again is a
    // loop and is not included.
    std::vector<std::string> mRequireStack;
    // Files read by "require" in the current scene load, and whether the
    // limit has been reported.
    int mRequireReads = 0;
    bool mRequireLimitReported = false;
    // The cursor texture is acquired once: the configuration reader runs
    // again for every required file's top-level keys.
    bool mCursorRequested = false;
    // Entities deleted by the last clean-up. Deletion requests delivered in
    // the next tick were posted before that clean-up, so a request naming one
    // of these addresses means the deleted entity, whatever lives there now.
    std::set<const Entity*> mDeletedLastCleanUp;
};

#endif
