#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingEntity.h"
#include "core/RenderQueue.h"

namespace {

std::vector<std::string> Passes(const std::vector<std::string>& order)
{
    std::vector<std::string> expected;
    for (const char* pass : {"pre", "render", "post"})
        for (const std::string& label : order)
            expected.push_back(label + ":" + pass);
    return expected;
}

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
    EXPECT_EQ(1u, queue.GetCount());
    log.clear();
    queue.Flush();
    EXPECT_EQ(Passes({"r"}), log);
}

} // namespace
