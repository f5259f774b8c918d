#ifndef TARNHAL_GAME_WALKPATH_H
#define TARNHAL_GAME_WALKPATH_H

#include <cstddef>
#include <vector>

#include "game/Waypoint.h"
#include "math/kvector2.h"

class CfoNode;
class FontResource;

// A small directed graph of waypoints: an enemy's patrol path, read from the
// scene file, or its breadcrumb trail, grown and shrunk during a chase. A
// waypoint's index is its place in the path, from 0. Indices outside the path,
// negative ones included, are harmless everywhere: positions come back as
// (0, 0), indices as 0, and removals do nothing.
class WalkPath
{
public:
    // Appends one waypoint per child of node, in order: the child's first
    // child holds the link list ({1,3}), its second the position ("x,y" or
    // "x,y,w"). Parts that are missing or malformed leave no links or the
    // position (0, 0). A null node adds nothing.
    void Load(const CfoNode* node);

    // The waypoint nearest to point within 10000 units, ties to the lower
    // index: true and its index in *index. False (index untouched) when none.
    bool FindNearest(const KVector2& point, int* index) const;
    // A link of waypoint from chosen with KMath::Random, avoiding previous
    // when there is a choice; from == previous gives the first link. Always
    // draws once (twice for a link other than the first) unless from lies
    // outside the path, which gives 0; a waypoint without links gives 0.
    int NextWaypoint(int from, int previous) const;
    // The first link of the waypoint, or 0.
    int FirstLink(int index) const;
    KVector2 GetPosition(int index) const;

    // Adds a waypoint at position linked to the one that was last.
    void Append(const KVector2& position);
    // The last waypoint's position, or (0, 0) on an empty path.
    KVector2 GetLastPosition() const;
    // Erases the waypoint; links held by others are not renumbered.
    void Remove(int index);
    bool IsEmpty() const { return mWaypoints.empty(); }
    int Count() const { return static_cast<int>(mWaypoints.size()); }
    // Links every waypoint to every other one it does not link to yet.
    void LinkAll();

    // Grey lines along the links, a white circle of radius 2 at each
    // waypoint and its label "#<index>" at (x, -y) in font's frame, in the
    // current modelview frame. Sets line width 2 and the colour white. Needs
    // GL; font must not be null.
    void DebugDraw(FontResource* font) const;

    const std::vector<Waypoint>& GetWaypoints() const { return mWaypoints; }

private:
    bool Contains(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < mWaypoints.size();
    }

    std::vector<Waypoint> mWaypoints;
};

#endif
