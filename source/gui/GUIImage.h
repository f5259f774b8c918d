#ifndef TARNHAL_GUI_GUIIMAGE_H
#define TARNHAL_GUI_GUIIMAGE_H

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

class FrameEvent;

// A picture ("image"); without one the default texture. Draws with the
// blending it finds.
class GUIImage : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(GUIImage)

    GUIImage();
    ~GUIImage() override;

    // Subscribes OnFrameEvent.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // Shows the loading screen ("Buffering video...", then "Loading..."),
    // then loads like any element plus "image".
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // Queues the picture for drawing.
    bool OnFrameEvent(FrameEvent* event);

    const ResourceHandle<TextureDDS>& GetImage() const { return mImage; }

private:
    ResourceHandle<TextureDDS> mImage;
};

#endif
