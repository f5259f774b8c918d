#ifndef TARNHAL_GUI_GUIVIDEO_H
#define TARNHAL_GUI_GUIVIDEO_H

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "render/VideoStream.h"

class FrameEvent;

// A video file played in the element's rectangle. Keys: "file" (a virtual
// file system path; without it nothing plays), "buffer_frames" (decoded
// frames kept ready, default 5) and "stream_buffer_size" (bytes per read,
// applied after the first picture). The stream advances every frame, hidden
// or not; when it ends it stops on its last picture and GUIVideoEvent(name, 1)
// goes to everyone, once.
class GUIVideo : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(GUIVideo)

    static const int DefaultBufferFrames = 5;

    GUIVideo();
    ~GUIVideo() override;

    // Subscribes OnFrameEvent.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // Between two loading screens: GUIElement::Load, then the stream opened
    // up to its first picture, then its read size.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // The current picture on the element's rectangle; without one, whatever
    // texture is bound.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // One stream step at the frame's time; the end is announced and the
    // stream stopped. Then queues the widget.
    bool OnFrameEvent(FrameEvent* event);

    const VideoStream& GetStream() const { return mStream; }

private:
    VideoStream mStream;
};

#endif
