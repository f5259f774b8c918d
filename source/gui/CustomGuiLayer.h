#ifndef TARNHAL_GUI_CUSTOMGUILAYER_H
#define TARNHAL_GUI_CUSTOMGUILAYER_H

#include <string>

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"

class FrameEvent;
class GUICursor;
class GUIEvent;
class GUIFileWindowEvent;
class InputEvent;

// The main menu: the root of a GUI subtree in the configuration's scene tree.
// It owns the mouse cursor, sets up the 2D projection its widgets draw in,
// and turns button clicks (GUIEvent type 1, by the button's entity name) into
// the game's actions: windows shown and hidden, a level started, a scene
// chosen in the file dialog loaded, the player removed, the game ended.
// Widgets it acts on are looked up by name over the whole tree; a name not
// found is skipped.
class CustomGuiLayer : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(CustomGuiLayer)

    // The level "play_button" starts: "scenes/enemy_test.cfo" in the debug
    // build, "scenes/map.cfo" in the release build.
    static const char* const LevelFile;

    // Makes the cursor.
    CustomGuiLayer();
    // Deletes the cursor.
    ~CustomGuiLayer() override;

    // Subscribes OnFrameEvent, OnInputEvent, OnGUIEvent and
    // OnGUIFileWindowEvent, in this order, then numbers the subtree from its
    // own z_index up.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // GUIElement::Load, then the cursor from the child node "GUICursor".
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // The 2D set-up for what follows in the frame: virtual units, (0, 0) top
    // left, no depth test, no fog, alpha blending. Draws nothing itself.
    void Render(RenderQueue* queue) override;
    void PostRender() override;
    // The own flag only; a layer does not ask its parent.
    bool IsVisible() const override;

    // Queues the layer, then the cursor.
    bool OnFrameEvent(FrameEvent* event);
    // Mouse motion moves the cursor, visible or not.
    bool OnInputEvent(InputEvent* event);
    // The button actions; false (ending the game) for "exit_button".
    bool OnGUIEvent(GUIEvent* event);
    // A file chosen in "file_open_scene" becomes the next scene.
    bool OnGUIFileWindowEvent(GUIFileWindowEvent* event);

    GUICursor* GetCursor() const { return mCursor; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

private:
    CustomGuiLayer(const CustomGuiLayer&) = delete;
    CustomGuiLayer& operator=(const CustomGuiLayer&) = delete;

    // SetVisible on the entity of that name, when there is one.
    void Show(const std::string& name, bool visible) const;
    void ShowMainButtons(bool visible) const;
    void Play();
    // With a level loaded (one opened through the dialog), hides the menu and
    // brings up the HUD as Play does, without loading anything; without one,
    // does nothing.
    void EnterLevel();

    int mWidth;
    int mHeight;
    GUICursor* mCursor;
};

#endif
