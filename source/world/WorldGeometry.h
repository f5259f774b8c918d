#ifndef TARNHAL_WORLD_WORLDGEOMETRY_H
#define TARNHAL_WORLD_WORLDGEOMETRY_H

#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "platform/LocalTime.h"
#include "render/CgProgram.h"
#include "resources/ResourceHandle.h"
#include "world/ABTTree.h"

#include <string>
#include <vector>

class CfoNode;
class FrameEvent;
class InputEvent;
class PhysicsStaticGeometry;

// A level's static world: builds its ABT file when the description asks for
// it, loads the tree, owns the level's static collision hulls and draws the
// tree every frame with the vertex program of the simple path (with fog) or
// the vertex and fragment programs of the advanced path (lit per pixel). F8
// prints the last frame's drawing statistics.
class WorldGeometry : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(WorldGeometry)

    WorldGeometry();
    // Deletes the collision objects (each leaves the physics world), then
    // releases the fragment program, the tree and the vertex program.
    ~WorldGeometry() override;

    // Attaches the listener, subscribes OnFrame and OnInput, puts every
    // collision object into the physics world owned by this entity, and
    // notes whether the GL runs fragment programs.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // In order: the "ABTBuilder" build, the "file" tree with its loading
    // screen, one collision object per "PhysicsStaticGeometry" child, the base
    // keys, then the programs of the path "r_advanced_shading" chooses. A
    // null node still chooses the programs; a null ResourceManager loads no
    // textures and no programs.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Draws the tree with the render queue's camera; without a camera nothing
    // is drawn and no GL state changes. The simple path leaves depth test,
    // colour material, back-face culling, blending and fog on and the alpha
    // test off; the advanced path the same without touching fog.
    void Render(RenderQueue* queue) override;
    void RenderAdvanced(RenderQueue* queue);
    void PostRender() override;

    // Stores the time step and queues this entity. Returns true.
    bool OnFrame(FrameEvent* event);
    // F8 down: one statistics line (the rate is 0 until a frame with a time
    // step above 0 has passed) and, for a loaded tree, the root box's two
    // corners. Everything else is ignored. Returns true.
    bool OnInput(InputEvent* event);

    // Builds and exports the ABT file that an "ABTBuilder" node describes
    // (null: nothing). The output name must name an ".abt" file inside the
    // data folder ("data/", relative to the working folder) without a ".."
    // step, each folder on the way below the data folder a real folder, not
    // a link; another name is refused with one line before anything is
    // built, and nothing is written. An object whose model cannot be read is
    // left out (the model's own line) and the rest is built.
    void BuildABT(CfoNode* builderNode);
    // The same with the clock of the file's date line; true when the file
    // was written. Used where the trees of the shipped levels are made: given
    // `refused`, each model that could not be read is appended to it once
    // and then nothing is built or written.
    static bool BuildABT(const CfoNode* builderNode, LocalTime (*clock)(),
                         std::vector<std::string>* refused = nullptr);

    const ABTTree& GetTree() const { return mTree; }
    // Owned by this entity.
    const std::vector<PhysicsStaticGeometry*>& GetCollisionObjects() const
    {
        return mCollisionObjects;
    }
    CgProgram* GetVertexProgram() { return mVertexProgram.Get(); }
    CgProgram* GetFragmentProgram() { return mFragmentProgram.Get(); }
    bool HasFragmentPrograms() const { return mHasFragmentPrograms; }

private:
    // The state both paths start with: depth test, colour material, back-face
    // culling, alpha test above 0.2 and alpha blending; the matrix pushed.
    static void BeginState();
    // Model-view-projection and inverse model-view into the vertex program.
    void SetMatrices();

    ResourceHandle<CgProgram> mVertexProgram;
    ABTTree mTree;
    float mDt;
    std::vector<PhysicsStaticGeometry*> mCollisionObjects;
    ResourceHandle<CgProgram> mFragmentProgram;
    bool mHasFragmentPrograms;
};

#endif
