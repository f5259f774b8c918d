/*
 * Keeps physics objects in a binary tree of rectangles keyed by their bounding circles. Each node
 * splits its longer side at its centre. Insert walks down while a circle fits wholly on one side
 * and is small enough, creating children only when needed. Remove searches the tree depth first
 * and deletes leaf children it has emptied on the way back up. Deleting a node deletes its whole
 * subtree.
 */
#include "physics.h"

#include <algorithm>
#include <cstdio>

#include "base/Assert.h"

namespace {

// The child index an object's circle fits in wholly, or -1 when it belongs
// to the node itself.
int ChildFor(const PhysicsTreeNode* node, const BoundingCircle& circle)
{
    const float larger = node->size.x > node->size.y ? node->size.x : node->size.y;
    // The diameter is compared with half the larger extent: in a 100 x 60 node a circle of radius
    // 30 (diameter 60 > 50) stays in the node.
    if (circle.radius * 2.0f > larger * 0.5f)
        return -1;
    const float c = circle.centre[node->splitAxis];
    // A circle that crosses or touches the split line cannot go to either child.
    if (c - circle.radius <= node->splitValue && node->splitValue <= c + circle.radius)
        return -1;
    // Child 0 holds the side above splitValue and child 1 the side below, matching the centre
    // offsets in MakeChild.
    return c - circle.radius > node->splitValue ? 0 : 1;
}

PhysicsTreeNode* MakeChild(PhysicsTreeNode* node, int index)
{
    PhysicsTreeNode* child = new PhysicsTreeNode();
    child->parent = node;
    child->size = node->size;
    child->size[node->splitAxis] *= 0.5f;
    child->centre = node->centre;
    const float quarter = node->size[node->splitAxis] * 0.25f;
    child->centre[node->splitAxis] += index == 0 ? quarter : -quarter;
    // Parent (0, 0) size (100, 60) on axis 0: child 0 gets size (50, 60) and centre (25, 0), then
    // splits on axis 1 at y = 0.
    child->splitAxis = child->size.x <= child->size.y ? 1 : 0;
    child->splitValue = child->centre[child->splitAxis];
    node->children[index] = child;
    return child;
}

bool RemoveFrom(PhysicsTreeNode* node, PhysicsObject* object)
{
    auto it = std::find(node->objects.begin(), node->objects.end(), object);
    if (it != node->objects.end()) {
        // Only the first entry found is erased.
        node->objects.erase(it);
        return true;
    }
    for (PhysicsTreeNode* child : node->children) {
        if (child && RemoveFrom(child, object)) {
            // A child is deleted only when it holds no objects and no children, so empty chains
            // collapse from the bottom; the root is never deleted.
            if (child->objects.empty() && !child->children[0] && !child->children[1]) {
                node->children[child == node->children[0] ? 0 : 1] = nullptr;
                delete child;
            }
            return true;
        }
    }
    return false;
}

void DumpNode(const PhysicsTreeNode* node, int depth)
{
    std::printf("%*snode (%g, %g) size (%g, %g) axis %d split %g objects %zu\n", depth * 2, "",
                node->centre.x, node->centre.y, node->size.x, node->size.y, node->splitAxis,
                node->splitValue, node->objects.size());
    for (const PhysicsTreeNode* child : node->children) {
        if (child)
            DumpNode(child, depth + 1);
    }
}

} // namespace

PhysicsTreeNode::~PhysicsTreeNode()
{
    delete children[0];
    delete children[1];
}

PhysicsTree::PhysicsTree() : mRoot(new PhysicsTreeNode()) {}

PhysicsTree::~PhysicsTree()
{
    delete mRoot;
}

void PhysicsTree::Insert(PhysicsObject* object)
{
    K_ASSERT(object);
    if (!object)
        return;
    const BoundingCircle circle = object->GetBoundingCircle();
    PhysicsTreeNode* node = mRoot;
    // Sizes halve on the way down, so the depth is bounded by the float range.
    for (int depth = 0; depth < 64; ++depth) {
        const int index = ChildFor(node, circle);
        if (index < 0)
            break;
        node = node->children[index] ? node->children[index] : MakeChild(node, index);
    }
    // Stops where the circle no longer fits a child, or after 64 levels.
    node->objects.push_back(object);
}

void PhysicsTree::Remove(PhysicsObject* object)
{
    K_ASSERT(object);
    if (object)
        RemoveFrom(mRoot, object);
}

void PhysicsTree::Dump() const
{
    DumpNode(mRoot, 0);
}
