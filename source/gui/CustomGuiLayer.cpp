/*
 * Runs the main menu. Each frame it takes its size from the virtual screen and queues itself and
 * the cursor it owns, and its Render sets the 2D state for the widgets drawn after it. Mouse
 * motion moves the cursor. Button clicks arrive as GUIEvents named after the clicked entity; they
 * show or hide windows by name and post game events. A scene picked in the file dialog is loaded
 * at once, and a later click on "load_button" enters it.
 */
#include "gui/CustomGuiLayer.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "gl/Window.h"
#include "gui/GUICursor.h"

#ifdef TARNHAL_DEBUG
const char* const CustomGuiLayer::LevelFile = "scenes/enemy_test.cfo";
#else
const char* const CustomGuiLayer::LevelFile = "scenes/map.cfo";
#endif

// The cursor is the only heap object the layer owns; copying is deleted so that no two layers
// delete it.
CustomGuiLayer::CustomGuiLayer() : mWidth(0), mHeight(0), mCursor(new GUICursor()) {}

CustomGuiLayer::~CustomGuiLayer()
{
    delete mCursor;
}

void CustomGuiLayer::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &CustomGuiLayer::OnFrameEvent);
        eventManager->Subscribe(this, &CustomGuiLayer::OnInputEvent);
        eventManager->Subscribe(this, &CustomGuiLayer::OnGUIEvent);
        eventManager->Subscribe(this, &CustomGuiLayer::OnGUIFileWindowEvent);
    }
    // z is a local because AssignZOrder advances it: with z_index 10 and two childless children,
    // the layer gets 10 and the children 11 and 12. The cursor is no child and keeps its own
    // z_index.
    float z = GetZIndex();
    AssignZOrder(this, z, 1.0f);
}

// Subscriptions made in Register are not undone here.
void CustomGuiLayer::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void CustomGuiLayer::Destroy(int, ResourceManager*) {}

void CustomGuiLayer::Load(CfoNode* node, ResourceManager* resourceManager)
{
    GUIElement::Load(node, resourceManager);
    CfoNode* cursorNode = node != nullptr ? node->FindChild("GUICursor") : nullptr;
    if (cursorNode != nullptr)
        mCursor->Load(cursorNode, resourceManager);
}

void CustomGuiLayer::PreRender(RenderQueue*) {}

void CustomGuiLayer::Render(RenderQueue*)
{
    // These filters go to whatever texture is bound at this point, not to one of the layer's own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glDisable(GL_FOG);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom mHeight and top 0 make y grow downward, as widget positions do; OnFrameEvent sets
    // mWidth and mHeight before the layer is queued.
    glOrtho(0.0, mWidth, mHeight, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CustomGuiLayer::PostRender() {}

bool CustomGuiLayer::IsVisible() const
{
    return Entity::IsVisible();
}

bool CustomGuiLayer::OnFrameEvent(FrameEvent* event)
{
    // Copied every frame, so the projection follows any change of the virtual screen.
    mWidth = VirtualWidth;
    mHeight = VirtualHeight;
    if (event->sceneManager != nullptr) {
        event->sceneManager->AddToRenderQueue(this);
        event->sceneManager->AddToRenderQueue(mCursor);
    }
    return true;
}

bool CustomGuiLayer::OnInputEvent(InputEvent* event)
{
    if (event->IsMouseMotion())
        mCursor->SetPosition(event->position.x, event->position.y);
    return true;
}

void CustomGuiLayer::Show(const std::string& name, bool visible) const
{
    Entity* entity = FindEntity(name);
    if (entity != nullptr)
        entity->SetVisible(visible);
}

void CustomGuiLayer::ShowMainButtons(bool visible) const
{
    Show("play_button", visible);
    Show("credits_button", visible);
    Show("exit_button", visible);
}

bool CustomGuiLayer::OnGUIEvent(GUIEvent* event)
{
    // Types 3 and 2 set the cursor's visibility whatever the sender; only type 1 goes on to the
    // sender checks.
    if (event->type == 3)
        mCursor->SetVisible(true);
    else if (event->type == 2)
        mCursor->SetVisible(false);
    if (event->type != 1)
        return true;

    const std::string& sender = event->sender;
    if (sender == "load_button") {
        EnterLevel();
    } else if (sender == "open_editor_button") {
        Entity* editor = FindEntity("editor_window");
        if (editor != nullptr)
            editor->SetVisible(!editor->IsVisible());
    } else if (sender == "exit_button") {
        return false;
    } else if (sender == "load_scene_button") {
        // The dialog and the credits share a place on screen; a click there
        // must reach one of them only.
        Entity* credits = FindEntity("credits_window");
        if (credits != nullptr && credits->IsVisible()) {
            credits->SetVisible(false);
            ShowMainButtons(true);
        }
        Show("file_open_scene", true);
    } else if (sender == "delete_button") {
        // The player is removed through the posted event; nothing is freed here.
        Entity* player = FindEntity("main_player");
        if (player != nullptr)
            Post(new DeleteEntityEvent(player));
    } else if (sender == "credits_button") {
        // The dialog is closed first, so that it and the credits are never shown together.
        Show("file_open_scene", false);
        Show("credits_window", true);
        ShowMainButtons(false);
    } else if (sender == "credits_close_button") {
        Show("credits_window", false);
        ShowMainButtons(true);
    } else if (sender == "continue_button") {
        Show("bootup_window", false);
        Show("main_window", true);
    } else if (sender == "play_button") {
        Play();
    }
    return true;
}

void CustomGuiLayer::Play()
{
    Show("GameGUILayer", true);
    Post(new LoadGameEvent(LevelFile));
    mCursor->SetVisible(true);
    Entity* intro = FindEntity("intro_window");
    // While the intro window shows, no resume is posted here.
    if (intro == nullptr || !intro->IsVisible())
        Post(new ResumeGameEvent(true));
    // Hiding the layer also hides its subtree, since each GUIElement child asks its parent. The
    // cursor is outside that subtree and is still queued every frame.
    SetVisible(false);
}

void CustomGuiLayer::EnterLevel()
{
    // Without a level there is only the empty world, with no way back to the
    // menu: the menu stays.
    if (FindEntity("game_scene") == nullptr)
        return;
    Show("GameGUILayer", true);
    mCursor->SetVisible(true);
    Entity* intro = FindEntity("intro_window");
    if (intro == nullptr || !intro->IsVisible())
        Post(new ResumeGameEvent(true));
    SetVisible(false);
}

bool CustomGuiLayer::OnGUIFileWindowEvent(GUIFileWindowEvent* event)
{
    // The path is folder plus file. The menu stays up; entering the loaded scene waits for a click
    // on "load_button".
    if (event->sender == "file_open_scene")
        Post(new LoadGameEvent(event->path));
    return true;
}
