#ifndef TARNHAL_GAME_STATICGEOMETRY_H
#define TARNHAL_GAME_STATICGEOMETRY_H

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "math/kmatrix4.h"
#include "physics_objects.h"
#include "render/CgProgram.h"
#include "render/Mesh.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

class FrameEvent;

// A placed piece of static level geometry: an immovable physics body that
// blocks characters. It also loads a mesh, textures, a vertex program and a
// transform, but draws none of them (the level's visible props belong to the
// world geometry), so in a running level it is an invisible obstacle.
// Pausing does not take the body out of the world.
class StaticGeometry : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(StaticGeometry)

    StaticGeometry();
    // The body leaves the physics world with it.
    ~StaticGeometry() override;

    // The body joins the world only when its hull has points; the FrameEvent
    // handler is subscribed either way.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // "cgtest.cg" and "resources/textures/chek.dds" always; "texture",
    // "mesh", the "PhysicsStaticGeometry" child and "transf" when present;
    // then the base keys. A null node reads only nothing.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Sets GL state and draws nothing: depth test and colour material on; with
    // "r_debug_physics" also fog, lighting, culling and texturing off and both
    // faces filled.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // Queues itself when it holds a mesh or "r_debug_physics" is on, whether
    // or not it is disabled.
    bool OnFrameEvent(FrameEvent* event);

    PhysicsStaticGeometry& GetBody() { return mBody; }
    const KMatrix4& GetTransform() const { return mTransform; }
    bool HasMesh() const { return mMesh.IsValid(); }

private:
    PhysicsStaticGeometry mBody;
    ResourceHandle<TextureDDS> mTexture;
    ResourceHandle<TextureDDS> mDefaultTexture;
    ResourceHandle<Mesh> mMesh;
    ResourceHandle<CgProgram> mProgram;
    KMatrix4 mTransform;
};

#endif
