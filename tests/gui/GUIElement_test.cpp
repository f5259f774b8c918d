/*
 * Tests GUIElement's screen position, z numbering, hit testing and visibility, and GUICursor's
 * position and z index. Elements are loaded from text through a parsed CfoDocument after being
 * linked to a parent. The screen position adds each element's pos up the parent chain and stops at
 * the first plain Entity. AssignZOrder numbers a subtree in pre-order and carries a running z
 * through the recursion. Visibility is the element's own flag combined with its parents', except
 * that a CustomGuiLayer answers with its own flag. The cursor is owned by a layer but is not its
 * child, and it takes its z index from its own node only.
 */
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "core/CfoDocument.h"
#include "gui/CustomGuiLayer.h"
#include "gui/GUICursor.h"
#include "gui/GUIElement.h"
#include "gui/GUIWindow.h"

namespace {

// The first entity node of text, loaded into element under parent.
void LoadUnder(GUIElement* element, Entity* parent, const std::string& text)
{
    // The parent links go both ways and are set before Load. A null parent leaves the element
    // parentless.
    if (parent != nullptr) {
        element->SetParent(parent);
        parent->AddChild(element);
    }
    CfoDocument document;
    ASSERT_TRUE(document.Parse(text));
    // Only the first node of the parsed text is loaded.
    element->Load(document.FirstChild(), nullptr);
}

TEST(GUIElement, ScreenPositionSumsTheChainUpToTheFirstPlainEntity)
{
    Entity root;
    GUIElement layer, window, button;
    LoadUnder(&layer, &root, "L={ pos=512,384; }");
    LoadUnder(&window, &layer, "W={ pos=0,-100; }");
    LoadUnder(&button, &window, "B={ pos=20,30; size=100,40; }");
    EXPECT_VEC(layer.GetScreenPos(), 512.0f, 384.0f);
    // The screen position is the sum of pos values up to the plain root: 512 + 0 = 512 and 384 -
    // 100 = 284, then 532 and 314 for the button.
    EXPECT_VEC(window.GetScreenPos(), 512.0f, 284.0f);
    EXPECT_VEC(button.GetScreenPos(), 532.0f, 314.0f);
    EXPECT_VEC(button.GetSize(), 100.0f, 40.0f);
}

TEST(GUIElement, WithoutPosItSitsTopLeftButItsChildrenStillFollowTheChain)
{
    Entity root;
    GUIElement layer, window, button;
    LoadUnder(&layer, &root, "L={ pos=512,384; }");
    LoadUnder(&window, &layer, "W={ size=10,10; }");
    LoadUnder(&button, &window, "B={ pos=5,6; }");
    EXPECT_VEC(window.GetScreenPos(), 0.0f, 0.0f);
    // The window without pos reports (0, 0) itself, yet the button still adds the layer's
    // position: 512 + 5 = 517 and 384 + 6 = 390.
    EXPECT_VEC(button.GetScreenPos(), 517.0f, 390.0f);
}

TEST(GUIElement, ParentlessElementSitsAtItsPos)
{
    GUIElement element;
    LoadUnder(&element, nullptr, "E={ pos=30,40; }");
    EXPECT_VEC(element.GetScreenPos(), 30.0f, 40.0f);
}

TEST(GUIElement, ZOrderNumbersTheSubtreeInPreOrder)
{
    GUIElement layer, a, a1, b;
    LoadUnder(&layer, nullptr, "L={ z_index=10; }");
    LoadUnder(&a, &layer, "A={ z_index=99; }");
    LoadUnder(&a1, &a, "A1={}");
    LoadUnder(&b, &layer, "B={}");
    float z = layer.GetZIndex();
    // z starts at the layer's 10 and goes up by the step 1.0 per element in pre-order: a gets 11,
    // replacing its own 99, a1 gets 12 and b gets 13. z is left at the last value assigned.
    GUIElement::AssignZOrder(&layer, z, 1.0f);
    EXPECT_EQ(layer.GetZIndex(), 10.0f);
    EXPECT_EQ(a.GetZIndex(), 11.0f);
    EXPECT_EQ(a1.GetZIndex(), 12.0f);
    EXPECT_EQ(b.GetZIndex(), 13.0f);
    EXPECT_EQ(z, 13.0f);
}

TEST(GUIElement, HitTestCountsTheEdgesAndNothingPastThem)
{
    GUIElement element;
    LoadUnder(&element, nullptr, "E={ pos=200,100; size=100,50; }");
    struct Case
    {
        float x, y;
        bool inside;
    };
    // With centre (200, 100) and size 100 x 50, hits span x 150 to 250 and y 75 to 125 with the
    // edges included. One unit past any edge misses.
    const Case cases[] = {
        {200, 100, true}, {150, 100, true},  {250, 100, true},  {200, 75, true},
        {200, 125, true}, {250, 125, true},  {149, 100, false}, {251, 100, false},
        {200, 74, false}, {200, 126, false}, {251, 126, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(element.HitTest(KVector2(c.x, c.y)), c.inside) << c.x << "," << c.y;
}

TEST(GUIElement, WithoutSizeOnlyTheCentreHits)
{
    GUIElement element;
    LoadUnder(&element, nullptr, "E={ pos=10,10; }");
    EXPECT_TRUE(element.HitTest(KVector2(10.0f, 10.0f)));
    // With no size the box has zero extent, so only the exact centre hits.
    EXPECT_FALSE(element.HitTest(KVector2(10.5f, 10.0f)));
}

TEST(GUIElement, VisibilityFollowsTheParentChainButNotPastALayer)
{
    Entity root;
    GUIElement outer, window, button;
    LoadUnder(&outer, &root, "O={}");
    LoadUnder(&window, &outer, "W={}");
    LoadUnder(&button, &window, "B={}");
    EXPECT_TRUE(button.IsVisible());
    outer.SetVisible(false);
    // Hiding outer hides every element below it, even though their own flags stay set.
    EXPECT_FALSE(button.IsVisible());
    EXPECT_FALSE(window.IsVisible());
    outer.SetVisible(true);
    button.SetVisible(false);
    EXPECT_FALSE(button.IsVisible());
    // Hiding the button does not affect its parent.
    EXPECT_TRUE(window.IsVisible());

    // A layer answers with its own flag only.
    CustomGuiLayer layer;
    LoadUnder(&layer, &outer, "L={}");
    outer.SetVisible(false);
    // The layer ignores its hidden parent and reports only its own flag.
    EXPECT_TRUE(layer.IsVisible());
    layer.SetVisible(false);
    EXPECT_FALSE(layer.IsVisible());
    // layer is declared last, so it is destroyed first; it is detached here so that outer no
    // longer lists it as a child.
    outer.RemoveChild(&layer);
}

TEST(GUICursor, SetPositionMovesPosOnly)
{
    GUICursor cursor;
    LoadUnder(&cursor, nullptr, "GUICursor={ pos=5,5; size=32,32; }");
    cursor.SetPosition(300.0f, 200.0f);
    // SetPosition changes pos, but GetScreenPos still reports the loaded (5, 5), so the screen
    // position is not recomputed from it.
    EXPECT_VEC(cursor.GetPos(), 300.0f, 200.0f);
    EXPECT_VEC(cursor.GetScreenPos(), 5.0f, 5.0f);
    // No image was given, so the cursor's image is not valid.
    EXPECT_FALSE(cursor.GetImage().IsValid());
    EXPECT_EQ(cursor.GetTypeName(), "GUICursor");
    EXPECT_NE(cursor.GetTypeId(), 0);
}

TEST(GUICursor, ItsZIndexComesFromItsNodeNotFromTheLayer)
{
    GuiScene scene;
    scene.Build("CustomGuiLayer={ name=\"a\"; z_index=10; GUIWindow={ name=\"w\"; } "
                "GUICursor={ size=32,32; } }"
                "CustomGuiLayer={ name=\"b\"; z_index=10; GUICursor={ z_index=500; } }");
    CustomGuiLayer* a = scene.Find<CustomGuiLayer>("a");
    CustomGuiLayer* b = scene.Find<CustomGuiLayer>("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(scene.Find<GUIWindow>("w")->GetZIndex(), 11.0f);
    // Cursor a has no z_index key, so it stays at 0 even though window w in the same layer was
    // numbered 11 from the layer's 10.
    EXPECT_EQ(a->GetCursor()->GetZIndex(), 0.0f);
    EXPECT_VEC(a->GetCursor()->GetSize(), 32.0f, 32.0f);
    EXPECT_EQ(b->GetCursor()->GetZIndex(), 500.0f);
    // The cursor is nobody's child.
    EXPECT_EQ(a->GetCursor()->GetParent(), nullptr);
    // The cursor has no parent and is not among the layer's children, which hold only the window.
    EXPECT_EQ(a->GetChildren().size(), 1u);
}

} // namespace
