#include "core/SceneManager.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>

#include "core/CfoDocument.h"
#include "core/CfoNode.h"

void SceneManager::ParseScene(CfoNode* node, Entity* parent)
{
    // Outside any require this is a new scene load, with its own budget.
    if (mRequireStack.empty()) {
        mRequireReads = 0;
        mRequireLimitReported = false;
    }
    ParseSceneNode(node, parent, 0);
}

void SceneManager::ParseSceneNode(CfoNode* node, Entity* parent, int depth)
{
    if (!parent)
        return;
    parent->Load(node, &mResourceManager);
    if (!node)
        return;
    ++depth;
    for (CfoNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        std::string name = child->GetName();
        if (Entity* entity = mEntityFactory.Create(name)) {
            entity->SetParent(parent);
            parent->AddChild(entity);
            std::cout << std::string(depth, ' ') << "'" << name << "'" << std::endl;
            ParseSceneNode(child, entity, depth);
        } else if (name == "require") {
            Require(child->GetValue(), parent);
        }
    }
}

void SceneManager::Require(const std::string& fileName, Entity* parent)
{
    // A file that includes itself, directly or through others, would never end.
    if (std::find(mRequireStack.begin(), mRequireStack.end(), fileName) != mRequireStack.end()) {
        std::cout << "Skipping require of '" << fileName << "': it includes itself" << std::endl;
        return;
    }
    if (static_cast<int>(mRequireStack.size()) >= MaxRequireDepth) {
        std::cout << "Skipping require of '" << fileName << "': nested too deeply" << std::endl;
        return;
    }
    if (mRequireReads >= MaxRequireReads) {
        if (!mRequireLimitReported)
            std::cout << "Skipping require of '" << fileName << "' and the rest: more than "
                      << MaxRequireReads << " files required in one load" << std::endl;
        mRequireLimitReported = true;
        return;
    }
    ++mRequireReads;
    mRequireStack.push_back(fileName);
    // An unreadable file has printed its message and adds nothing.
    CfoDocument document;
    document.Load(fileName);
    ParseScene(&document, parent);
    mRequireStack.pop_back();
}

void SceneManager::RegisterTree(Entity* entity)
{
    if (!entity)
        return;
    entity->Register(&mEventManager, this, &mCollisionManager);
    // A copy: registering must not be disturbed by a change of the list.
    std::vector<Entity*> children = entity->GetChildren();
    for (Entity* child : children)
        RegisterTree(child);
}

void SceneManager::RegisterScene(Entity* entity)
{
    RegisterTree(entity);
}

void SceneManager::UnregisterTree(Entity* entity)
{
    if (!entity)
        return;
    entity->Unregister(&mEventManager, this, &mCollisionManager);
    std::vector<Entity*> children = entity->GetChildren();
    for (Entity* child : children)
        UnregisterTree(child);
}

void SceneManager::DestroyTree(int value, Entity* entity, int depth)
{
    if (!entity)
        return;
    entity->Destroy(value, &mResourceManager);
    // The scene owns the frustum the queue points at; it is about to go.
    if (entity->GetTypeName() == "Scene")
        mRenderQueue.SetCamera(nullptr);
    // Taken off the entity in one piece, then destroyed first to last:
    // erasing each from the front of a long list would cost the square of
    // the list's length. Children added meanwhile are taken in the next round.
    while (!entity->GetChildren().empty()) {
        const std::vector<Entity*> children = entity->TakeChildren();
        std::unordered_set<Entity*> deleted;
        for (Entity* child : children) {
            // A child listed twice is deleted once.
            if (!deleted.insert(child).second)
                continue;
            DestroyTree(value, child, depth + 1);
            mDeletedLastCleanUp.insert(child);
            mRenderQueue.Remove(child);
            delete child;
        }
    }
}

void SceneManager::DestroyScene(int value, Entity* entity)
{
    DestroyTree(value, entity, 0);
}

void SceneManager::DumpTree(Entity* entity, int depth) const
{
    if (!entity)
        return;
    for (Entity* child : entity->GetChildren()) {
        std::cout << std::string(depth, ' ') << child->GetTypeName() << ", " << child->GetName()
                  << std::endl;
        DumpTree(child, depth + 1);
    }
}

void SceneManager::CollectTree(Entity* entity, std::map<const Entity*, Entity*>& parents) const
{
    for (Entity* child : entity->GetChildren()) {
        // A child listed twice, or a loop in the lists, is walked once.
        if (parents.emplace(child, entity).second)
            CollectTree(child, parents);
    }
}
