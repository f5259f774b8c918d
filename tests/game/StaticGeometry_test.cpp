/*
 * Tests StaticGeometry entities built from key text. Make wraps the keys in a StaticGeometry
 * block, parses it, loads a new entity with its console output swallowed, and registers it with a
 * SceneManager's own event manager and collision manager. The cases check four things: a hull adds
 * one body to the collision world, owned by the entity and removed when the entity dies; a missing
 * or empty hull adds none; a frame queues the entity for drawing only with a mesh or with
 * r_debug_physics on; and a mesh entity is queued once per frame.
 */
#include "game/StaticGeometry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "core/CfoDocument.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "render/Mesh.h"

#include <physfs.h>
#include <sys/stat.h>

#include <fstream>

namespace {

class StaticGeometryTest : public ::testing::Test
{
protected:
    // r_debug_physics is a global, so it is forced off on both sides of each test and no test
    // inherits the debug view.
    void SetUp() override { r_debug_physics = false; }
    void TearDown() override
    {
        r_debug_physics = false;
        // The entity goes first, while the manager and its collision world it is registered with
        // still exist.
        prop.reset();
        manager.reset();
    }

    // Loads a StaticGeometry from its keys and registers it.
    StaticGeometry* Make(const std::string& keys, ResourceManager* resources = nullptr)
    {
        CfoDocument document;
        EXPECT_TRUE(document.Parse("StaticGeometry={" + keys + "}"));
        prop.reset(new StaticGeometry());
        // Load may print messages; they are captured and dropped to keep the test log readable.
        testing::internal::CaptureStdout();
        prop->Load(document.FindChild("StaticGeometry"), resources);
        testing::internal::GetCapturedStdout();
        prop->Register(manager->GetOwnEventManager(), manager.get(),
                       manager->GetCollisionManager());
        return prop.get();
    }

    void Frame()
    {
        // The frame is handed straight to the entity instead of going through the event manager.
        FrameEvent event(0.1f, 1.0f, manager.get(), nullptr);
        prop->OnFrameEvent(&event);
    }

    std::unique_ptr<SceneManager> manager{new SceneManager()};
    std::unique_ptr<StaticGeometry> prop;
};

}

TEST_F(StaticGeometryTest, AHullJoinsTheWorldOwnedByTheEntity)
{
    Make("name=crate;PhysicsStaticGeometry={hull={{-10,-10}{10,-10}{10,10}{-10,10}}pos=100,50;}"
         "transf={{1,0,0,0,1,0,0,0,1,5,6,7}}");
    CollisionManager* world = manager->GetCollisionManager();
    ASSERT_EQ(world->GetObjectCount(), 1u);
    // The world holds the entity's own body object, compared by address.
    EXPECT_EQ(world->GetObjects()[0], &prop->GetBody());
    EXPECT_EQ(prop->GetBody().GetOwner(), prop.get());
    EXPECT_FLOAT_EQ(prop->GetBody().GetPosition().x, 100.0f);
    EXPECT_EQ(prop->GetName(), "crate");
    // Destroying the entity takes its body out of the world.
    prop.reset();
    EXPECT_EQ(world->GetObjectCount(), 0u);
}

TEST_F(StaticGeometryTest, NoHullNoBody)
{
    // A block without physics, physics with only a position, and an empty hull list: each must
    // leave the world with no body.
    const char* cases[] = {"name=a;", "PhysicsStaticGeometry={pos=1,1;}",
                           "PhysicsStaticGeometry={hull={}}"};
    for (const char* keys : cases) {
        Make(keys);
        EXPECT_EQ(manager->GetCollisionManager()->GetObjectCount(), 0u) << keys;
        prop.reset();
    }
}

TEST_F(StaticGeometryTest, QueuedOnlyWithAMeshOrThePhysicsDebugView)
{
    Make("name=a;");
    EXPECT_FALSE(prop->HasMesh());
    // Registering adds exactly one handler, even for an entity with no mesh.
    EXPECT_EQ(manager->GetOwnEventManager()->GetHandlerCount(), 1u);
    Frame();
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 0u);
    r_debug_physics = true;
    prop->SetDisabled(true); // the flag does not matter
    Frame();
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 1u);
    // Takes the entity out of the render queue before TearDown destroys it, so the queue keeps no
    // entry for it.
    manager->GetRenderQueue()->Remove(prop.get());
}

TEST_F(StaticGeometryTest, WithAMeshItIsQueuedEveryFrame)
{
    // The process id in the folder name keeps concurrent test runs apart.
    const std::string folder =
        std::string(TARNHAL_TEST_TMP) + "/static_geometry" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    // A minimal mesh in the text format: three vertices and one face.
    std::ofstream(folder + "/prop.vxs") << "verts={{0,0,0}{1,0,0}{0,1,0}}texcoords={{0,0}}"
                                           "normals={{0,0,1}}faces={{{0,1,2}{0,0,0}{0,0,0}}}";
    ASSERT_TRUE(VirtualFileSystem::AddToSearchPath(folder));
    // Maps the "vxs" extension to Mesh so the resource manager can load prop.vxs.
    manager->RegisterResourceType<Mesh>("vxs");
    Make("mesh=prop.vxs;", manager->GetResourceManager());
    EXPECT_TRUE(prop->HasMesh());
    Frame();
    Frame();
    // Two frames give two queue entries, since nothing empties the queue between them.
    EXPECT_EQ(manager->GetRenderQueue()->GetCount(), 2u);
    manager->GetRenderQueue()->Remove(prop.get());
    prop.reset();
    // Drops the temporary folder from the search path so later tests cannot find prop.vxs.
    PHYSFS_unmount(folder.c_str());
}
