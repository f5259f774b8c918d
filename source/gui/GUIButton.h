#ifndef TARNHAL_GUI_GUIBUTTON_H
#define TARNHAL_GUI_GUIBUTTON_H

#include <string>

#include "core/CollisionEvents.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

class FrameEvent;
class InputEvent;

// A picture button with an optional centred label. A left press while the
// pointer is over it posts GUIEvent(its name, 1) to everyone. Drawn only
// when both of its pictures loaded.
class GUIButton : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(GUIButton)

    // The label's font, whatever the node says.
    static const char* const FontFile;

    GUIButton();
    ~GUIButton() override;

    // Subscribes OnFrameEvent, OnInputEvent and OnStaticCollision, in order.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // "image_selected", "image_normal", "font_size" (0.6 when absent) and
    // "text"; the font is always FontFile.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Switches blending on and off again.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // Queues the button when both pictures are valid.
    bool OnFrameEvent(FrameEvent* event);
    // Hover on motion, click on a left press while hovered; only while visible.
    bool OnInputEvent(InputEvent* event);
    // Nothing posts it; subscribed all the same.
    bool OnStaticCollision(CollisionEvent<PhysicsStaticGeometry>* event);

    bool IsHovered() const { return mHovered; }
    const std::string& GetText() const { return mText; }
    float GetFontSize() const { return mFontSize; }

private:
    bool mHovered;
    ResourceHandle<TextureDDS> mImageSelected;
    ResourceHandle<TextureDDS> mImageNormal;
    ResourceHandle<FontResource> mFont;
    std::string mText;
    float mFontSize;
};

#endif
