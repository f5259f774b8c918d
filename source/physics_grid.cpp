/*
 * Places bounding circles in a uniform grid stored in compressed form and answers ray and box
 * queries with candidate ids. Build finds the bounds of the tame circles and picks a cell size. It
 * then counts entries per cell, turns the counts into start offsets and fills the item array.
 * Circles that cannot go into cells are kept in mWide. Each query first calls NextQuery to advance
 * a stamp, so that Emit returns each entry at most once. It then emits every wide entry and
 * finally walks the cells the query covers. Add must be followed by Build before queries.
 */
#include "physics_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics_collision.h"

namespace {

// True only when all three values are finite and no larger than Far in magnitude.
bool Tame(double x, double y, double size)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(size) &&
           std::fabs(x) <= PhysicsGrid::Far && std::fabs(y) <= PhysicsGrid::Far &&
           std::fabs(size) <= PhysicsGrid::Far;
}

} // namespace

PhysicsGrid::PhysicsGrid()
    : mQuery(0), mExact(false), mX0(0.0), mY0(0.0), mCell(1.0), mInverseCell(1.0), mLargest(0.0),
      mColumns(0), mRows(0)
{}

void PhysicsGrid::Clear()
{
    mEntries.clear();
}

// Clamps to [0, mColumns). For example, with mX0 = 0, a cell size of 10 and 5 columns, x = -3
// gives 0, x = 27 gives 2 and x = 60 gives 4.
int PhysicsGrid::Column(double x) const
{
    const double c = (x - mX0) * mInverseCell;
    return c < 1.0 ? 0 : c >= mColumns ? mColumns - 1 : static_cast<int>(c);
}

int PhysicsGrid::Row(double y) const
{
    const double r = (y - mY0) * mInverseCell;
    return r < 1.0 ? 0 : r >= mRows ? mRows - 1 : static_cast<int>(r);
}

void PhysicsGrid::Build()
{
    // With no padding in Entry, comparing bytes compares the fields.
    static_assert(sizeof(Entry) == 4 * sizeof(float), "entries compare as bytes");
    // The same circles as the last layout keep the cells and stamps already built.
    if (!mBuilt.empty() && mBuilt.size() == mEntries.size() &&
        std::memcmp(mBuilt.data(), mEntries.data(), mEntries.size() * sizeof(Entry)) == 0)
        return;
    mBuilt = mEntries;
    mWide.clear();
    mCellStart.clear();
    mCellItems.clear();
    // Setting every stamp to the current query means the next query, after NextQuery increments
    // it, can return any entry.
    mStamp.assign(mEntries.size(), mQuery);
    mColumns = mRows = 0;
    // Radii count by size: the ray test squares them.
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    int count = 0;
    for (const Entry& e : mEntries) {
        const double r = std::fabs(static_cast<double>(e.circle.radius));
        // Circles that are not tame stay out of the bounds and go to mWide below.
        if (!Tame(e.circle.centre.x, e.circle.centre.y, r))
            continue;
        const double lx = e.circle.centre.x - r, hx = e.circle.centre.x + r;
        const double ly = e.circle.centre.y - r, hy = e.circle.centre.y + r;
        if (count++ == 0) {
            x0 = lx, y0 = ly, x1 = hx, y1 = hy;
        } else {
            x0 = std::min(x0, lx), y0 = std::min(y0, ly);
            x1 = std::max(x1, hx), y1 = std::max(y1, hy);
        }
    }
    if (count > 0) {
        const double w = x1 - x0, h = y1 - y0;
        // About one circle centre per cell.
        double cell = std::sqrt(w * h / count);
        // Keeps the grid to at most MaxGridSide cells per axis.
        cell = std::max(cell, std::max(w, h) / MaxGridSide);
        // A tiny or NaN cell size, such as from zero-radius circles at one point, falls back to a
        // single cell covering the whole area.
        if (!(cell > 1e-3))
            cell = std::max(1.0, std::max(w, h));
        mX0 = x0;
        mY0 = y0;
        mCell = cell;
        mInverseCell = 1.0 / cell;
        mColumns = std::min(MaxGridSide, std::max(1, static_cast<int>(std::ceil(w / cell))));
        mRows = std::min(MaxGridSide, std::max(1, static_cast<int>(std::ceil(h / cell))));
        // mLargest scales the query margins to the magnitude of the grid's coordinates.
        mLargest = std::max(std::max(std::fabs(x0), std::fabs(x1)),
                            std::max(std::fabs(y0), std::fabs(y1)));
        // One extra slot lets the prefix sum put each cell's end at the next cell's start.
        mCellStart.assign(static_cast<size_t>(mColumns) * mRows + 1, 0);
    }
    // Two rounds: count the entries of each cell, then place them.
    std::vector<int> next;
    for (int round = 0; round < 2; ++round) {
        for (size_t k = 0; k < mEntries.size(); ++k) {
            const BoundingCircle& c = mEntries[k].circle;
            const double r = std::fabs(static_cast<double>(c.radius));
            // The default c1 = -1 sends an entry to mWide when there is no grid or the circle is
            // not tame.
            int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
            if (count > 0 && Tame(c.centre.x, c.centre.y, r)) {
                c0 = Column(c.centre.x - r), c1 = Column(c.centre.x + r);
                r0 = Row(c.centre.y - r), r1 = Row(c.centre.y + r);
            }
            // Circles spanning MaxCellsPerAxis + 1 or more cells on an axis are kept aside rather
            // than copied into many cells.
            if (c1 < c0 || c1 - c0 >= MaxCellsPerAxis || r1 - r0 >= MaxCellsPerAxis) {
                if (round == 0)
                    mWide.push_back(static_cast<int>(k));
                continue;
            }
            for (int row = r0; row <= r1; ++row) {
                for (int column = c0; column <= c1; ++column) {
                    const size_t cell = static_cast<size_t>(row) * mColumns + column;
                    // Counting into cell + 1 lets the prefix sum below turn the counts into start
                    // offsets.
                    if (round == 0)
                        ++mCellStart[cell + 1];
                    else
                        mCellItems[next[cell]++] = static_cast<int>(k);
                }
            }
        }
        if (round == 0 && count > 0) {
            for (size_t cell = 1; cell < mCellStart.size(); ++cell)
                mCellStart[cell] += mCellStart[cell - 1];
            mCellItems.resize(mCellStart.back());
            // next holds each cell's write cursor, starting at its start offset.
            next.assign(mCellStart.begin(), mCellStart.end() - 1);
        }
    }
}

void PhysicsGrid::NextQuery()
{
    // Entries added since Build get fresh stamps.
    if (mStamp.size() != mEntries.size())
        mStamp.assign(mEntries.size(), mQuery);
    // On wraparound all stamps are cleared and 1 is used, so that no old stamp equals the current
    // query.
    if (++mQuery == 0) {
        std::fill(mStamp.begin(), mStamp.end(), 0u);
        mQuery = 1;
    }
}

void PhysicsGrid::Emit(int entry, std::vector<int>& ids)
{
    // An entry stored in several cells, or one that is also wide, is emitted only once per query.
    if (mStamp[entry] == mQuery)
        return;
    mStamp[entry] = mQuery;
    // The stamp is set before the exact test, so a rejected entry is not tested again in the same
    // query.
    if (mExact && !IntersectRayCircle(mEntries[entry].circle, mOrigin, mDirection))
        return;
    ids.push_back(mEntries[entry].id);
}

void PhysicsGrid::EmitAll(std::vector<int>& ids)
{
    for (size_t k = 0; k < mEntries.size(); ++k)
        Emit(static_cast<int>(k), ids);
}

// Cells are stored row by row, so columns c0 to c1 of one row form a single contiguous range of
// mCellItems.
void PhysicsGrid::EmitCells(int row, int c0, int c1, std::vector<int>& ids)
{
    const size_t base = static_cast<size_t>(row) * mColumns;
    for (int k = mCellStart[base + c0]; k < mCellStart[base + c1 + 1]; ++k)
        Emit(mCellItems[k], ids);
}

void PhysicsGrid::QueryRay(const KVector2& origin, const KVector2& direction, std::vector<int>& ids,
                           bool exact)
{
    NextQuery();
    mExact = exact;
    mOrigin = origin;
    mDirection = direction;
    for (int entry : mWide)
        Emit(entry, ids);
    // With no grid, every entry is wide and has already been emitted.
    if (mColumns == 0)
        return;
    const double ox = origin.x, oy = origin.y, dx = direction.x, dy = direction.y;
    // Tiny or huge directions lose the exact test its precision.
    const float dd = direction.DotProduct(direction);
    if (!Tame(ox, oy, 0.0) || !(dd >= 1e-30f && dd <= 1e30f)) {
        EmitAll(ids);
        return;
    }
    // The walk covers the ray widened by a margin on every side, well above
    // the rounding of the exact test, so no circle it accepts is missed.
    const double margin = 1.0 + 1e-5 * (std::max(std::fabs(ox), std::fabs(oy)) + mLargest);
    // sa and sb bound the ray parameter s. Each clip narrows them to one widened slab of the grid.
    double sa = 0.0, sb = HUGE_VAL;
    auto clip = [&sa, &sb](double o, double d, double lo, double hi) {
        if (d == 0.0)
            return lo <= o && o <= hi;
        double t1 = (lo - o) / d, t2 = (hi - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        sa = std::max(sa, t1);
        sb = std::min(sb, t2);
        return sa <= sb;
    };
    // A ray that misses the widened grid can only reach the wide entries.
    if (!clip(ox, dx, mX0 - margin, mX0 + mColumns * mCell + margin) ||
        !clip(oy, dy, mY0 - margin, mY0 + mRows * mCell + margin))
        return;
    const double ya = oy + dy * sa, yb = oy + dy * sb;
    const int r0 = Row(std::min(ya, yb) - margin), r1 = Row(std::max(ya, yb) + margin);
    const double inverseDy = dy != 0.0 ? 1.0 / dy : 0.0;
    for (int row = r0; row <= r1; ++row) {
        double s0 = sa, s1 = sb;
        // The parameter range is cut to this row's widened band. A horizontal ray keeps the whole
        // range.
        if (dy != 0.0) {
            double t1 = (mY0 + row * mCell - margin - oy) * inverseDy;
            double t2 = (mY0 + (row + 1) * mCell + margin - oy) * inverseDy;
            if (t1 > t2)
                std::swap(t1, t2);
            s0 = std::max(s0, t1);
            s1 = std::min(s1, t2);
            if (s0 > s1)
                continue;
        }
        const double xa = ox + dx * s0, xb = ox + dx * s1;
        // The columns cover the x extent of the ray's piece in this row, widened by the margin.
        EmitCells(row, Column(std::min(xa, xb) - margin), Column(std::max(xa, xb) + margin), ids);
    }
}

void PhysicsGrid::QueryBox(const KVector2& centre, float reach, std::vector<int>& ids)
{
    NextQuery();
    mExact = false;
    for (int entry : mWide)
        Emit(entry, ids);
    if (mColumns == 0)
        return;
    const double x = centre.x, y = centre.y;
    // A far or non-finite centre, or a negative reach, returns every entry.
    if (!Tame(x, y, reach) || reach < 0.0f) {
        EmitAll(ids);
        return;
    }
    // A small relative slack is added. For example, a reach of 5 at (10, 20) with mLargest = 100
    // gives 5.000136.
    const double r = reach + 1e-6 * (1.0 + std::fabs(x) + std::fabs(y) + reach + mLargest);
    const int c0 = Column(x - r), c1 = Column(x + r);
    for (int row = Row(y - r); row <= Row(y + r); ++row)
        EmitCells(row, c0, c1, ids);
}
