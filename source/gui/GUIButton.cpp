/*
 * Draws a picture button whose picture switches on hover, and reports a left click as a GUIEvent
 * carrying the button's name, which handlers such as the menu layer match by name. Load picks the
 * two pictures, the label and its size. OnFrameEvent queues the button each frame, and
 * OnInputEvent keeps the hover flag from mouse motion and uses it for presses.
 */
#include "gui/GUIButton.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "gui/WidgetDrawing.h"

const char* const GUIButton::FontFile = "resources/fonts/arial.glf";

GUIButton::GUIButton() : mHovered(false), mFontSize(0.6f) {}

GUIButton::~GUIButton() = default;

void GUIButton::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager == nullptr)
        return;
    eventManager->Subscribe(this, &GUIButton::OnFrameEvent);
    eventManager->Subscribe(this, &GUIButton::OnInputEvent);
    eventManager->Subscribe(this, &GUIButton::OnStaticCollision);
}

void GUIButton::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void GUIButton::Destroy(int, ResourceManager*) {}

void GUIButton::Load(CfoNode* node, ResourceManager* resourceManager)
{
    GUIElement::Load(node, resourceManager);
    // A missing image key leaves that handle invalid, and then the button is never queued.
    if (node == nullptr || resourceManager == nullptr)
        return;
    std::string file;
    if (node->ReadString("image_selected", &file))
        resourceManager->Get(mImageSelected, file);
    if (node->ReadString("image_normal", &file))
        resourceManager->Get(mImageNormal, file);
    node->ReadFloat("font_size", &mFontSize);
    resourceManager->Get(mFont, FontFile);
    node->ReadString("text", &mText);
}

void GUIButton::PreRender(RenderQueue*) {}

void GUIButton::Render(RenderQueue*)
{
    BeginWidget(mScreenPos);
    glEnable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    (mHovered ? mImageSelected : mImageNormal).Get()->Bind();
    DrawElementQuad(mSize);
    if (!mText.empty() && mFont.IsValid())
        mFont.Get()->DrawTextCentered(mText, mFontSize, 0.0f, 0.0f);
    glDisable(GL_TEXTURE_2D);
    DrawDebugOutline(mSize);
    glDisable(GL_BLEND);
    EndWidget();
}

void GUIButton::PostRender() {}

bool GUIButton::OnFrameEvent(FrameEvent* event)
{
    if (event->sceneManager != nullptr && mImageSelected.IsValid() && mImageNormal.IsValid())
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

bool GUIButton::OnInputEvent(InputEvent* event)
{
    if (!IsVisible())
        return true;
    // Hover changes only on motion, so a press is judged against the position of the last motion.
    if (event->IsMouseMotion())
        mHovered = HitTest(event->position);
    else if (event->IsButtonDown() && event->GetButton() == 1 && mHovered)
        Post(new GUIEvent(GetName(), 1));
    return true;
}

bool GUIButton::OnStaticCollision(CollisionEvent<PhysicsStaticGeometry>*)
{
    return true;
}
