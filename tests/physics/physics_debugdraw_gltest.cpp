#include "../gl/GLTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/CfoNode.h"
#include "gl/Window.h"
#include "physics.h"

// The world's debug picture read back: a yellow translucent character, a blue
// translucent static body and a white ray arrow over black.
TEST(PhysicsDebugDrawTest, ObjectsInTheirColours)
{
    Window window;
    CfoNode node("Window", "", nullptr);
    ASSERT_TRUE(window.Init(&node));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, ScreenWidth, 0.0, ScreenHeight, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    CollisionManager world;
    PhysicsCharacter character;
    character.GetBody().AddBox(80.0f, 80.0f);
    character.InitBody();
    character.SetPosition(200.0f, 200.0f);
    PhysicsStaticGeometry wall;
    wall.GetBody().AddBox(80.0f, 80.0f);
    wall.GetBody().position = KVector2(500.0f, 200.0f);
    wall.InitBody();
    PhysicsRayCast ray;
    ray.SetPosition(100.0f, 500.0f);
    ray.SetDirection(1.0f, 0.0f);
    world.AddObject(&character);
    world.AddObject(&wall);
    world.AddObject(&ray);
    world.DebugDraw();
    glFinish();

    gltest::Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    auto at = [&](int x, int y) { return picture.At(x, ScreenHeight - 1 - y); };
    // Off the axes gizmo, inside each body.
    const gltest::Rgb yellow = at(225, 175);
    EXPECT_NEAR(yellow.r, 127, 3);
    EXPECT_NEAR(yellow.g, 127, 3);
    EXPECT_LT(yellow.b, 3);
    const gltest::Rgb blue = at(525, 175);
    EXPECT_NEAR(blue.r, 23, 3);
    EXPECT_NEAR(blue.g, 23, 3);
    EXPECT_NEAR(blue.b, 76, 3);
    // The arrow is a one-pixel line: look a pixel either side of it.
    int brightest = 0;
    for (int y = 498; y <= 502; ++y) {
        const gltest::Rgb c = at(200, y);
        brightest = std::max(brightest, c.r + c.g + c.b);
    }
    EXPECT_GT(brightest, 600);
    EXPECT_EQ(at(200, 450).r, 0);
    world.RemoveObject(&character);
    world.RemoveObject(&wall);
    world.RemoveObject(&ray);
}

// The partition tree drawn: every node's outline and each object's circle,
// here the root square, the half an object went down into and its circle.
TEST(PhysicsDebugDrawTest, TreeOutlinesNodesAndCircles)
{
    Window window;
    CfoNode node("Window", "", nullptr);
    ASSERT_TRUE(window.Init(&node));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, ScreenWidth, 0.0, ScreenHeight, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The root is centred on the origin: put that mid-screen.
    const int cx = ScreenWidth / 2, cy = ScreenHeight / 2;
    glTranslatef(cx + 0.5f, cy + 0.5f, 0.0f);

    CollisionManager world;
    world.SetWorldBounds(400.0f, 300.0f);
    // Across the root's split (x = 0): it stays in the root.
    PhysicsRayCast across;
    // Right of the split, across the right half's split (y = 0).
    PhysicsStaticGeometry right;
    right.GetBody().AddBox(40.0f, 40.0f);
    right.GetBody().position = KVector2(100.0f, 0.0f);
    right.InitBody();
    world.GetTree().Insert(&across);
    world.GetTree().Insert(&right);
    glColor3f(1.0f, 1.0f, 1.0f);
    world.GetTree().DebugDraw();
    glFinish();

    gltest::Picture picture(GL_BACK, ScreenWidth, ScreenHeight);
    auto at = [&](int x, int y) { return picture.At(cx + x, ScreenHeight - 1 - (cy + y)); };
    // The brightest pixel of a one-pixel line, looking one pixel either side.
    auto line = [&](int x, int y, bool vertical) {
        int brightest = 0;
        for (int d = -1; d <= 1; ++d) {
            const gltest::Rgb c = vertical ? at(x + d, y) : at(x, y + d);
            brightest = std::max(brightest, c.r + c.g + c.b);
        }
        return brightest;
    };
    // Root: 400 x 300 around the origin.
    EXPECT_GT(line(-200, -100, true), 0);
    EXPECT_GT(line(-150, 150, false), 0);
    // The right half: its left edge is the root's split.
    EXPECT_GT(line(0, -100, true), 0);
    // The body's circle (radius 28.3 around (100, 0)) above the box.
    EXPECT_GT(line(100, 28, false), 0);
    // Nothing between the left half's edges.
    EXPECT_EQ(line(-100, -50, true), 0);
    world.GetTree().Remove(&across);
    world.GetTree().Remove(&right);
}
