#ifndef TARNHAL_GUI_GUIELEMENT_H
#define TARNHAL_GUI_GUIELEMENT_H

#include "core/Entity.h"
#include "math/kvector2.h"

// The base of the game's 2D GUI: a rectangle of `size` centred on a point of
// the 1024 x 768 virtual screen (y down). "pos" is relative to the parent
// element; the screen position is summed up once, when the element loads.
// Keeps the base type name and id: it is never made on its own.
class GUIElement : public Entity
{
public:
    GUIElement();
    ~GUIElement() override;

    // Entity::Load, then "size" and "pos". Only a node with "pos" sets the
    // screen position; without it the element stays at (0, 0).
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    // pos plus the parent's LocalToScreen; a parentless element returns
    // point itself. A non-GUI ancestor ends the sum with (0, 0).
    KVector2 LocalToScreen(const KVector2& point) const override;
    // Hidden when the own flag is off or any ancestor is hidden.
    bool IsVisible() const override;

    // Numbers e and its subtree in depth-first pre-order: e gets z, each
    // following entity z + step more than the one before; z ends at the last
    // number handed out.
    static void AssignZOrder(Entity* e, float& z, const float& step);

    // Whether point lies in the rectangle, edges included.
    bool HitTest(KVector2 point) const;

    const KVector2& GetScreenPos() const { return mScreenPos; }
    const KVector2& GetPos() const { return mPos; }
    const KVector2& GetSize() const { return mSize; }

protected:
    KVector2 mScreenPos; // centre on the virtual screen, set by Load only
    KVector2 mPos;       // centre relative to the parent
    KVector2 mSize;      // width and height in virtual units
};

#endif
