#ifndef TARNHAL_GUI_GUILIST_H
#define TARNHAL_GUI_GUILIST_H

#include <string>
#include <vector>

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

class FrameEvent;
class InputEvent;

// A window-pixel rectangle for glScissor: (x, y) the lower-left corner.
struct ScissorBox
{
    int x, y, width, height;
};

// A scrolling list of text rows with an up and a down scroll button in its
// right column. The row under the pointer is highlighted; releasing any mouse
// button over a row posts GUIListEvent(name, row, text) to everyone. Holding
// a button on a scroll button scrolls one unit per frame. The wheel (buttons
// 4 and 5) neither clicks nor holds: each notch over the list scrolls it one
// row. Only the rows in sight are hit-tested and drawn, so long lists cost
// no more per frame than short ones.
class GUIList : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(GUIList)

    // Virtual units.
    static const int RowHeight = 13;
    static const int ScrollButtonSize = 15;
    static const int TextInset = 5;
    // SDL's mouse buttons for one notch of the wheel.
    static const int WheelUp = 4;
    static const int WheelDown = 5;
    // The rows' font, whatever the node says.
    static const char* const FontFile;
    // Up, down, up while hovered, down while hovered.
    static const char* const ScrollTextureFiles[4];

    GUIList();
    ~GUIList() override;

    // Subscribes OnFrameEvent, then OnInputEvent.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // "image" when present, the fixed font and the four scroll textures.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Background, framed; rows clipped to the list; the scroll column only
    // while there is something to scroll. Draws with the blending it finds.
    void Render(RenderQueue* queue) override;
    void PostRender() override;

    // The scroll step, then queues the list.
    bool OnFrameEvent(FrameEvent* event);
    // Hover, press and release; only while visible.
    bool OnInputEvent(InputEvent* event);

    // Row operations; each ends with UpdateMaxScroll.
    void AddItem(const std::string& text);
    void InsertItemFront(const std::string& text);
    void Clear();
    // maxScroll from the rows and the list's height, and scroll brought back
    // into [0, maxScroll] so fewer rows never stay out of reach.
    void UpdateMaxScroll();
    // One frame of scrolling while a mouse button is held on a scroll button.
    void ScrollStep();

    // The list's clip rectangle in window pixels for a window of
    // screenWidth x screenHeight pixels over a virtual screen of
    // virtualWidth x virtualHeight units (both positive). The scale is kept
    // in float; only the results are cut to whole pixels.
    static ScissorBox ClipRect(const KVector2& screenPos, const KVector2& size, int screenWidth,
                               int screenHeight, int virtualWidth, int virtualHeight);

    const std::vector<std::string>& GetItems() const { return mItems; }
    int GetHoveredRow() const { return mHoveredRow; }
    int GetHoveredButton() const { return mHoveredButton; }
    int GetScroll() const { return mScroll; }
    void SetScroll(int scroll) { mScroll = scroll; }
    int GetMaxScroll() const { return mMaxScroll; }
    bool IsButtonHeld() const { return mButtonHeld; }
    bool IsMouseInside() const { return mMouseInside; }

private:
    void OnMotion(const KVector2& p);
    void OnRelease();
    void OnWheel(int button);
    // The rows [first, last) that lie at least partly inside the list.
    void VisibleRows(size_t* first, size_t* last) const;
    void DrawRows() const;
    void DrawScrollColumn() const;

    std::vector<std::string> mItems;
    int mHoveredRow;    // -1 none
    int mHoveredButton; // 1 up, 2 down, -1 none
    int mScroll;        // virtual units the rows are moved up
    int mMaxScroll;
    bool mButtonHeld;
    ResourceHandle<TextureDDS> mImage;
    ResourceHandle<TextureDDS> mButtonTextures[4];
    ResourceHandle<FontResource> mFont;
    bool mMouseInside;
    KVector2 mPointer; // the last motion's position, for a hover after a scroll
};

#endif
