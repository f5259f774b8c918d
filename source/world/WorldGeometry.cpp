/*
 * Carries the level's static world. Load optionally builds an ABT file, reads the tree, uploads
 * its buffers and textures, creates a collision object for each matching child and picks the
 * shader programs. Register then connects the entity to events and hands the collision objects to
 * the physics world. Each frame, OnFrame stores the step and queues the entity, and OnInput prints
 * the tree's figures from the last frame.
 */
#include "world/WorldGeometry.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/EventManager.h"
#include "core/SceneManager.h"
#include "gl/GLUtils.h"
#include "physics.h"
#include "physics_objects.h"
#include "render/LoadingScreen.h"
#include "resources/ResourceManager.h"

#include <iostream>
#include <string>

namespace {

// SDL 1.2 key symbol of F8.
const int KeyStatistics = 289;

} // namespace

WorldGeometry::WorldGeometry() : mDt(0.0f), mHasFragmentPrograms(false) {}

WorldGeometry::~WorldGeometry()
{
    // Each object takes itself out of the physics world.
    for (PhysicsStaticGeometry* object : mCollisionObjects)
        delete object;
    mCollisionObjects.clear();
    // The members go next: fragment program, tree, vertex program.
}

void WorldGeometry::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (node != nullptr) {
        // The build runs before the tree is read, so a file it writes is present when "file" names
        // it.
        BuildABT(node->FindChild("ABTBuilder"));
        std::string file;
        if (node->ReadString("file", &file)) {
            ShowLoadingScreen("Loading ABT...", true);
            mTree.Load(file);
            // Buffers and mVisible come before textures; the tree draws nothing until
            // BuildVertexBuffers has run.
            mTree.BuildVertexBuffers();
            if (resourceManager != nullptr)
                mTree.LoadTextures(resourceManager);
        }
        ShowLoadingScreen("Loading collision geometry...", true);
        for (CfoNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->GetName() != "PhysicsStaticGeometry")
                continue;
            PhysicsStaticGeometry* object = new PhysicsStaticGeometry();
            // Listed before its Load, so it belongs to this entity from creation and the
            // destructor deletes it.
            mCollisionObjects.push_back(object);
            object->Load(child);
        }
        Entity::Load(node, resourceManager);
    }
    if (resourceManager == nullptr)
        return;
    if (IsExtensionSupported("GL_ARB_fragment_program") && r_advanced_shading) {
        resourceManager->Get(mVertexProgram, "resources/shaders/static_geometry.cg");
        // Vertex mode is off only for the fragment program's load and is on again for later loads.
        CgProgram::SetVertexMode(false);
        resourceManager->Get(mFragmentProgram, "resources/shaders/static_geometry_fragment.cg");
        CgProgram::SetVertexMode(true);
    } else {
        resourceManager->Get(mVertexProgram, "resources/shaders/static_geometry_simple.cg");
    }
}

void WorldGeometry::Register(EventManager* eventManager, SceneManager* sceneManager,
                             CollisionManager* collisionManager)
{
    (void)sceneManager;
    if (eventManager != nullptr) {
        eventManager->AttachListener<WorldGeometry>(this);
        eventManager->Subscribe(this, &WorldGeometry::OnFrame);
        eventManager->Subscribe(this, &WorldGeometry::OnInput);
    }
    for (PhysicsStaticGeometry* object : mCollisionObjects) {
        // Each body is made before the object reaches the collision manager; without a manager,
        // objects still get a body and an owner.
        object->InitBody();
        object->SetOwner(this);
        if (collisionManager != nullptr)
            collisionManager->AddObject(object);
    }
    // Set from the extension alone, whatever r_advanced_shading says.
    if (IsExtensionSupported("GL_ARB_fragment_program"))
        mHasFragmentPrograms = true;
}

void WorldGeometry::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void WorldGeometry::Destroy(int, ResourceManager*) {}

void WorldGeometry::PreRender(RenderQueue*) {}

void WorldGeometry::PostRender() {}

bool WorldGeometry::OnFrame(FrameEvent* event)
{
    mDt = event->dt;
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

bool WorldGeometry::OnInput(InputEvent* event)
{
    if (!event->IsKeyDown() || event->GetKey() != KeyStatistics)
        return true;
    // Before the first frame (or after a zero step) there is no rate to show.
    const float rate = mDt > 0.0f ? 1.0f / mDt : 0.0f;
    // Figures from the tree's last Render: batches flushed, materials bound, the most materials
    // for one buffer, buffers set up, and the smallest and largest chunk vertex counts.
    std::cout << rate << " d:" << mTree.drawCalls << " t:" << mTree.textureBinds
              << " tpn:" << mTree.materialsPerBuffer << " bsw:" << mTree.buffers
              << "  bs:" << mTree.smallestChunk << " " << mTree.largestChunk << std::endl;
    const std::vector<ABTNode>& nodes = mTree.GetNodes();
    const int root = mTree.GetRoot();
    if (!nodes.empty() && root >= 0 && static_cast<size_t>(root) < nodes.size()) {
        std::cout << Vector3ToString(nodes[root].box.GetMinimum()) << std::endl;
        std::cout << Vector3ToString(nodes[root].box.GetMaximum()) << std::endl;
    }
    return true;
}
