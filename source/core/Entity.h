#ifndef TARNHAL_CORE_ENTITY_H
#define TARNHAL_CORE_ENTITY_H

#include <cstdint>
#include <string>
#include <vector>

#include "math/kvector2.h"

class CfoNode;
class CollisionManager;
class EventManager;
class RenderQueue;
class ResourceManager;
class SceneManager;

// The base of every object in the scene tree: the SceneManager (the root),
// level and game objects, GUI layers and widgets. Classes that take events
// derive from Entity first and EventListener second.
//
// Ownership: the tree owns its entities, but the destructor deletes no
// children. SceneManager::DestroyTree deletes a subtree child by child.
class Entity
{
public:
    Entity();
    // Frees only the entity's own name and child list.
    virtual ~Entity();

    // Subscribes the entity's handlers and adds its physics objects. Base:
    // nothing.
    virtual void Register(EventManager* eventManager, SceneManager* sceneManager,
                          CollisionManager* collisionManager);
    virtual void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                            CollisionManager* collisionManager);
    // Called on each entity of a subtree before the subtree is deleted; every
    // caller passes value 0.
    virtual void Destroy(int value, ResourceManager* resourceManager);
    // Reads "name", "z_index" and "visible" from node (null: nothing); a
    // missing key keeps the current value.
    virtual void Load(CfoNode* node, ResourceManager* resourceManager);
    // Hooks that nothing calls and nothing overrides.
    virtual void Reserved1(int32_t value);
    virtual void Reserved2(int32_t first, int32_t second);
    // The three passes of RenderQueue::Flush.
    virtual void PreRender(RenderQueue* queue);
    virtual void Render(RenderQueue* queue);
    virtual void PostRender();
    // A point of this entity in virtual-screen units; the base returns (0, 0).
    virtual KVector2 LocalToScreen(const KVector2& point) const;
    virtual bool IsVisible() const;
    virtual void SetVisible(bool visible);
    virtual void SetDisabled(bool disabled);
    virtual bool IsDisabled() const;
    // The concrete class name and its type id (core/TypeId.h); the base
    // answers "Entity" and 0.
    virtual std::string GetTypeName() const;
    virtual int GetTypeId() const;

    std::string GetName() const { return mName; }
    float GetZIndex() const { return mZIndex; }
    void SetZIndex(float zIndex) { mZIndex = zIndex; }
    Entity* GetParent() const { return mParent; }
    // Stores the pointer only; no child list changes.
    void SetParent(Entity* parent) { mParent = parent; }
    // Appends child without checking for duplicates or setting its parent.
    void AddChild(Entity* child);
    // Removes every occurrence of child; its parent pointer stays.
    void RemoveChild(Entity* child);
    // Empties the child list and hands it over, in order; the children's
    // parent pointers stay.
    std::vector<Entity*> TakeChildren();
    // In the order they were added.
    const std::vector<Entity*>& GetChildren() const { return mChildren; }
    // The entity at the top of this one's tree (itself when it has no parent).
    Entity* GetRoot() const;

    // The first entity named name (exact), depth-first in pre-order over the
    // whole tree this entity belongs to, root included; null when none.
    Entity* FindEntity(std::string name) const;
    // One search step: this entity, then its children in order, until found.
    void FindEntityRecursive(Entity** result, const std::string& name, bool* found);

private:
    bool mVisible;
    bool mDisabled;
    std::string mName;
    Entity* mParent;
    std::vector<Entity*> mChildren;
    float mZIndex;
};

#endif
