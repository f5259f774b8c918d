/*
 * Draws a panel widget that each frame event queues. Render shows the "image" texture stretched
 * over the element's rectangle, or a box made of untextured quads when the handle is not valid.
 * Input is subscribed, but every event is accepted without effect.
 */
#include "gui/GUIWindow.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gui/WidgetDrawing.h"

GUIWindow::GUIWindow() = default;

GUIWindow::~GUIWindow() = default;

void GUIWindow::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager == nullptr)
        return;
    eventManager->Subscribe(this, &GUIWindow::OnFrameEvent);
    eventManager->Subscribe(this, &GUIWindow::OnInputEvent);
}

void GUIWindow::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void GUIWindow::Destroy(int, ResourceManager*) {}

void GUIWindow::Load(CfoNode* node, ResourceManager* resourceManager)
{
    GUIElement::Load(node, resourceManager);
    std::string image;
    if (node != nullptr && resourceManager != nullptr && node->ReadString("image", &image))
        resourceManager->Get(mImage, image);
}

void GUIWindow::PreRender(RenderQueue*) {}

void GUIWindow::Render(RenderQueue*)
{
    BeginWidget(mScreenPos);
    // Blending and clamped wrapping are switched on only for a loaded image; an empty handle takes
    // the box branch.
    if (mImage.IsValid()) {
        glColor3f(1.0f, 1.0f, 1.0f);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        mImage.Get()->Bind();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        DrawElementQuad(mSize);
        glDisable(GL_TEXTURE_2D);
    } else {
        DrawFramedBox();
    }
    // These reset wrapping on whatever texture is bound now. In the box branch that is the texture
    // that was bound before Render.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    DrawDebugOutline(mSize);
    EndWidget();
}

void GUIWindow::DrawFramedBox() const
{
    const float halfWidth = mSize.x / 2.0f;
    const float halfHeight = mSize.y / 2.0f;
    glDisable(GL_TEXTURE_2D);
    // First comes a translucent fill (alpha 0.7), then a 15-unit opaque black strip along the
    // -halfHeight edge, then the frame as lines. Fill mode is restored so that later widgets draw
    // filled.
    glColor4f(0.0f, 0.0f, 0.3f, 0.7f);
    DrawElementQuad(mSize);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawQuad(-halfWidth, -halfHeight + 15.0f, halfWidth, -halfHeight);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawElementQuad(mSize);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void GUIWindow::PostRender() {}

bool GUIWindow::OnFrameEvent(FrameEvent* event)
{
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

bool GUIWindow::OnInputEvent(InputEvent*)
{
    return true;
}
