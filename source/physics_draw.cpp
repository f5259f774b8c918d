/*
 * Draws the physics world for debugging with immediate-mode OpenGL. RigidBody::DebugDraw does the
 * shared work: it draws the hull in body space under a pushed translate and rotate, first the
 * outline and then the fill, and then pops the matrix and draws a velocity arrow in world space.
 * Each object type picks its own colours. CollisionManager draws every live object, while
 * PhysicsTree walks its nodes and draws each node's box, each object's bounding circle and the
 * object itself.
 */
#include "physics.h"

#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"

namespace {

void SetColour(unsigned int colour)
{
    glColor4ub(static_cast<GLubyte>(ColourRed(colour)), static_cast<GLubyte>(ColourGreen(colour)),
               static_cast<GLubyte>(ColourBlue(colour)), static_cast<GLubyte>(ColourAlpha(colour)));
}

const unsigned int White = 0xffffffffu;

} // namespace

void RigidBody::DebugDraw(unsigned int fill, unsigned int outline) const
{
    glPushMatrix();
    glTranslatef(position.x, position.y, 0.0f);
    // angle is passed to glRotatef unchanged, and glRotatef reads it as degrees about the z axis.
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    DrawAxes(10.0f);
    SetColour(outline);
    glBegin(GL_LINE_LOOP);
    for (const KVector2& p : hull)
        glVertex2f(p.x, p.y);
    glEnd();
    // The fill is drawn after the outline, over it, inside the same body-space transform.
    SetColour(fill);
    glBegin(GL_POLYGON);
    for (const KVector2& p : hull)
        glVertex2f(p.x, p.y);
    glEnd();
    glPopMatrix();
    const float speed = velocity.Length();
    // The threshold hides the arrow for near-still bodies and keeps the division by speed away
    // from zero.
    if (speed > 0.01f)
        DrawArrow(position, velocity * (1.0f / speed), speed, White);
}

void PhysicsCharacter::DebugDraw()
{
    // Blending is needed for the half-transparent fill colour to show the geometry beneath it.
    glEnable(GL_BLEND);
    mBody.DebugDraw(MakeColour(1.0f, 1.0f, 0.0f, 0.5f), MakeColour(1.0f, 1.0f, 1.0f, 1.0f));
}

void PhysicsStaticGeometry::DebugDraw()
{
    glEnable(GL_BLEND);
    mBody.DebugDraw(MakeColour(0.3f, 0.3f, 1.0f, 0.3f), White);
}

void PhysicsRayCast::DebugDraw()
{
    DrawArrow(mPosition, mDirection, 200.0f, White);
}

void CollisionManager::DebugDraw()
{
    // Removed objects are dropped before drawing, so none of them is drawn.
    DropRemoved();
    for (PhysicsObject* object : mObjects) {
        glColor3f(1.0f, 1.0f, 1.0f);
        object->DebugDraw();
    }
}

void PhysicsTree::DebugDraw() const
{
    // The nodes are walked depth-first with an explicit stack that starts from the root.
    std::vector<const PhysicsTreeNode*> stack(1, mRoot);
    while (!stack.empty()) {
        const PhysicsTreeNode* node = stack.back();
        stack.pop_back();
        const KVector2 h = node->size * 0.5f;
        glBegin(GL_LINE_LOOP);
        glVertex2f(node->centre.x - h.x, node->centre.y - h.y);
        glVertex2f(node->centre.x + h.x, node->centre.y - h.y);
        glVertex2f(node->centre.x + h.x, node->centre.y + h.y);
        glVertex2f(node->centre.x - h.x, node->centre.y + h.y);
        glEnd();
        for (PhysicsObject* object : node->objects) {
            const BoundingCircle circle = object->GetBoundingCircle();
            DrawCircle(circle.radius, circle.centre.x, circle.centre.y, 16);
            object->DebugDraw();
        }
        for (const PhysicsTreeNode* child : node->children) {
            // Empty child slots are null and are skipped.
            if (child)
                stack.push_back(child);
        }
    }
}
