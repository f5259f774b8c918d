/*
 * Draws the cursor picture at the hot spot the menu layer sets; drawing uses mPos alone, not the
 * screen position worked out at load.
 */
#include "gui/GUICursor.h"

#include "core/CfoNode.h"
#include "core/EngineSettings.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "resources/ResourceManager.h"

GUICursor::GUICursor() = default;

GUICursor::~GUICursor() = default;

void GUICursor::Load(CfoNode* node, ResourceManager* resourceManager)
{
    GUIElement::Load(node, resourceManager);
    std::string image;
    if (node != nullptr && resourceManager != nullptr && node->ReadString("image", &image))
        resourceManager->Get(mImage, image);
}

void GUICursor::PreRender(RenderQueue*) {}

void GUICursor::Render(RenderQueue*)
{
    // The push and the pop keep the translation to the hot spot from reaching later drawing.
    glPushMatrix();
    // The filters go to the texture the previous drawing left bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_BLEND);
    glTranslatef(mPos.x, mPos.y, 0.0f);
    if (r_debug)
        glColor4f(1.0f, 0.5f, 0.5f, 0.5f);
    else
        glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    mImage.Get()->Bind();
    // The picture's top row at the hot spot, extending right and down.
    DrawQuad(0.0f, mSize.y, mSize.x, 0.0f);
    glDisable(GL_TEXTURE_2D);
    if (r_debug) {
        glColor3f(1.0f, 1.0f, 0.0f);
        // The radius is (height / 2 + width) / 2: a 32 x 32 picture gives 24.
        DrawCircle((mSize.y / 2.0f + mSize.x) / 2.0f, 0.0f, 0.0f, 16);
    }
    glPopMatrix();
}

void GUICursor::PostRender() {}

void GUICursor::SetPosition(float x, float y)
{
    // Only Render reads mPos here; HitTest and the screen position do not move.
    mPos = KVector2(x, y);
}
