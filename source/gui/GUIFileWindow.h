#ifndef TARNHAL_GUI_GUIFILEWINDOW_H
#define TARNHAL_GUI_GUIFILEWINDOW_H

#include <functional>
#include <string>

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "render/FontResource.h"
#include "resources/ResourceHandle.h"

class FrameEvent;
class GUIEvent;
class GUIList;
class GUIListEvent;
class InputEvent;

// A file open dialog over the virtual file system: a framed window whose title
// line shows the folder and the chosen file, the list named "file_list" with
// the current folder ("../" on top, then the folders with a trailing "/", then
// the files), and the buttons "open_file_button" and "cancel_file_button",
// recognised by the sender names of their clicks. Opening posts
// GUIFileWindowEvent(name, file, folder + file) to everyone and hides the
// window. The folder and the selection survive hiding and showing.
class GUIFileWindow : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(GUIFileWindow)

    // The title line's font, whatever the node says.
    static const char* const FontFile;

    GUIFileWindow();
    ~GUIFileWindow() override;

    // Subscribes OnFrameEvent, OnInputEvent, OnGUIListEvent and OnGUIEvent,
    // in this order; then finds "file_list" and lists the current folder.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // GUIElement::Load, then the fixed font.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // The framed box, its title strip and the title line.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // Queues the window for drawing.
    bool OnFrameEvent(FrameEvent* event);
    // The window itself ignores input; its list and buttons take it.
    bool OnInputEvent(InputEvent* event);
    // A row of "file_list": "../" goes up, a folder is entered, a file is
    // selected.
    bool OnGUIListEvent(GUIListEvent* event);
    // "open_file_button" and "cancel_file_button".
    bool OnGUIEvent(GUIEvent* event);

    // Fills the list with the current folder; without a list, nothing.
    void RefreshListing();

    // The folder above path, ending in "/", or "" for the root: "scenes/test/"
    // gives "scenes/", "scenes/" gives "", "a/b" gives "a/".
    static std::string ParentFolder(const std::string& path);

    // The title line: "title: folder+file", or "title: .../file" when that is
    // wider than maxWidth by widthOf (virtual units).
    static std::string TitleLine(const std::string& title, const std::string& folder,
                                 const std::string& file, float maxWidth,
                                 const std::function<float(const std::string&)>& widthOf);

    const std::string& GetTitle() const { return mTitle; }
    GUIList* GetFileList() const { return mFileList; }
    const std::string& GetCurrentDir() const { return mCurrentDir; }
    const std::string& GetSelectedFile() const { return mSelectedFile; }

private:
    // Enters folder (a path ending in "/", or "") and lists it.
    void ChangeFolder(const std::string& folder);

    std::string mTitle;
    ResourceHandle<FontResource> mFont;
    GUIList* mFileList;        // "file_list", not owned; null when missing or not a list
    std::string mCurrentDir;   // ends in "/", or "" for the root
    std::string mSelectedFile; // without folder; "" for none
};

#endif
