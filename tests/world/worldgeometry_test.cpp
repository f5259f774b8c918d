#include "ABTTestSupport.h"

#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/SceneManager.h"
#include "physics.h"
#include "physics_objects.h"
#include "world/WorldGeometry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One root node of size (4, 6, 2) around (1, 2, 3) holding one triangle.
const char* const SmallTree = "verts={\n"
                              "\t{0.0,0.0,3.0, 0,0,1, 0,0, 1,1,1}\n"
                              "\t{1.0,0.0,3.0, 0,0,1, 1,0, 1,1,1}\n"
                              "\t{0.0,1.0,3.0, 0,0,1, 0,1, 1,1,1}\n"
                              "}\nmat={\n\t{\"none.dds\"}\n}\n"
                              "nodes={\n\t{-1,4.0,6.0,2.0,1.0,2.0,3.0}\n}\n"
                              "chunks={\n\t{0,0,0,3}\n}\n";

SDL_Event Key(Uint8 type, int key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    return event;
}

class WorldGeometryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string folder = abttest::MountScratch("entity");
        ASSERT_TRUE(abttest::WriteText(folder + "/entity_small.abt", SmallTree));
    }

    // Loads a WorldGeometry from its keys (no resource manager: no textures,
    // no programs) and registers it with the manager's events and physics.
    WorldGeometry* Make(const std::string& keys)
    {
        CfoDocument document;
        EXPECT_TRUE(document.Parse("WorldGeometry={" + keys + "}"));
        world.reset(new WorldGeometry());
        testing::internal::CaptureStdout();
        world->Load(document.FindChild("WorldGeometry"), nullptr);
        world->Register(manager->GetOwnEventManager(), manager.get(),
                        manager->GetCollisionManager());
        testing::internal::GetCapturedStdout();
        return world.get();
    }

    std::string Press(Uint8 type, int key)
    {
        InputEvent event(Key(type, key));
        testing::internal::CaptureStdout();
        EXPECT_TRUE(world->OnInput(&event));
        return testing::internal::GetCapturedStdout();
    }

    void Frame(float dt)
    {
        FrameEvent event(dt, 1.0f, manager.get(), nullptr);
        EXPECT_TRUE(world->OnFrame(&event));
    }

    void TearDown() override
    {
        world.reset();
        manager.reset();
    }

    std::unique_ptr<SceneManager> manager{new SceneManager()};
    std::unique_ptr<WorldGeometry> world;
};

const char* const Square = "hull={{-10,-10}{10,-10}{10,10}{-10,10}}";

} // namespace

// Every "PhysicsStaticGeometry" child becomes a body of the physics world,
// in order, owned by the entity; other children do not; deleting the entity
// takes them all out.
TEST_F(WorldGeometryTest, HullsJoinTheWorldOwnedByIt)
{
    Make(std::string("name=level;PhysicsStaticGeometry={") + Square +
         "pos=100,50;}Other={}PhysicsStaticGeometry={" + Square +
         "pos=-30,20;}PhysicsStaticGeometryX={" + Square + "}");
    CollisionManager* physics = manager->GetCollisionManager();
    ASSERT_EQ(world->GetCollisionObjects().size(), 2u);
    ASSERT_EQ(physics->GetObjectCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(physics->GetObjects()[i], world->GetCollisionObjects()[i]);
        EXPECT_EQ(world->GetCollisionObjects()[i]->GetOwner(), world.get());
        // Immovable.
        EXPECT_EQ(world->GetCollisionObjects()[i]->GetBody().inverseMass, 0.0f);
    }
    EXPECT_FLOAT_EQ(world->GetCollisionObjects()[0]->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(world->GetCollisionObjects()[1]->GetPosition().x, -30.0f);
    EXPECT_EQ(world->GetName(), "level");
    EXPECT_TRUE(world->GetTree().GetNodes().empty());
    world.reset();
    EXPECT_EQ(physics->GetObjectCount(), 0u);
}

// The frame handler queues the entity (when visible) and keeps the step.
TEST_F(WorldGeometryTest, EachFrameQueuesIt)
{
    Make("visible=false;");
    Frame(0.1f);
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 0u);
    world->SetVisible(true);
    Frame(0.1f);
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 1u);
    manager->GetRenderQueue()->Remove(world.get());
}

// F8: the rate (0 before the first frame and after a zero step), the last
// render's counters, then the root box's corners.
TEST_F(WorldGeometryTest, F8PrintsTheStatisticsAndTheRootBox)
{
    Make("file=entity_small.abt;");
    ASSERT_EQ(world->GetTree().GetNodes().size(), 1u);
    const std::string box = "-1.000000,-1.000000,2.000000\n3.000000,5.000000,4.000000\n";
    EXPECT_EQ(Press(SDL_KEYDOWN, SDLK_F8), "0 d:0 t:0 tpn:0 bsw:0  bs:0 0\n" + box);
    const struct
    {
        float dt;
        const char* rate;
    } cases[] = {{0.25f, "4"}, {0.016f, "62.5"}, {0.0f, "0"}, {0.5f, "2"}};
    for (const auto& c : cases) {
        Frame(c.dt);
        EXPECT_EQ(Press(SDL_KEYDOWN, SDLK_F8),
                  std::string(c.rate) + " d:0 t:0 tpn:0 bsw:0  bs:0 0\n" + box)
            << c.dt;
    }
}

// An entity without a tree prints the statistics line only.
TEST_F(WorldGeometryTest, F8WithoutATreePrintsNoBox)
{
    Make("");
    EXPECT_EQ(Press(SDL_KEYDOWN, SDLK_F8), "0 d:0 t:0 tpn:0 bsw:0  bs:0 0\n");
}

TEST_F(WorldGeometryTest, OtherInputPrintsNothing)
{
    Make("file=entity_small.abt;");
    Frame(0.25f);
    const struct
    {
        Uint8 type;
        int key;
    } cases[] = {{SDL_KEYUP, SDLK_F8},  {SDL_KEYDOWN, SDLK_F7}, {SDL_KEYDOWN, SDLK_F9},
                 {SDL_KEYDOWN, SDLK_a}, {SDL_KEYDOWN, SDLK_q},  {SDL_MOUSEBUTTONDOWN, 0},
                 {SDL_MOUSEMOTION, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Press(c.type, c.key), "") << int(c.type) << " " << c.key;
}

// A null description loads nothing and still registers cleanly.
TEST_F(WorldGeometryTest, ANullDescriptionGivesAnEmptyWorld)
{
    world.reset(new WorldGeometry());
    testing::internal::CaptureStdout();
    world->Load(nullptr, nullptr);
    world->Register(manager->GetOwnEventManager(), manager.get(), manager->GetCollisionManager());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(world->GetCollisionObjects().empty());
    EXPECT_EQ(manager->GetCollisionManager()->GetObjectCount(), 0u);
    // Without GL there are no fragment programs.
    EXPECT_FALSE(world->HasFragmentPrograms());
}

// The factory makes it by its type name.
TEST(WorldGeometryType, TheFactoryMakesIt)
{
    SceneManager manager;
    RegisterTypes(&manager);
    Entity* made = manager.GetEntityFactory()->Create("WorldGeometry");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeName(), "WorldGeometry");
    EXPECT_EQ(made->GetTypeId(), WorldGeometry::StaticTypeId());
    EXPECT_NE(WorldGeometry::StaticTypeId(), 0);
    delete made;
    EXPECT_EQ(manager.GetEntityFactory()->Create("worldgeometry"), nullptr);
}
