#ifndef TARNHAL_GUI_GUIWINDOW_H
#define TARNHAL_GUI_GUIWINDOW_H

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

class FrameEvent;
class InputEvent;

// A panel: its picture ("image"), or without one a framed box (translucent
// dark blue, a black title strip, a white frame).
class GUIWindow : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(GUIWindow)

    GUIWindow();
    ~GUIWindow() override;

    // Subscribes OnFrameEvent, then OnInputEvent.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Turns blending on for the picture only; the box draws with the blending
    // it finds.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // Queues the window for drawing.
    bool OnFrameEvent(FrameEvent* event);
    // Windows ignore input.
    bool OnInputEvent(InputEvent* event);

    const ResourceHandle<TextureDDS>& GetImage() const { return mImage; }

private:
    void DrawFramedBox() const;

    ResourceHandle<TextureDDS> mImage;
};

#endif
