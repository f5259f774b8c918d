/*
 * Plays a video stream inside a GUI element. Load opens the stream from the node's keys between
 * two loading-screen calls. Each frame event advances the stream to the frame's time and queues
 * the widget, and Render has the stream draw its current picture across the element's rectangle.
 */
#include "gui/GUIVideo.h"

#include <string>

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "gui/WidgetDrawing.h"
#include "render/LoadingScreen.h"

GUIVideo::GUIVideo() = default;

GUIVideo::~GUIVideo() = default;

void GUIVideo::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager != nullptr)
        eventManager->Subscribe(this, &GUIVideo::OnFrameEvent);
}

void GUIVideo::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void GUIVideo::Destroy(int, ResourceManager*) {}

void GUIVideo::Load(CfoNode* node, ResourceManager* resourceManager)
{
    ShowLoadingScreen("Buffering video...", true);
    GUIElement::Load(node, resourceManager);
    if (node != nullptr) {
        int bufferFrames = DefaultBufferFrames;
        node->ReadInt("buffer_frames", &bufferFrames);
        std::string file;
        if (node->ReadString("file", &file))
            mStream.Open(file, bufferFrames);
        // The read size is passed only when ReadInt reports the key, and only after Open.
        int bufferSize = 0;
        if (node->ReadInt("stream_buffer_size", &bufferSize))
            mStream.SetBufferSize(bufferSize);
    }
    ShowLoadingScreen("Loading...", true);
}

void GUIVideo::PreRender(RenderQueue*) {}

void GUIVideo::PostRender() {}

bool GUIVideo::OnFrameEvent(FrameEvent* event)
{
    // The end is checked on every frame event, since nothing here tests visibility.
    if (mStream.Update(event->time) == VideoStream::StateEnded) {
        mStream.SetStopped(true);
        Post(new GUIVideoEvent(GetName(), 1));
    }
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

void GUIVideo::Render(RenderQueue*)
{
    BeginWidget(mScreenPos);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    // The corners are opposite each other, left at +h/2 and right at -h/2, in local coordinates
    // centred on mScreenPos.
    mStream.Draw(KVector2(-mSize.x / 2.0f, mSize.y / 2.0f),
                 KVector2(mSize.x / 2.0f, -mSize.y / 2.0f));
    DrawDebugOutline(mSize);
    EndWidget();
}
