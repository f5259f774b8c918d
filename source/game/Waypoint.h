#ifndef TARNHAL_GAME_WAYPOINT_H
#define TARNHAL_GAME_WAYPOINT_H

#include <vector>

#include "math/kvector2.h"

// One point of a WalkPath on the ground plane (scene units), with the indices
// of the waypoints it leads to. Links are not checked against the path.
struct Waypoint
{
    KVector2 position;
    float weight = 1.0f; // read from the path file, used by nothing
    std::vector<int> links;
};

#endif
