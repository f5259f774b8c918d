/*
 * Tests RenderQueue through RecordingEntity, whose PreRender, Render and PostRender calls write
 * labelled lines into one shared log. A Flush runs all queued entities through the pre pass, then
 * the draw pass, then the post pass, and then empties the queue. Entities are ordered by z index,
 * with ties kept in the order they were added. Further tests cover visibility read at the time of
 * adding, null and duplicate adds, an observer told of each pass, adds and removes made while
 * drawing, and SceneManager taking deleted entities out of its queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingEntity.h"
#include "core/EngineEvents.h"
#include "core/RenderQueue.h"
#include "core/SceneManager.h"

namespace {

// Builds the expected log of one Flush: each label's pre line, then each render line, then each
// post line, so {"a", "b"} gives a:pre, b:pre, a:render, b:render, a:post, b:post.
std::vector<std::string> Passes(const std::vector<std::string>& order)
{
    std::vector<std::string> expected;
    for (const char* pass : {"pre", "render", "post"})
        for (const std::string& label : order)
            expected.push_back(label + ":" + pass);
    return expected;
}

// The entities are added as 2, c, 0, a, -1, b with z indices 2, 1, default, 1, -1, 1, and drawn as
// -1, 0, c, a, b, 2. The three ties at 1 keep their adding order, and the default z sits between
// -1 and 1.
TEST(RenderQueueTest, ThreePassesInStableZOrder)
{
    std::vector<std::string> log;
    RecordingEntity two(&log, "2"), zero(&log, "0"), minus(&log, "-1");
    RecordingEntity sameA(&log, "a"), sameB(&log, "b"), sameC(&log, "c");
    two.SetZIndex(2.0f);
    minus.SetZIndex(-1.0f);
    for (RecordingEntity* same : {&sameA, &sameB, &sameC})
        same->SetZIndex(1.0f);

    RenderQueue queue;
    for (RecordingEntity* entity : {&two, &sameC, &zero, &sameA, &minus, &sameB})
        queue.Add(entity);
    queue.Flush();
    EXPECT_EQ(Passes({"-1", "0", "c", "a", "b", "2"}), log);
    EXPECT_EQ(0u, queue.GetCount());

    // Nothing queued: nothing drawn at all.
    log.clear();
    queue.Flush();
    EXPECT_TRUE(log.empty());
}

// Visibility is read when an entity is added, a duplicate add is kept and drawn again, and a null
// add is dropped.
TEST(RenderQueueTest, DuplicatesAndVisibilityAtTheTimeOfAdding)
{
    std::vector<std::string> log;
    RecordingEntity twice(&log, "twice"), hidden(&log, "hidden");
    hidden.SetVisible(false);

    RenderQueue queue;
    queue.Add(&twice);
    queue.Add(&hidden);
    queue.Add(&twice);
    queue.Add(nullptr);
    hidden.SetVisible(true); // too late for this frame
    queue.Flush();
    EXPECT_EQ(Passes({"twice", "twice"}), log);
}

// Flush empties the entity list but keeps the camera set on the queue.
TEST(RenderQueueTest, CameraOutlivesTheFlush)
{
    RenderQueue queue;
    EXPECT_EQ(nullptr, queue.GetCamera());
    Frustum* camera = reinterpret_cast<Frustum*>(&queue); // only compared, never used
    queue.SetCamera(camera);
    RecordingEntity entity;
    queue.Add(&entity);
    queue.Flush();
    EXPECT_EQ(camera, queue.GetCamera());
}

// Writes "begin"/"end" around each pass into the entities' own log, so that
// the order of passes and notices shows in one list.
class PassLog : public RenderQueueObserver
{
public:
    explicit PassLog(std::vector<std::string>* log) : mLog(log) {}
    void Begin(const Entity*, Pass pass) override { mLog->push_back("begin" + Name(pass)); }
    void End(Pass pass) override { mLog->push_back("end" + Name(pass)); }

private:
    static std::string Name(Pass pass)
    {
        return pass == PrePass ? ":pre" : pass == DrawPass ? ":render" : ":post";
    }
    std::vector<std::string>* mLog;
};

// In each pass, every entity's call is framed by the observer's Begin and End, with the entities
// in adding order.
TEST(RenderQueueTest, ObserverHearsEachEntitysPassesAndThenNoMore)
{
    std::vector<std::string> log;
    RecordingEntity a(&log, "a"), b(&log, "b");
    PassLog observer(&log);
    RenderQueue queue;
    queue.SetObserver(&observer);
    queue.Add(&a);
    queue.Add(&b);
    queue.Flush();
    std::vector<std::string> expected;
    for (const char* pass : {":pre", ":render", ":post"})
        for (const char* label : {"a", "b"})
            for (const std::string& line : {"begin" + std::string(pass), label + std::string(pass),
                                            "end" + std::string(pass)})
                expected.push_back(line);
    EXPECT_EQ(expected, log);

    log.clear();
    // Setting a null observer detaches it, and the log then shows entity lines only.
    queue.SetObserver(nullptr);
    queue.Add(&a);
    queue.Flush();
    EXPECT_EQ(Passes({"a"}), log);
}

// ZIndexLess is strict: equal z indices compare false both ways, and a default z is less than 1.
TEST(RenderQueueTest, ZIndexLess)
{
    Entity low, high, same;
    high.SetZIndex(1.0f);
    EXPECT_TRUE(RenderQueue::ZIndexLess(&low, &high));
    EXPECT_FALSE(RenderQueue::ZIndexLess(&high, &low));
    EXPECT_FALSE(RenderQueue::ZIndexLess(&low, &same));
}

} // namespace

namespace {

// Queues itself again while it is being drawn.
class Requeuer : public RecordingEntity
{
public:
    using RecordingEntity::RecordingEntity;
    void Render(RenderQueue* queue) override
    {
        RecordingEntity::Render(queue);
        // Post-decrement: with again at 1 the entity re-adds itself once and leaves again at 0, so
        // its next draw adds nothing.
        if (again-- > 0)
            queue->Add(this);
    }
    int again = 1;
};

TEST(RenderQueueTest, AddingWhileDrawingWaitsForTheNextFlush)
{
    std::vector<std::string> log;
    Requeuer entity(&log, "r");
    RenderQueue queue;
    queue.Add(&entity);
    queue.Flush();
    EXPECT_EQ(Passes({"r"}), log);
    // The add made during Render waits in the queue instead of being drawn in the same Flush.
    EXPECT_EQ(1u, queue.GetCount());
    log.clear();
    queue.Flush();
    EXPECT_EQ(Passes({"r"}), log);
}

} // namespace

namespace {

// Takes another entity out of the queue while it is being drawn.
class Remover : public RecordingEntity
{
public:
    using RecordingEntity::RecordingEntity;
    void Render(RenderQueue* queue) override
    {
        RecordingEntity::Render(queue);
        queue->Remove(victim);
    }
    Entity* victim = nullptr;
};

TEST(RenderQueueTest, RemovedEntitiesAreNotDrawn)
{
    std::vector<std::string> log;
    RecordingEntity a(&log, "a"), b(&log, "b");
    RenderQueue queue;
    queue.Add(&a);
    queue.Add(&b);
    queue.Add(&a);
    // One Remove takes out both copies of a, as the count of 1 shows, and removing null changes
    // nothing.
    queue.Remove(&a);
    queue.Remove(nullptr);
    EXPECT_EQ(1u, queue.GetCount());
    queue.Flush();
    EXPECT_EQ(Passes({"b"}), log);
}

TEST(RenderQueueTest, RemovedWhileDrawingIsSkippedInTheRemainingPasses)
{
    std::vector<std::string> log;
    Remover remover(&log, "r");
    RecordingEntity victim(&log, "v");
    remover.victim = &victim;
    victim.SetZIndex(1.0f);
    RenderQueue queue;
    queue.Add(&victim);
    queue.Add(&remover);
    queue.Flush();
    // v has z 1 and r the default, so r comes first. v's pre pass has already run when r removes
    // it during its render, and v then gets no render or post.
    EXPECT_EQ((std::vector<std::string>{"r:pre", "v:pre", "r:render", "r:post"}), log);
}

TEST(RenderQueueTest, RemovalReachesAnEntityThatQueuedItselfWhileDrawing)
{
    std::vector<std::string> log;
    Requeuer entity(&log, "r");
    RenderQueue queue;
    queue.Add(&entity);
    queue.Flush();
    ASSERT_EQ(1u, queue.GetCount());
    // Remove also reaches the entry the entity added for the next Flush.
    queue.Remove(&entity);
    EXPECT_EQ(0u, queue.GetCount());
}

// Entities queued for the next frame and then deleted by the scene manager
// must not be drawn: under AddressSanitizer a stale entry is a use after free.
class DeletedWhileQueued : public ::testing::Test
{
protected:
    // Makes p with child c, and q beside p, and puts all three in the manager's render queue. The
    // manager's tree owns them from here and deletes them.
    void SetUp() override
    {
        for (const char* label : {"p", "c", "q"})
            entities.push_back(new RecordingEntity(&log, label));
        manager.AddChild(entities[0]);
        entities[0]->AddChild(entities[1]);
        manager.AddChild(entities[2]);
        for (RecordingEntity* entity : entities)
            manager.AddToRenderQueue(entity);
    }
    void TearDown() override { manager.DestroyScene(0, &manager); }

    std::vector<std::string> log;
    std::vector<RecordingEntity*> entities;
    SceneManager manager;
};

TEST_F(DeletedWhileQueued, DeferredDeletionTakesTheSubtreeOutOfTheQueue)
{
    DeleteEntityEvent request(entities[0]);
    manager.OnDeleteEntityEvent(&request);
    manager.CleanUpObjects();
    manager.RenderFrame();
    EXPECT_EQ(Passes({"q"}), log);
}

TEST_F(DeletedWhileQueued, DestroyingTheTreeEmptiesTheQueue)
{
    manager.DestroyScene(0, &manager);
    EXPECT_EQ(0u, manager.GetRenderQueue()->GetCount());
    manager.RenderFrame();
    EXPECT_TRUE(log.empty());
}

} // namespace
