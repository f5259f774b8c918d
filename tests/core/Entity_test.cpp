/*
 * Tests the base Entity: its defaults and setters, Load from a CfoNode, name lookup across a
 * linked tree, and the child list. Load changes only the fields the node names. AddChild,
 * RemoveChild and SetParent each touch only one side of a parent-child link, so the fixture sets
 * both sides itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CfoNode.h"
#include "core/Entity.h"

namespace {

// A node with a single "name" child, so Load sets the name and keeps everything else.
void SetName(Entity& entity, const std::string& name)
{
    CfoNode node;
    node.CreateChild("name", name);
    entity.Load(&node, nullptr);
}

TEST(EntityTest, BaseBehaviour)
{
    Entity entity;
    EXPECT_TRUE(entity.IsVisible());
    EXPECT_FALSE(entity.IsDisabled());
    EXPECT_EQ("", entity.GetName());
    EXPECT_EQ(0.0f, entity.GetZIndex());
    EXPECT_EQ(nullptr, entity.GetParent());
    EXPECT_TRUE(entity.GetChildren().empty());
    EXPECT_EQ("Entity", entity.GetTypeName());
    EXPECT_EQ(0, entity.GetTypeId());
    // A lone entity maps the local point (3, 4) to (0, 0) on screen.
    KVector2 screen = entity.LocalToScreen(KVector2(3.0f, 4.0f));
    EXPECT_EQ(0.0f, screen.x);
    EXPECT_EQ(0.0f, screen.y);

    entity.SetVisible(false);
    entity.SetDisabled(true);
    entity.SetZIndex(2.5f);
    EXPECT_FALSE(entity.IsVisible());
    EXPECT_TRUE(entity.IsDisabled());
    EXPECT_EQ(2.5f, entity.GetZIndex());
}

TEST(EntityTest, LoadReadsNameZIndexAndVisibleAndKeepsWhatIsMissing)
{
    Entity entity;
    CfoNode node;
    node.CreateChild("name", "door_1");
    node.CreateChild("z_index", "-1.5");
    node.CreateChild("visible", "0");
    // Load does not read "colour", and the extra child causes no error.
    node.CreateChild("colour", "red");
    entity.Load(&node, nullptr);
    EXPECT_EQ("door_1", entity.GetName());
    EXPECT_EQ(-1.5f, entity.GetZIndex());
    EXPECT_FALSE(entity.IsVisible());

    CfoNode onlyVisible;
    onlyVisible.CreateChild("visible", "1");
    entity.Load(&onlyVisible, nullptr);
    EXPECT_EQ("door_1", entity.GetName());
    EXPECT_EQ(-1.5f, entity.GetZIndex());
    EXPECT_TRUE(entity.IsVisible());

    // A null node changes nothing.
    entity.Load(nullptr, nullptr);
    EXPECT_EQ("door_1", entity.GetName());
}

// root (no name) -> a -> c, d ("dup"); root -> b ("dup")
class EntityTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetName(a, "a");
        SetName(b, "dup");
        SetName(c, "c");
        SetName(d, "dup");
        Link(&root, &a);
        Link(&a, &c);
        Link(&a, &d);
        Link(&root, &b);
    }
    // Both sides are set here because neither SetParent nor AddChild fills in the other, as the
    // last test shows.
    static void Link(Entity* parent, Entity* child)
    {
        child->SetParent(parent);
        parent->AddChild(child);
    }

    Entity root, a, b, c, d;
};

TEST_F(EntityTreeTest, FindEntitySearchesTheWholeTreeInPreOrder)
{
    struct Case
    {
        Entity* from;
        const char* name;
        Entity* expected;
    };
    // Lookup starts from the root whatever the starting entity, so from a the pre-order walk root,
    // a, c, d reaches d before the shallower b; the empty name matches the root's unset name.
    const Case cases[] = {
        {&c, "a", &a},    // an ancestor
        {&c, "c", &c},    // itself
        {&d, "c", &c},    // a sibling
        {&a, "dup", &d},  // the first in pre-order wins over the shallower one
        {&c, "", &root},  // the nameless root
        {&root, "c", &c}, // downwards
        {&b, "nobody", nullptr}, {&b, "C", nullptr}, // exact case
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.expected, test.from->FindEntity(test.name));
    }
    EXPECT_EQ(&root, d.GetRoot());
    EXPECT_EQ(&root, root.GetRoot());
}

TEST(EntityTest, ChildListOperationsLeaveParentsAlone)
{
    Entity parent, child, other;
    parent.AddChild(&child);
    parent.AddChild(&other);
    // Adding the same child twice keeps both entries.
    parent.AddChild(&child);
    EXPECT_EQ((std::vector<Entity*>{&child, &other, &child}), parent.GetChildren());
    EXPECT_EQ(nullptr, child.GetParent()); // AddChild does not set it

    child.SetParent(&parent);
    // Every entry for the child goes, not just the first: {child, other, child} becomes {other}.
    parent.RemoveChild(&child);
    EXPECT_EQ((std::vector<Entity*>{&other}), parent.GetChildren());
    EXPECT_EQ(&parent, child.GetParent()); // RemoveChild does not reset it

    other.SetParent(&child);
    EXPECT_EQ((std::vector<Entity*>{&other}), parent.GetChildren()); // SetParent touches no list
}

} // namespace
