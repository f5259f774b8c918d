#ifndef TARNHAL_PHYSICS_GRID_H
#define TARNHAL_PHYSICS_GRID_H

// A uniform grid over circles that answers which circles a half-line or a
// box may reach, so that the world tests an object only against the circles
// near it. It only narrows: the caller still runs its own test on every id it
// gets, and far or non-finite circles and queries fall back to "all".

#include <cstdint>
#include <vector>

#include "physics_objects.h"

class PhysicsGrid
{
public:
    PhysicsGrid();

    // Starts a new set of circles.
    void Clear();
    // Adds a circle under the caller's id; ids need not be distinct.
    void Add(int id, const BoundingCircle& circle) { mEntries.push_back(Entry{id, circle}); }
    // Lays the circles added since Clear out in cells; call before the
    // queries. The same circles as last time keep the last layout.
    void Build();

    // Appends, in no particular order and each once, the ids of the circles
    // that the half-line origin + s * direction, s >= 0, may touch: every
    // circle that IntersectRayCircle accepts, and possibly a few more. With
    // exact set, only the circles IntersectRayCircle accepts.
    void QueryRay(const KVector2& origin, const KVector2& direction, std::vector<int>& ids,
                  bool exact = false);
    // Appends, each once, the ids of the circles that may meet the square of
    // half-size reach around centre: every circle whose centre lies within
    // reach + its radius along both axes, and possibly a few more.
    void QueryBox(const KVector2& centre, float reach, std::vector<int>& ids);

    // Cells of the last layout (0 when every circle is kept aside).
    size_t GetCellCount() const { return mCellStart.empty() ? 0 : mCellStart.size() - 1; }
    // Circles kept aside, returned by every query.
    size_t GetWideCount() const { return mWide.size(); }

    // Circles spanning more cells than this along an axis are kept aside.
    static constexpr int MaxCellsPerAxis = 4;
    // Cells per axis at most.
    static constexpr int MaxGridSide = 256;
    // Circles and queries beyond this coordinate or size are never narrowed:
    // past it the float rounding of the callers' tests outgrows the margins.
    static constexpr double Far = 1e7;

private:
    struct Entry
    {
        int id;
        BoundingCircle circle;
    };

    // Starts a query: every entry may be returned once more.
    void NextQuery();
    void Emit(int entry, std::vector<int>& ids);
    void EmitAll(std::vector<int>& ids);
    void EmitCells(int row, int c0, int c1, std::vector<int>& ids);
    // Cell index of a coordinate along one axis, clamped to the grid.
    int Column(double x) const;
    int Row(double y) const;

    std::vector<Entry> mEntries;
    std::vector<Entry> mBuilt;    // the entries of the current layout
    std::vector<int> mWide;       // entries returned by every query
    std::vector<int> mCellStart;  // cell k holds mCellItems[start[k], start[k+1])
    std::vector<int> mCellItems;  // entry indices
    std::vector<uint32_t> mStamp; // last query that returned each entry
    uint32_t mQuery;
    // The ray of an exact query, whose circles are tested before they go out.
    bool mExact;
    KVector2 mOrigin, mDirection;
    double mX0, mY0, mCell, mInverseCell;
    double mLargest; // largest coordinate magnitude of the grid
    int mColumns, mRows;
};

#endif
