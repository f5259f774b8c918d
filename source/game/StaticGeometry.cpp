/*
 * Loads a static collision body and some render assets from a level node, and puts the body into
 * the collision manager on registration. Every frame it queues itself for rendering when it holds
 * a mesh or physics debugging is on; its Render only sets GL state. Load must run before Register,
 * since Register adds the body only when the loaded hull has points.
 */
#include "game/StaticGeometry.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "physics.h"

StaticGeometry::StaticGeometry() : mTransform(KMatrix4::IDENTITY) {}

StaticGeometry::~StaticGeometry() = default;

void StaticGeometry::Register(EventManager* eventManager, SceneManager* sceneManager,
                              CollisionManager* collisionManager)
{
    (void)sceneManager;
    // A body with an empty hull is neither initialised nor added, so it blocks nothing; a null
    // collision manager skips it the same way.
    if (!mBody.GetBody().hull.empty() && collisionManager != nullptr) {
        mBody.InitBody();
        mBody.SetOwner(this);
        collisionManager->AddObject(&mBody);
    }
    if (eventManager != nullptr)
        eventManager->Subscribe(this, &StaticGeometry::OnFrameEvent);
}

void StaticGeometry::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void StaticGeometry::Destroy(int, ResourceManager*) {}

void StaticGeometry::Load(CfoNode* node, ResourceManager* resourceManager)
{
    // Assets need both the node and the resource manager, while the body and transform need only
    // the node, so a null manager still yields a working obstacle.
    if (node != nullptr && resourceManager != nullptr) {
        resourceManager->Get(mProgram, "cgtest.cg");
        resourceManager->Get(mDefaultTexture, "resources/textures/chek.dds");
        std::string name;
        if (node->ReadString("texture", &name))
            resourceManager->Get(mTexture, name);
        if (node->ReadString("mesh", &name))
            resourceManager->Get(mMesh, name);
    }
    if (node != nullptr) {
        mBody.Load(node->FindChild("PhysicsStaticGeometry"));
        node->ReadMatrix4("transf", &mTransform);
    }
    // The base keys are read last, after this type's own.
    Entity::Load(node, resourceManager);
}

void StaticGeometry::PreRender(RenderQueue*) {}

void StaticGeometry::Render(RenderQueue*)
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glPushMatrix();
    glPopMatrix();
    if (r_debug_physics) {
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}

void StaticGeometry::PostRender() {}

bool StaticGeometry::OnFrameEvent(FrameEvent* event)
{
    // A null scene manager means nothing is queued that frame.
    if ((mMesh.IsValid() || r_debug_physics) && event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}
