/*
 * Holds the position, size, visibility and hit test that the GUI widgets share, and numbers a
 * subtree's draw order.
 */
#include "gui/GUIElement.h"

#include "core/CfoNode.h"

GUIElement::GUIElement() : mScreenPos(0.0f, 0.0f), mPos(0.0f, 0.0f), mSize(0.0f, 0.0f) {}

GUIElement::~GUIElement() = default;

void GUIElement::Load(CfoNode* node, ResourceManager* resourceManager)
{
    Entity::Load(node, resourceManager);
    if (!node)
        return;
    node->ReadVector2("size", &mSize);
    // LocalToScreen reads the ancestors' pos, so a parent must load before its children for this
    // to see it.
    if (node->ReadVector2("pos", &mPos))
        mScreenPos = LocalToScreen(mPos);
}

KVector2 GUIElement::LocalToScreen(const KVector2& point) const
{
    if (GetParent() == nullptr)
        return point;
    return mPos + GetParent()->LocalToScreen(point);
}

bool GUIElement::IsVisible() const
{
    if (!Entity::IsVisible())
        return false;
    // The call is virtual, so a parent that overrides IsVisible, like the menu layer, settles the
    // answer for everything below it.
    return GetParent() == nullptr || GetParent()->IsVisible();
}

void GUIElement::AssignZOrder(Entity* e, float& z, const float& step)
{
    if (e == nullptr)
        return;
    e->SetZIndex(z);
    for (Entity* child : e->GetChildren()) {
        z += step;
        AssignZOrder(child, z, step);
    }
}

bool GUIElement::HitTest(KVector2 point) const
{
    const KVector2 d = point - mScreenPos;
    const float halfWidth = mSize.x / 2.0f;
    const float halfHeight = mSize.y / 2.0f;
    // With size 100 x 40 centred at (200, 300), the point (250, 320) lies on a corner and counts
    // as inside.
    return -halfWidth <= d.x && d.x <= halfWidth && -halfHeight <= d.y && d.y <= halfHeight;
}
