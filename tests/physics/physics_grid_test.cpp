// The grid may return more circles than a query can reach, never fewer: every
// circle the ray test accepts, every circle near a box, whatever the layout;
// asked for exact ray answers, exactly the circles the ray test accepts.

#include "physics_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "physics.h"

namespace {

// Each Layout entry sets how Circle draws one random population. The five entries cover a normal
// level, coincident points, collinear points, a sub-unit cluster, and one with non-finite or huge
// values.
struct Layout
{
    const char* name;
    int count;
    float spread;     // centres within [-spread, spread]
    float radius;     // radii up to this
    float wideChance; // circles far larger than the rest
    float oddChance;  // non-finite or far circles
    bool flat;        // all centres on one horizontal line
};

const Layout Layouts[] = {
    {"level", 300, 2000.0f, 120.0f, 0.02f, 0.0f, false},
    {"one point", 20, 0.0f, 0.0f, 0.0f, 0.0f, false},
    {"points on a line", 40, 500.0f, 0.0f, 0.0f, 0.0f, true},
    {"tiny", 50, 0.01f, 0.001f, 0.0f, 0.0f, false},
    {"odd", 80, 300.0f, 40.0f, 0.1f, 0.1f, false},
};

// Every draw comes from the shared generator, so call order fixes each circle for a seed. The
// index k picks the odd value: for odd k the centre's x becomes odd[k % 4], which is odd[1] or
// odd[3]. For even k the radius becomes odd[(k / 2) % 4], so k = 6 gives odd[3].
BoundingCircle Circle(const Layout& layout, std::mt19937& rng, int k)
{
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    BoundingCircle c;
    // In a flat layout every centre has y = 7, so the centres span no height at all.
    c.centre = KVector2(uniform(-layout.spread, layout.spread),
                        layout.flat ? 7.0f : uniform(-layout.spread, layout.spread));
    c.radius = uniform(0.0f, layout.radius);
    // A wide circle's radius is twice the spread, enough to cover the whole centre range: with
    // spread 2000 it is 4000.
    if (uniform(0, 1) < layout.wideChance)
        c.radius = layout.spread * 2.0f;
    if (uniform(0, 1) < layout.oddChance) {
        const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), 3e9f, -5e8f};
        if (k % 2)
            c.centre.x = odd[k % 4];
        else
            c.radius = odd[(k / 2) % 4];
    }
    // The sign flip runs after the odd substitution, so k = 14 first takes odd[3] = -5e8 as its
    // radius and then ends at 5e8.
    if (k % 7 == 0)
        c.radius = -c.radius; // the ray test squares it
    return c;
}

} // namespace

// Each layout is built twice on one grid, with Clear and Build around a move of circle 0. For
// every query, the default ray query must list no id twice and must include each circle
// IntersectRayCircle accepts. The exact ray query must equal that accepted set, and the box query
// must include every circle inside the square test below.
TEST(PhysicsGridTest, QueriesMissNoReachableCircle)
{
    for (const Layout& layout : Layouts) {
        SCOPED_TRACE(layout.name);
        // Reseeding per layout makes each layout's circles and queries independent of the layouts
        // tested before it.
        std::mt19937 rng(12);
        auto uniform = [&rng](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        std::vector<BoundingCircle> circles;
        PhysicsGrid grid;
        for (int build = 0; build < 2; ++build) {
            // The second layout moves one circle: the grid must notice.
            if (build == 0) {
                for (int k = 0; k < layout.count; ++k)
                    circles.push_back(Circle(layout, rng, k));
            } else {
                circles[0].centre = KVector2(layout.spread * 0.5f, -layout.spread * 0.5f);
            }
            grid.Clear();
            for (size_t k = 0; k < circles.size(); ++k)
                grid.Add(static_cast<int>(k), circles[k]);
            grid.Build();
            // Origins range past the widest circle, so with spread 500 they fall within ±1010 and
            // many rays start outside everything.
            const float reach = layout.spread * 2.0f + 10.0f;
            std::vector<int> ids;
            for (int q = 0; q < 400; ++q) {
                KVector2 origin(uniform(-reach, reach), uniform(-reach, reach));
                const float a = uniform(0, 6.2831853f);
                KVector2 direction(std::cos(a), std::sin(a));
                // Every fifth query from q = 1 uses an axis direction that is not unit length: odd
                // q points down with length 3, even q points right with length 0.5, as for q = 6.
                if (q % 5 == 1)
                    direction = q % 2 ? KVector2(0.0f, -3.0f) : KVector2(0.5f, 0.0f);
                // The scaled direction's squared length is about 1e-40, below the smallest normal
                // float, so the grid faces a nearly zero direction.
                if (q % 11 == 2)
                    direction = direction * 1e-20f;
                if (q % 3 == 0) {
                    // Grazing a circle: the ray passes at its radius.
                    const BoundingCircle& c = circles[q % circles.size()];
                    const KVector2 side(-direction.y, direction.x);
                    // The origin is pushed sideways by |radius| along the direction turned a
                    // quarter turn, then moved back along the ray by -2 to 30 units. The ray
                    // therefore passes the circle's edge, starting up to 30 units before the
                    // tangent point or 2 past it.
                    origin = c.centre + side * (std::fabs(c.radius) / side.Length()) -
                             direction * (uniform(-2.0f, 30.0f) / direction.Length());
                }
                // Every thirteenth query from q = 3 has a NaN origin; whatever the ray test
                // accepts for it, the grid must still return.
                if (q % 13 == 3)
                    origin.x = std::numeric_limits<float>::quiet_NaN();
                ids.clear();
                grid.QueryRay(origin, direction, ids);
                std::vector<int> sorted = ids;
                std::sort(sorted.begin(), sorted.end());
                // On the sorted copy, adjacent_find finds any id listed twice.
                ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
                for (size_t k = 0; k < circles.size(); ++k) {
                    if (IntersectRayCircle(circles[k], origin, direction)) {
                        ASSERT_TRUE(std::binary_search(sorted.begin(), sorted.end(), k))
                            << "ray " << q << " circle " << k;
                    }
                }
                // Exact: those and no others.
                ids.clear();
                // Passing true asks for exact answers. The comparison needs ascending order on
                // both sides, and accepted is already built in index order.
                grid.QueryRay(origin, direction, ids, true);
                std::sort(ids.begin(), ids.end());
                std::vector<int> accepted;
                for (size_t k = 0; k < circles.size(); ++k) {
                    if (IntersectRayCircle(circles[k], origin, direction))
                        accepted.push_back(static_cast<int>(k));
                }
                ASSERT_EQ(ids, accepted) << "ray " << q;
                // Every seventeenth query from q = 4 uses size -1. The expectation then keeps only
                // circles whose centre lies within |r| - 1 of the origin on both axes, and the
                // grid must not drop those.
                const float size = q % 17 == 4 ? -1.0f : uniform(0.0f, layout.spread * 0.3f);
                ids.clear();
                grid.QueryBox(origin, size, ids);
                sorted = ids;
                std::sort(sorted.begin(), sorted.end());
                for (size_t k = 0; k < circles.size(); ++k) {
                    const BoundingCircle& c = circles[k];
                    const float r = std::fabs(c.radius);
                    // The box reaches size from the origin on each axis, and a circle counts when
                    // its centre is within size + |r| on both. This square test is looser than
                    // true overlap: with size 10 and r 5, a centre offset by (14, 14) counts.
                    if (std::fabs(c.centre.x - origin.x) <= size + r &&
                        std::fabs(c.centre.y - origin.y) <= size + r) {
                        ASSERT_TRUE(std::binary_search(sorted.begin(), sorted.end(), k))
                            << "box " << q << " circle " << k;
                    }
                }
            }
        }
    }
}

// Circles sit 100 apart with radius 20, so the ray at y = 1010 crosses the 40 circles of the y =
// 1000 row. Fewer than 200 ids means only a few rows came back. The box of half-size 30 at (2000,
// 2000) reaches only the circle there, since its neighbours are 100 away.
TEST(PhysicsGridTest, NarrowsALevel)
{
    // The point of the grid: a ray across a level of small circles meets few.
    PhysicsGrid grid;
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 40; ++y) {
            BoundingCircle c;
            c.centre = KVector2(x * 100.0f, y * 100.0f);
            c.radius = 20.0f;
            // Ids x * 40 + y run from 0 to 1599 with no repeats.
            grid.Add(x * 40 + y, c);
        }
    }
    grid.Build();
    // The 1600 equal small circles must be spread over more than 100 cells, with none counted as
    // wide.
    EXPECT_GT(grid.GetCellCount(), 100u);
    EXPECT_EQ(grid.GetWideCount(), 0u);
    std::vector<int> ids;
    grid.QueryRay(KVector2(-50.0f, 1010.0f), KVector2(1.0f, 0.0f), ids);
    EXPECT_GE(ids.size(), 40u);
    EXPECT_LT(ids.size(), 200u);
    ids.clear();
    grid.QueryBox(KVector2(2000.0f, 2000.0f), 30.0f, ids);
    EXPECT_GE(ids.size(), 1u);
    EXPECT_LT(ids.size(), 20u);
}
