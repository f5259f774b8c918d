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
