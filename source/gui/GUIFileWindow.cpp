/*
 * Runs a file open dialog over the virtual file system. Register finds the list named "file_list"
 * and fills it with the current folder. Clicks on its rows arrive as GUIListEvents that go up,
 * enter a folder or select a file, and clicks on the open and cancel buttons arrive as GUIEvents.
 * The current folder and the selected file are the shared state: the title line shows both, and
 * opening posts the two joined as the path.
 */
#include "gui/GUIFileWindow.h"

#include "core/EngineEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gui/GUIList.h"
#include "gui/WidgetDrawing.h"

#include <utility>
#include <vector>

const char* const GUIFileWindow::FontFile = "resources/fonts/tahoma.glf";

namespace {

// The first row of every listing, the root's too, where going up stays at the root.
const char* const UpRow = "../";
const float TitleScale = 0.5f;
// The height of the dark title strip along the top edge, and the text's left inset, in virtual
// units.
const float TitleStrip = 15.0f;
const float TitleInset = 5.0f;

} // namespace

// An empty folder is the root of the virtual file system.
GUIFileWindow::GUIFileWindow() : mTitle("File open dialog"), mFileList(nullptr) {}

GUIFileWindow::~GUIFileWindow() = default;

void GUIFileWindow::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &GUIFileWindow::OnFrameEvent);
        eventManager->Subscribe(this, &GUIFileWindow::OnInputEvent);
        eventManager->Subscribe(this, &GUIFileWindow::OnGUIListEvent);
        eventManager->Subscribe(this, &GUIFileWindow::OnGUIEvent);
    }
    // Anything else of that name would be misread as a list.
    Entity* list = FindEntity("file_list");
    mFileList = list != nullptr && list->GetTypeName() == GUIList::TypeName
                    ? static_cast<GUIList*>(list)
                    : nullptr;
    // Lists at once, so the dialog is filled before it is first shown.
    RefreshListing();
}

void GUIFileWindow::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void GUIFileWindow::Destroy(int, ResourceManager*) {}

void GUIFileWindow::Load(CfoNode* node, ResourceManager* resourceManager)
{
    GUIElement::Load(node, resourceManager);
    if (resourceManager != nullptr)
        resourceManager->Get(mFont, FontFile);
}

void GUIFileWindow::PreRender(RenderQueue*) {}

void GUIFileWindow::PostRender() {}

bool GUIFileWindow::OnFrameEvent(FrameEvent* event)
{
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

bool GUIFileWindow::OnInputEvent(InputEvent*)
{
    return true;
}

void GUIFileWindow::RefreshListing()
{
    if (mFileList == nullptr)
        return;
    // Folders in the reverse of the file system's order, then the files in
    // its order; collected first so that a large folder lists in one pass.
    // Only folders and plain files come: any other name is one the file
    // system will not open (a ":" in it, a link), a row that could be neither
    // entered nor chosen.
    std::vector<std::string> folders;
    std::vector<std::string> files;
    for (VirtualFileSystem::FolderEntry& entry : VirtualFileSystem::ListFolder(mCurrentDir)) {
        if (entry.folder)
            folders.push_back(entry.name + "/");
        else
            files.push_back(std::move(entry.name));
    }
    mFileList->Clear();
    mFileList->AddItem(UpRow);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        mFileList->AddItem(*it);
    for (const std::string& name : files)
        mFileList->AddItem(name);
}

std::string GUIFileWindow::ParentFolder(const std::string& path)
{
    if (path.empty())
        return "";
    // A trailing slash is skipped first so that the search finds the slash before the last name;
    // cutting at slash + 1 keeps the result ending in "/".
    std::string::size_type end = path.size();
    if (path[end - 1] == '/')
        --end;
    if (end == 0)
        return "";
    const std::string::size_type slash = path.rfind('/', end - 1);
    if (slash == std::string::npos)
        return "";
    return path.substr(0, slash + 1);
}

void GUIFileWindow::ChangeFolder(const std::string& folder)
{
    // A selection belongs to the folder it was picked in, so it is dropped before the move;
    // otherwise the title and the open path would join the file to the wrong folder.
    mSelectedFile.clear();
    mCurrentDir = folder;
    RefreshListing();
}

bool GUIFileWindow::OnGUIListEvent(GUIListEvent* event)
{
    // Without the list there is nothing to choose from.
    if (mFileList == nullptr || event->sender != "file_list")
        return true;
    // A click on rows that were replaced meanwhile arrives as row 0 with no
    // text; only the "../" row itself goes up.
    if (event->text.empty())
        return true;
    if (event->text == UpRow) {
        ChangeFolder(ParentFolder(mCurrentDir));
        return true;
    }
    // Folder rows already end in "/", so entering one keeps mCurrentDir ending in "/". A row whose
    // path no longer exists changes nothing.
    const std::string path = mCurrentDir + event->text;
    if (VirtualFileSystem::IsDirectory(path))
        ChangeFolder(path);
    else if (VirtualFileSystem::Exists(path))
        mSelectedFile = event->text;
    return true;
}

bool GUIFileWindow::OnGUIEvent(GUIEvent* event)
{
    if (event->sender == "open_file_button") {
        // Open without a selection posts nothing and leaves the window up.
        if (mSelectedFile.empty())
            return true;
        Post(new GUIFileWindowEvent(GetName(), mSelectedFile, mCurrentDir + mSelectedFile));
        SetVisible(false);
    } else if (event->type == 1 && event->sender == "cancel_file_button") {
        SetVisible(false);
    }
    return true;
}

std::string GUIFileWindow::TitleLine(const std::string& title, const std::string& folder,
                                     const std::string& file, float maxWidth,
                                     const std::function<float(const std::string&)>& widthOf)
{
    const std::string full = title + ": " + folder + file;
    // Only the full line is measured, so the shortened one may still be wider than maxWidth. With
    // title "Open", folder "scenes/" and file "map.cfo", a line too wide becomes "Open:
    // .../map.cfo".
    if (widthOf(full) > maxWidth)
        return title + ": .../" + file;
    return full;
}

void GUIFileWindow::Render(RenderQueue*)
{
    const float halfWidth = mSize.x / 2.0f;
    const float halfHeight = mSize.y / 2.0f;
    BeginWidget(mScreenPos);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.3f, 0.7f);
    DrawElementQuad(mSize);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawQuad(-halfWidth, -halfHeight + TitleStrip, halfWidth, -halfHeight);
    // The frame is the same quad drawn again as lines; fill mode is restored afterwards so that
    // later drawing is filled.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawElementQuad(mSize);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    glColor3f(1.0f, 1.0f, 1.0f);
    FontResource* font = mFont.Get();
    const std::string line =
        TitleLine(mTitle, mCurrentDir, mSelectedFile, mSize.x, [font](const std::string& text) {
            return font->MeasureText(text, TitleScale).x;
        });
    font->DrawText(line, TitleScale, -halfWidth + TitleInset, halfHeight);
    DrawDebugOutline(mSize);
    EndWidget();
}
