/*
 * Keeps a path's waypoints in one vector whose positions are the waypoint indices, and every link
 * is such an index. Load fills it from a scene-file node, Append, Remove and LinkAll edit it at
 * run time, and the readers check each index with Contains, so links naming no waypoint are
 * tolerated. DebugDraw renders the graph with the GL helpers and a font.
 */
#include "game/WalkPath.h"

#include <algorithm>
#include <string>

#include "core/CfoNode.h"
#include "core/CfoNumbers.h"
#include "gl/GLEntryPoints.h"
#include "gl/GLUtils.h"
#include "math/kmath.h"
#include "render/FontResource.h"

namespace {

// Squared distance of 10000 units: waypoints farther away are never nearest.
const float NearestLimit = 100000000.0f;

// Builds one waypoint from a child node: the first grandchild's name holds the links and the next
// sibling's name the position, and any absent part leaves that member as constructed.
Waypoint ReadWaypoint(const CfoNode* node)
{
    Waypoint waypoint;
    const CfoNode* list = node->FirstChild();
    if (list != nullptr && list->FirstChild() != nullptr) {
        const std::string text = list->FirstChild()->GetName();
        std::vector<std::string> pieces;
        if (!text.empty())
            SplitString(',', text, pieces);
        // Each comma-separated piece becomes one link in file order, so "2,5" gives links {2, 5};
        // duplicates are kept.
        for (const std::string& piece : pieces)
            waypoint.links.push_back(CfoTextToInt(piece));
    }
    const CfoNode* place = list != nullptr ? list->NextSibling() : nullptr;
    if (place != nullptr) {
        std::vector<std::string> pieces;
        // Fewer than two pieces leaves the position unset; a third piece sets weight, and further
        // pieces are ignored.
        if (SplitString(',', place->GetName(), pieces) >= 2) {
            waypoint.position = KVector2(CfoTextToFloat(pieces[0]), CfoTextToFloat(pieces[1]));
            if (pieces.size() > 2)
                waypoint.weight = CfoTextToFloat(pieces[2]);
        }
    }
    return waypoint;
}

}

void WalkPath::Load(const CfoNode* node)
{
    if (node == nullptr)
        return;
    // Appends to any waypoints already present rather than replacing them.
    for (const CfoNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
        mWaypoints.push_back(ReadWaypoint(child));
}

bool WalkPath::FindNearest(const KVector2& point, int* index) const
{
    float best = NearestLimit;
    bool found = false;
    // Strict less-than keeps the first of equal distances; *index is rewritten on each
    // improvement.
    for (std::size_t i = 0; i < mWaypoints.size(); ++i) {
        const float distance = (mWaypoints[i].position - point).SquaredLength();
        if (distance < best) {
            best = distance;
            *index = static_cast<int>(i);
            found = true;
        }
    }
    return found;
}

int WalkPath::NextWaypoint(int from, int previous) const
{
    if (!Contains(from))
        return 0;
    const std::vector<int>& links = mWaypoints[from].links;
    // k maps a remainder of 0..999 onto 0..n-1: with n = 3 and a remainder of 700, k = 2100/1000 =
    // 2.
    const int n = static_cast<int>(links.size());
    // Wide product: a file may give a waypoint millions of links.
    int k = static_cast<int>(static_cast<long long>(n) * (KMath::Random() % 1000) / 1000);
    // Prefer the first link: with two links it wins about three times in four.
    if (k > 0 && KMath::Random() % 1000 > 500)
        k = 0;
    // A pick that leads straight back to previous moves to the next link, wrapping: links {4, 7}
    // with previous 4 turn k = 0 into 1.
    if (n > 1 && previous >= 0 && links[k] == previous)
        k = (k + 1) % n;
    // Checked last, so it overrides the avoidance above.
    if (from == previous)
        k = 0;
    return n > 0 ? links[k] : 0;
}

int WalkPath::FirstLink(int index) const
{
    if (!Contains(index) || mWaypoints[index].links.empty())
        return 0;
    return mWaypoints[index].links.front();
}

KVector2 WalkPath::GetPosition(int index) const
{
    return Contains(index) ? mWaypoints[index].position : KVector2(0.0f, 0.0f);
}

void WalkPath::Append(const KVector2& position)
{
    Waypoint waypoint;
    waypoint.position = position;
    // Count() - 1 is read before the push, so it is the old last index: appending to a
    // three-waypoint trail adds waypoint 3 linked to 2, while the first waypoint gets no link.
    if (!mWaypoints.empty())
        waypoint.links.push_back(Count() - 1);
    mWaypoints.push_back(waypoint);
}

KVector2 WalkPath::GetLastPosition() const
{
    return mWaypoints.empty() ? KVector2(0.0f, 0.0f) : mWaypoints.back().position;
}

void WalkPath::Remove(int index)
{
    if (Contains(index))
        mWaypoints.erase(mWaypoints.begin() + index);
}

void WalkPath::LinkAll()
{
    for (int i = 0; i < Count(); ++i) {
        std::vector<int>& links = mWaypoints[i].links;
        for (int j = 0; j < Count(); ++j) {
            // Self and existing links are skipped, so a second call adds nothing and earlier links
            // keep their place at the front.
            if (j != i && std::find(links.begin(), links.end(), j) == links.end())
                links.push_back(j);
        }
    }
}

void WalkPath::DebugDraw(FontResource* font) const
{
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    // Each link is its own segment, so a two-way link is drawn twice over the same line.
    for (const Waypoint& waypoint : mWaypoints) {
        glColor3f(0.4f, 0.4f, 0.4f);
        for (int link : waypoint.links) {
            if (!Contains(link))
                continue;
            const KVector2& to = mWaypoints[link].position;
            glVertex2f(waypoint.position.x, waypoint.position.y);
            glVertex2f(to.x, to.y);
        }
    }
    glEnd();
    glLineWidth(2.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const Waypoint& waypoint : mWaypoints)
        DrawCircle(2.0f, waypoint.position.x, waypoint.position.y, 16);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (std::size_t i = 0; i < mWaypoints.size(); ++i) {
        const KVector2& p = mWaypoints[i].position;
        font->DrawText("#" + std::to_string(i), 0.3f, p.x, -p.y);
    }
}
