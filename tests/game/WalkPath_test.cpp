#include "game/WalkPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CfoDocument.h"
#include "math/kmath.h"

#include <ostream>

static bool operator==(const KVector2& a, const KVector2& b)
{
    return a.x == b.x && a.y == b.y;
}

static std::ostream& operator<<(std::ostream& out, const KVector2& v)
{
    return out << "(" << v.x << ", " << v.y << ")";
}

namespace {

// Reads "walk_path={...}" into a path.
WalkPath LoadPath(const std::string& waypoints)
{
    CfoDocument document;
    EXPECT_TRUE(document.Parse("walk_path={" + waypoints + "}")) << waypoints;
    WalkPath path;
    path.Load(document.FindChild("walk_path"));
    return path;
}

struct LoadCase
{
    const char* text;
    std::vector<std::vector<int>> links;
    std::vector<KVector2> positions;
};

}

TEST(WalkPathTest, LoadsLinksAndPositionsIncludingMalformedWaypoints)
{
    const LoadCase cases[] = {
        {"{{1,3}250,-40,0}", {{1, 3}}, {KVector2(250, -40)}},
        {"{{1}1.5,2.5}{{0}-3,4,7}", {{1}, {0}}, {KVector2(1.5f, 2.5f), KVector2(-3, 4)}},
        // Blanks are removed by the reader.
        {"{ { 2 , 0 } 10 , 20 }", {{2, 0}}, {KVector2(10, 20)}},
        // No children, an empty list, a single number, only a list.
        {"{}", {{}}, {KVector2(0, 0)}},
        {"{{}5,6}", {{}}, {KVector2(5, 6)}},
        {"{{1}7}", {{1}}, {KVector2(0, 0)}},
        {"{{4}}", {{4}}, {KVector2(0, 0)}},
        // Links are not checked: outside and negative indices are kept.
        {"{{9,-2}1,1}", {{9, -2}}, {KVector2(1, 1)}},
    };
    for (const LoadCase& c : cases) {
        const WalkPath path = LoadPath(c.text);
        ASSERT_EQ(path.Count(), static_cast<int>(c.links.size())) << c.text;
        for (int i = 0; i < path.Count(); ++i) {
            EXPECT_EQ(path.GetWaypoints()[i].links, c.links[i]) << c.text;
            EXPECT_EQ(path.GetPosition(i), c.positions[i]) << c.text;
        }
    }
    EXPECT_FLOAT_EQ(LoadPath("{{1}1,2,7}").GetWaypoints()[0].weight, 7.0f);
    EXPECT_FLOAT_EQ(LoadPath("{{1}1,2}").GetWaypoints()[0].weight, 1.0f);
}

TEST(WalkPathTest, NullNodeLeavesThePathEmpty)
{
    WalkPath path;
    path.Load(nullptr);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.Count(), 0);
}

TEST(WalkPathTest, IndicesOutsideThePathAreHarmless)
{
    WalkPath path = LoadPath("{{1}10,20}{{0}30,40}");
    for (int index : {-1, -100, 2, 1000}) {
        EXPECT_EQ(path.GetPosition(index), KVector2(0, 0)) << index;
        EXPECT_EQ(path.FirstLink(index), 0) << index;
        EXPECT_EQ(path.NextWaypoint(index, 0), 0) << index;
        path.Remove(index);
        EXPECT_EQ(path.Count(), 2) << index;
    }
    WalkPath empty;
    empty.Remove(0);
    EXPECT_EQ(empty.GetLastPosition(), KVector2(0, 0));
    EXPECT_EQ(empty.FirstLink(0), 0);
}

TEST(WalkPathTest, FindNearestKeepsTheLowerIndexOnTiesAndStopsAtTenThousandUnits)
{
    const WalkPath path = LoadPath("{{}100,0}{{}-100,0}{{}0,50}");
    int index = -7;
    EXPECT_TRUE(path.FindNearest(KVector2(0, 0), &index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(path.FindNearest(KVector2(0, -100), &index));
    EXPECT_EQ(index, 0); // tie between 0 and 1
    index = -7;
    EXPECT_FALSE(path.FindNearest(KVector2(20000, 0), &index));
    EXPECT_EQ(index, -7);
    EXPECT_FALSE(WalkPath().FindNearest(KVector2(0, 0), &index));
    EXPECT_EQ(index, -7);
}

TEST(WalkPathTest, NextWaypointCases)
{
    // Waypoint 2 has the single link 5, waypoint 3 the links (5, 7),
    // waypoint 4 the links (8, 9).
    const WalkPath path = LoadPath("{{1}0,0}{{0}0,0}{{5}0,0}{{5,7}0,0}{{8,9}0,0}{{}0,0}");
    for (int draw = 0; draw < 200; ++draw) {
        EXPECT_EQ(path.NextWaypoint(2, 5), 5); // no alternative: turning back allowed
        EXPECT_EQ(path.NextWaypoint(3, 5), 7);
        EXPECT_EQ(path.NextWaypoint(4, 4), 8);
        EXPECT_EQ(path.NextWaypoint(5, -1), 0); // no links
    }
}

TEST(WalkPathTest, NextWaypointFollowsTheGamesDraws)
{
    // The first draws mod 1000 are 838, 758, 113, 515, 51, 627, 10, 419,
    // 212, 86. From three links: 838 picks link 2, 758 > 500 falls back to
    // link 0; 113 picks link 0 with a single draw; 515 picks link 1 and 51
    // keeps it; and so on.
    const WalkPath path = LoadPath("{{1,2,3}0,0}{{0}0,0}{{0}0,0}{{0}0,0}");
    KMath::RestartRandom();
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(path.NextWaypoint(0, -1));
    EXPECT_EQ(got, (std::vector<int>{1, 1, 2, 2, 2, 1}));
    // Same first draws, but link 0 is where the walker came from.
    KMath::RestartRandom();
    EXPECT_EQ(path.NextWaypoint(0, 1), 2);
    // A waypoint without links still takes its one draw.
    const WalkPath bare = LoadPath("{{}0,0}{{1,2,3}0,0}");
    KMath::RestartRandom();
    EXPECT_EQ(bare.NextWaypoint(0, -1), 0);
    EXPECT_EQ(bare.NextWaypoint(1, -1), 3); // 758 picks link 2, then 113 keeps it
    KMath::RestartRandom();
}

TEST(WalkPathTest, AppendLinksEachCrumbToThePreviousOne)
{
    WalkPath trail;
    trail.Append(KVector2(1, 2));
    trail.Append(KVector2(3, 4));
    trail.Append(KVector2(5, 6));
    ASSERT_EQ(trail.Count(), 3);
    EXPECT_TRUE(trail.GetWaypoints()[0].links.empty());
    EXPECT_EQ(trail.GetWaypoints()[1].links, std::vector<int>{0});
    EXPECT_EQ(trail.GetWaypoints()[2].links, std::vector<int>{1});
    EXPECT_EQ(trail.GetLastPosition(), KVector2(5, 6));
    // Walking it back: first link, remove the crumb reached.
    int current = trail.Count() - 1;
    std::vector<KVector2> visited;
    while (!trail.IsEmpty()) {
        visited.push_back(trail.GetPosition(current));
        const int next = trail.FirstLink(current);
        trail.Remove(current);
        current = next;
    }
    EXPECT_EQ(visited, (std::vector<KVector2>{KVector2(5, 6), KVector2(3, 4), KVector2(1, 2)}));
    EXPECT_EQ(current, 0);
}

TEST(WalkPathTest, LinkAllAddsOnlyMissingLinks)
{
    WalkPath path = LoadPath("{{2}0,0}{{}0,0}{{0,1}0,0}");
    path.LinkAll();
    EXPECT_EQ(path.GetWaypoints()[0].links, (std::vector<int>{2, 1}));
    EXPECT_EQ(path.GetWaypoints()[1].links, (std::vector<int>{0, 2}));
    EXPECT_EQ(path.GetWaypoints()[2].links, (std::vector<int>{0, 1}));
}
