#ifndef TARNHAL_GUI_GUICURSOR_H
#define TARNHAL_GUI_GUICURSOR_H

#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

// The mouse cursor. Owned, loaded, moved and queued by the menu layer; it is
// in neither the scene tree nor the entity factory and takes no events. Its
// pos is the pointer's hot spot; its draw order is its node's z_index (0 when
// absent), since no layer numbers it.
class GUICursor : public GUIElement
{
public:
    TARNHAL_TYPE(GUICursor)

    GUICursor();
    ~GUICursor() override;

    // GUIElement::Load, then the picture named by "image" (none: the handle
    // stays empty and the default texture is drawn).
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // The picture with its top-left corner at the hot spot; with r_debug a
    // half-transparent red tint and a yellow circle around the hot spot.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // Moves the hot spot (virtual units); the screen position stays.
    void SetPosition(float x, float y);

    const ResourceHandle<TextureDDS>& GetImage() const { return mImage; }

private:
    ResourceHandle<TextureDDS> mImage;
};

#endif
