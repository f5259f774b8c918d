/*
 * Implements the base entity: most virtual hooks do nothing, Load reads three common keys, and the
 * child list plus parent pointer form the tree that GetRoot and FindEntity walk. Edits to the
 * child list never touch parent pointers, so callers keep both sides in step.
 */
#include "core/Entity.h"

#include <algorithm>

#include "core/CfoNode.h"

Entity::Entity()
    : mVisible(true), mDisabled(false), mName(), mParent(nullptr), mChildren(), mZIndex(0.0f)
{}

Entity::~Entity() = default;

void Entity::Register(EventManager*, SceneManager*, CollisionManager*) {}

void Entity::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void Entity::Destroy(int, ResourceManager*) {}

void Entity::Load(CfoNode* node, ResourceManager*)
{
    if (!node)
        return;
    node->ReadString("name", &mName);
    node->ReadFloat("z_index", &mZIndex);
    node->ReadBool("visible", &mVisible);
}

void Entity::Reserved1(int32_t) {}

void Entity::Reserved2(int32_t, int32_t) {}

void Entity::PreRender(RenderQueue*) {}

void Entity::Render(RenderQueue*) {}

void Entity::PostRender() {}

KVector2 Entity::LocalToScreen(const KVector2&) const
{
    return KVector2(0.0f, 0.0f);
}

bool Entity::IsVisible() const
{
    return mVisible;
}

void Entity::SetVisible(bool visible)
{
    mVisible = visible;
}

void Entity::SetDisabled(bool disabled)
{
    mDisabled = disabled;
}

bool Entity::IsDisabled() const
{
    return mDisabled;
}

std::string Entity::GetTypeName() const
{
    return "Entity";
}

int Entity::GetTypeId() const
{
    return 0;
}

void Entity::AddChild(Entity* child)
{
    mChildren.push_back(child);
}

void Entity::RemoveChild(Entity* child)
{
    // Erase-remove drops every match in one pass; a child that is not in the list leaves it
    // unchanged.
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), child), mChildren.end());
}

std::vector<Entity*> Entity::TakeChildren()
{
    std::vector<Entity*> children;
    // Swapping hands over the storage without copying and leaves mChildren empty.
    children.swap(mChildren);
    return children;
}

Entity* Entity::GetRoot() const
{
    const Entity* entity = this;
    // The parent chain must end at a null parent for this loop to stop.
    while (entity->mParent)
        entity = entity->mParent;
    // The tree hands out its members as mutable; so does the search from here.
    return const_cast<Entity*>(entity);
}

Entity* Entity::FindEntity(std::string name) const
{
    Entity* result = nullptr;
    bool found = false;
    // Starting at the root means siblings and ancestors are searched too, not only this entity's
    // subtree.
    GetRoot()->FindEntityRecursive(&result, name, &found);
    return result;
}

void Entity::FindEntityRecursive(Entity** result, const std::string& name, bool* found)
{
    // Once found is set, every remaining call returns at once, so a later match never overwrites
    // the first.
    if (*found)
        return;
    if (mName == name) {
        *result = this;
        *found = true;
        return;
    }
    for (Entity* child : mChildren)
        child->FindEntityRecursive(result, name, found);
}
