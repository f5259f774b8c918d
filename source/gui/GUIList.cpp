/*
 * Implements a scrolling text list widget. Items live in mItems, and every change to them ends in
 * UpdateMaxScroll, which keeps mScroll within [0, mMaxScroll]. Input events drive the hover state
 * (OnMotion), the held flag and wheel scrolling. Each frame event applies ScrollStep and then
 * queues the list, and Render reads the same state to draw the background, the visible rows and
 * the scroll column. Hit testing and drawing both use VisibleRows, so they always look at the same
 * row range.
 */
#include "gui/GUIList.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "gl/Window.h"
#include "gui/WidgetDrawing.h"

const char* const GUIList::FontFile = "resources/fonts/tahoma.glf";

const char* const GUIList::ScrollTextureFiles[4] = {
    "resources/textures/gui/scroll_bar_button_up.dds",
    "resources/textures/gui/scroll_bar_button_down.dds",
    "resources/textures/gui/scroll_bar_button_up_s.dds",
    "resources/textures/gui/scroll_bar_button_down_s.dds",
};

GUIList::GUIList()
    : mHoveredRow(-1), mHoveredButton(-1), mScroll(0), mMaxScroll(0), mButtonHeld(false),
      mMouseInside(false)
{}

GUIList::~GUIList() = default;

void GUIList::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager == nullptr)
        return;
    eventManager->Subscribe(this, &GUIList::OnFrameEvent);
    eventManager->Subscribe(this, &GUIList::OnInputEvent);
}

void GUIList::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void GUIList::Destroy(int, ResourceManager*) {}

void GUIList::Load(CfoNode* node, ResourceManager* resourceManager)
{
    GUIElement::Load(node, resourceManager);
    // Without a node or a resource manager nothing is fetched, and mImage, mFont and the button
    // textures stay as they were.
    if (node == nullptr || resourceManager == nullptr)
        return;
    std::string image;
    if (node->ReadString("image", &image))
        resourceManager->Get(mImage, image);
    resourceManager->Get(mFont, FontFile);
    for (int i = 0; i < 4; ++i)
        resourceManager->Get(mButtonTextures[i], ScrollTextureFiles[i]);
}

void GUIList::PreRender(RenderQueue*) {}

void GUIList::PostRender() {}

bool GUIList::OnFrameEvent(FrameEvent* event)
{
    ScrollStep();
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

void GUIList::ScrollStep()
{
    // Moves one virtual unit per call, not one row. Holding the down button (2) raises mScroll
    // toward mMaxScroll and the up button (1) lowers it toward 0, so the pointer must still be
    // over a button.
    if (!mButtonHeld)
        return;
    if (mHoveredButton == 2 && mScroll < mMaxScroll)
        ++mScroll;
    else if (mHoveredButton == 1 && mScroll > 0)
        --mScroll;
}

bool GUIList::OnInputEvent(InputEvent* event)
{
    if (!IsVisible())
        return true;
    // Wheel notches arrive as button down and up events, so they are split off first; otherwise
    // they would set mButtonHeld and fire OnRelease like a click.
    const bool wheel = (event->IsButtonDown() || event->IsButtonUp()) &&
                       (event->GetButton() == WheelUp || event->GetButton() == WheelDown);
    if (event->IsMouseMotion()) {
        OnMotion(event->position);
    } else if (wheel) {
        // A notch comes as a press and a release; the press scrolls.
        if (event->IsButtonDown())
            OnWheel(event->GetButton());
    } else if (event->IsButtonDown()) {
        mButtonHeld = true;
    } else if (event->IsButtonUp()) {
        mButtonHeld = false;
        OnRelease();
    }
    return true;
}

void GUIList::OnWheel(int button)
{
    if (!mMouseInside || mMaxScroll <= 0)
        return;
    // A notch moves a whole row and is then clamped. From 30 with mMaxScroll 33, WheelDown gives
    // 43, cut to 33; from 5, WheelUp gives -8, cut to 0.
    mScroll += button == WheelUp ? -RowHeight : RowHeight;
    if (mScroll > mMaxScroll)
        mScroll = mMaxScroll;
    if (mScroll < 0)
        mScroll = 0;
    // The rows moved under a pointer that stayed.
    OnMotion(mPointer);
}

void GUIList::VisibleRows(size_t* first, size_t* last) const
{
    // Example with mScroll 40 and height 100: 40 / 13 = 3, so from is 2, and to is 140 / 13 + 2 =
    // 12. That gives rows [2, 12) before both ends are cut to mItems.size().
    const int top = mScroll > 0 ? mScroll : 0;
    // One row more above: a highlight reaches two units into the next row.
    const size_t from = static_cast<size_t>(top / RowHeight > 0 ? top / RowHeight - 1 : 0);
    const size_t to = static_cast<size_t>((top + static_cast<int>(mSize.y)) / RowHeight + 2);
    *first = from < mItems.size() ? from : mItems.size();
    *last = to < mItems.size() ? to : mItems.size();
}

void GUIList::OnMotion(const KVector2& p)
{
    mPointer = p;
    // Leaving clears only the inside flag and the button. mHoveredRow keeps its last value, and
    // OnRelease's mMouseInside check stops it from being posted.
    if (!HitTest(p)) {
        mMouseInside = false;
        mHoveredButton = -1;
        return;
    }
    mMouseInside = true;
    const float top = mScreenPos.y - mSize.y / 2.0f;
    const float bottom = mScreenPos.y + mSize.y / 2.0f;
    const float right = mScreenPos.x + mSize.x / 2.0f;
    // The rightmost ScrollButtonSize strip is the scroll column. Its top square is the up button
    // and its bottom square the down button, with smaller y being the top; the track between them
    // hovers nothing.
    if (p.x > right - ScrollButtonSize) {
        if (p.y < top + ScrollButtonSize)
            mHoveredButton = 1;
        else if (p.y > bottom - ScrollButtonSize)
            mHoveredButton = 2;
        else
            mHoveredButton = -1;
        return;
    }
    mHoveredButton = -1;
    // Row i spans (rowTop + 13i, rowTop + 13i + 13) with open ends. A pointer exactly on a
    // boundary therefore hits no row and leaves mHoveredRow unchanged.
    const float rowTop = top - static_cast<float>(mScroll);
    size_t first = 0;
    size_t last = 0;
    VisibleRows(&first, &last);
    for (size_t i = first; i < last; ++i) {
        const float from = rowTop + RowHeight * static_cast<float>(i);
        if (from < p.y && p.y < from + RowHeight) {
            mHoveredRow = static_cast<int>(i);
            return;
        }
    }
}

void GUIList::OnRelease()
{
    if (mHoveredRow < 0 || mHoveredButton != -1 || !mMouseInside)
        return;
    // Rows replaced since the hover leave a row that is gone: row 0, no text.
    std::string text;
    if (static_cast<size_t>(mHoveredRow) < mItems.size())
        text = mItems[mHoveredRow];
    else
        mHoveredRow = 0;
    Post(new GUIListEvent(GetName(), mHoveredRow, text));
}

void GUIList::AddItem(const std::string& text)
{
    mItems.push_back(text);
    UpdateMaxScroll();
}

void GUIList::InsertItemFront(const std::string& text)
{
    mItems.insert(mItems.begin(), text);
    UpdateMaxScroll();
}

void GUIList::Clear()
{
    mItems.clear();
    UpdateMaxScroll();
}

void GUIList::UpdateMaxScroll()
{
    const float rows = static_cast<float>(RowHeight) * static_cast<float>(mItems.size());
    // Example: 10 items take 130 units, so in a list 100 high mMaxScroll is 130 - 100 + 3 = 33.
    // When the rows fit it is 0, and Render leaves out the scroll column.
    if (rows > mSize.y)
        mMaxScroll = static_cast<int>(rows - mSize.y + 3.0f);
    else
        mMaxScroll = 0;
    if (mScroll > mMaxScroll)
        mScroll = mMaxScroll;
    if (mScroll < 0)
        mScroll = 0;
}

ScissorBox GUIList::ClipRect(const KVector2& screenPos, const KVector2& size, int screenWidth,
                             int screenHeight, int virtualWidth, int virtualHeight)
{
    // Non-positive virtual sizes return an empty box instead of dividing by zero.
    if (virtualWidth <= 0 || virtualHeight <= 0)
        return ScissorBox{0, 0, 0, 0};
    const float scaleX = static_cast<float>(screenWidth) / static_cast<float>(virtualWidth);
    const float scaleY = static_cast<float>(screenHeight) / static_cast<float>(virtualHeight);
    const int cx = static_cast<int>(screenPos.x * scaleX);
    const int cy = static_cast<int>(screenPos.y * scaleY);
    const int sw = static_cast<int>(size.x * scaleX);
    const int sh = static_cast<int>(size.y * scaleY);
    // The scissor origin is the window's lower-left corner, so y is flipped. Example: 1600x1200
    // pixels over 800x600 units, position (400, 300), size (200, 100). The scale is 2, the centre
    // (800, 600) and the size 400x200, giving x 600, y 1200 - 600 - 100 = 500, width 401 and
    // height 201.
    return ScissorBox{cx - sw / 2, screenHeight - cy - sh / 2, sw + 1, sh + 1};
}

void GUIList::Render(RenderQueue*)
{
    BeginWidget(mScreenPos);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    mImage.Get()->Bind();
    DrawElementQuad(mSize);
    glDisable(GL_TEXTURE_2D);
    // The frame is the same quad drawn again as untextured lines. Fill mode is restored straight
    // after so that the rows draw filled.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawElementQuad(mSize);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    const ScissorBox clip =
        ClipRect(mScreenPos, mSize, ScreenWidth, ScreenHeight, VirtualWidth, VirtualHeight);
    glScissor(clip.x, clip.y, clip.width, clip.height);
    // Only DrawRows is scissored. Rows scrolled past either edge are cut, while the frame and the
    // scroll column are not.
    glEnable(GL_SCISSOR_TEST);
    DrawRows();
    glDisable(GL_SCISSOR_TEST);

    if (mMaxScroll > 0)
        DrawScrollColumn();
    DrawDebugOutline(mSize);
    EndWidget();
}

void GUIList::DrawRows() const
{
    const float halfWidth = mSize.x / 2.0f;
    FontResource* font = mFont.Get();
    size_t first = 0;
    size_t last = 0;
    VisibleRows(&first, &last);
    for (size_t i = first; i < last; ++i) {
        const float rowY = -mSize.y / 2.0f - static_cast<float>(mScroll) +
                           static_cast<float>(RowHeight) * static_cast<float>(i);
        // The hovered row gets a white bar ScrollButtonSize high under black text; every other row
        // is white text.
        if (static_cast<int>(i) == mHoveredRow) {
            glColor3f(1.0f, 1.0f, 1.0f);
            DrawQuad(-halfWidth, rowY, halfWidth, rowY + ScrollButtonSize);
            glColor3f(0.0f, 0.0f, 0.0f);
        } else {
            glColor3f(1.0f, 1.0f, 1.0f);
        }
        font->DrawText(mItems[i], 0.5f, -halfWidth + TextInset, -rowY);
    }
}

void GUIList::DrawScrollColumn() const
{
    const float halfWidth = mSize.x / 2.0f;
    const float halfHeight = mSize.y / 2.0f;
    const float button = static_cast<float>(ScrollButtonSize);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    // Index 2 or 3 picks the hovered variant of the up or down texture, in ScrollTextureFiles'
    // order.
    mButtonTextures[mHoveredButton == 1 ? 2 : 0].Get()->Bind();
    DrawQuad(halfWidth - button, -halfHeight + button, halfWidth, -halfHeight);
    mButtonTextures[mHoveredButton == 2 ? 3 : 1].Get()->Bind();
    DrawQuad(halfWidth - button, halfHeight, halfWidth, halfHeight - button);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.0f, 0.0f, 0.3f);
    DrawQuad(halfWidth - button, halfHeight - button, halfWidth, -halfHeight + button);
}
