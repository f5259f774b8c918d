/*
 * Draws a GUI element as one textured quad. Load fetches the texture named by the node's "image"
 * key. Each frame event puts the widget on the scene's render queue, and Render draws it at the
 * element's screen position and size.
 */
#include "gui/GUIImage.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "render/LoadingScreen.h"
#include "gui/WidgetDrawing.h"

GUIImage::GUIImage() = default;

GUIImage::~GUIImage() = default;

void GUIImage::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager == nullptr)
        return;
    eventManager->Subscribe(this, &GUIImage::OnFrameEvent);
}

void GUIImage::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void GUIImage::Destroy(int, ResourceManager*) {}

void GUIImage::Load(CfoNode* node, ResourceManager* resourceManager)
{
    ShowLoadingScreen("Buffering video...", true);
    ShowLoadingScreen("Loading...", true);
    GUIElement::Load(node, resourceManager);
    std::string image;
    if (node != nullptr && resourceManager != nullptr && node->ReadString("image", &image))
        resourceManager->Get(mImage, image);
}

void GUIImage::PreRender(RenderQueue*) {}

void GUIImage::Render(RenderQueue*)
{
    BeginWidget(mScreenPos);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    mImage.Get()->Bind();
    // Wrap mode belongs to the texture object, so it is set after Bind. Clamping stops filtering
    // at the quad's border from sampling the texture's opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    DrawElementQuad(mSize);
    // GL_REPEAT is GL's default wrap mode, so the bound texture is left as other users of it
    // expect.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    DrawDebugOutline(mSize);
    EndWidget();
}

void GUIImage::PostRender() {}

bool GUIImage::OnFrameEvent(FrameEvent* event)
{
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}
