// The world's partition tree: where an object settles, what removal prunes,
// and the dump of the nodes.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace physics_test;

namespace {

// A static body of a square hull whose stored circle has radius r at (x, y).
std::unique_ptr<PhysicsStaticGeometry> Body(float x, float y, float r)
{
    std::unique_ptr<PhysicsStaticGeometry> s(new PhysicsStaticGeometry());
    if (r > 0.0f)
        AddSquare(s->GetBody(), r / 1.41421356f);
    s->GetBody().position = KVector2(x, y);
    s->InitBody();
    return s;
}

// The node holding the object and its depth, or null.
const PhysicsTreeNode* Find(const PhysicsTreeNode* node, const PhysicsObject* object, int& depth)
{
    for (const PhysicsObject* o : node->objects) {
        if (o == object)
            return node;
    }
    for (const PhysicsTreeNode* child : node->children) {
        if (!child)
            continue;
        EXPECT_EQ(child->parent, node);
        ++depth;
        if (const PhysicsTreeNode* found = Find(child, object, depth))
            return found;
        --depth;
    }
    return nullptr;
}

int CountNodes(const PhysicsTreeNode* node)
{
    int count = 1;
    for (const PhysicsTreeNode* child : node->children)
        count += child ? CountNodes(child) : 0;
    return count;
}

} // namespace

TEST(PhysicsTreeTest, ObjectsSettleWhereTheyFit)
{
    struct Case
    {
        const char* name;
        float x, y, r;
        int depth; // -1: deeper than 1, checked by the rules below
    };
    const Case cases[] = {
        {"across the first split", 300.0f, 0.0f, 10.0f, 0},
        {"too large for a half", 300.0f, 300.0f, 300.0f, 0},
        {"above, across the second split", 0.0f, 300.0f, 10.0f, 1},
        {"deep in a corner", 300.0f, 300.0f, 10.0f, -1},
        {"a point", 123.0f, -456.0f, 0.0f, -1},
        {"outside the world", 5000.0f, -5000.0f, 10.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollisionManager world;
        world.SetWorldBounds(1000.0f, 1000.0f);
        PhysicsTree& tree = world.GetTree();
        std::unique_ptr<PhysicsStaticGeometry> body = Body(c.x, c.y, c.r);
        tree.Insert(body.get());
        int depth = 0;
        const PhysicsTreeNode* node = Find(tree.GetRoot(), body.get(), depth);
        ASSERT_NE(node, nullptr);
        if (c.depth >= 0) {
            EXPECT_EQ(depth, c.depth);
        } else {
            EXPECT_GT(depth, 1);
        }
        EXPECT_LE(depth, 64);
        // It stays where its circle would cross the split or fill a half.
        const BoundingCircle circle = body->GetBoundingCircle();
        const float larger = std::max(node->size.x, node->size.y);
        const float centre = circle.centre[node->splitAxis];
        const bool across = centre - circle.radius <= node->splitValue &&
                            node->splitValue <= centre + circle.radius;
        EXPECT_TRUE(across || circle.radius * 2.0f > larger * 0.5f || depth == 64);
        // Each child is the half of its parent on the side of its centre.
        for (const PhysicsTreeNode* n = node; n->parent; n = n->parent) {
            const int axis = n->parent->splitAxis;
            EXPECT_FLOAT_EQ(n->size[axis], n->parent->size[axis] * 0.5f);
            const bool upper = n == n->parent->children[0];
            EXPECT_EQ(n->centre[axis] > n->parent->centre[axis], upper);
        }
        tree.Remove(body.get());
    }
}

TEST(PhysicsTreeTest, RemovalPrunesEmptyBranchesOnly)
{
    CollisionManager world;
    world.SetWorldBounds(1000.0f, 1000.0f);
    PhysicsTree& tree = world.GetTree();
    std::unique_ptr<PhysicsStaticGeometry> a = Body(300.0f, 300.0f, 10.0f);
    std::unique_ptr<PhysicsStaticGeometry> b = Body(310.0f, 290.0f, 10.0f);
    std::unique_ptr<PhysicsStaticGeometry> top = Body(0.0f, 300.0f, 10.0f);
    std::unique_ptr<PhysicsStaticGeometry> stranger = Body(-300.0f, -300.0f, 10.0f);
    tree.Insert(a.get());
    tree.Insert(b.get());
    tree.Insert(top.get());
    const int full = CountNodes(tree.GetRoot());
    EXPECT_GT(full, 3);
    // Not in the tree: nothing changes.
    tree.Remove(stranger.get());
    EXPECT_EQ(CountNodes(tree.GetRoot()), full);
    // The shared path stays while one of the pair lives on it.
    tree.Remove(a.get());
    int depth = 0;
    EXPECT_EQ(Find(tree.GetRoot(), a.get(), depth), nullptr);
    depth = 0;
    EXPECT_NE(Find(tree.GetRoot(), b.get(), depth), nullptr);
    EXPECT_GT(depth, 1);
    tree.Remove(b.get());
    // What is left is the path to the one above.
    EXPECT_EQ(CountNodes(tree.GetRoot()), 2);
    depth = 0;
    EXPECT_NE(Find(tree.GetRoot(), top.get(), depth), nullptr);
    EXPECT_EQ(depth, 1);
    tree.Remove(top.get());
    EXPECT_EQ(tree.GetRoot()->children[0], nullptr);
    EXPECT_EQ(tree.GetRoot()->children[1], nullptr);
    EXPECT_TRUE(tree.GetRoot()->objects.empty());
}

TEST(PhysicsTreeTest, DumpListsEveryNodeIndentedByDepth)
{
    CollisionManager world;
    world.SetWorldBounds(1000.0f, 500.0f);
    PhysicsTree& tree = world.GetTree();
    std::unique_ptr<PhysicsStaticGeometry> across = Body(0.0f, 100.0f, 10.0f);
    std::unique_ptr<PhysicsStaticGeometry> right = Body(250.0f, 0.0f, 10.0f);
    tree.Insert(across.get());
    tree.Insert(right.get());
    testing::internal::CaptureStdout();
    tree.Dump();
    const std::string out = testing::internal::GetCapturedStdout();
    std::istringstream lines(out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "node (0, 0) size (1000, 500) axis 0 split 0 objects 1");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "  node (250, 0) size (500, 500) axis 1 split 0 objects 1");
    EXPECT_FALSE(std::getline(lines, line));
    tree.Remove(across.get());
    tree.Remove(right.get());
}
