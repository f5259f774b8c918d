#include "render/SkeletalAnimation.h"

#include "core/CfoNode.h"

#include <algorithm>
#include <cstdio>

namespace {

// The text of each entry that has a child, in order.
template <class Row>
void ForEachRow(const CfoNode* list, Row row)
{
    if (list == nullptr)
        return;
    for (const CfoNode* entry = list->FirstChild(); entry; entry = entry->NextSibling())
        if (const CfoNode* item = entry->FirstChild())
            row(item->GetName());
}

} // namespace

// Rows with too few numbers or a negative frame are skipped, so frames are
// never negative.
void SkeletalAnimation::Read(const CfoNode& document)
{
    for (const CfoNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        AnimationTrack track;
        track.name = node->GetName();
        ForEachRow(node->FindChild("pos"), [&track](const std::string& text) {
            PositionKey key;
            KVector3& p = key.position;
            if (std::sscanf(text.c_str(), "%i,%f,%f,%f", &key.frame, &p.x, &p.y, &p.z) == 4 &&
                key.frame >= 0)
                track.positionKeys.push_back(key);
        });
        ForEachRow(node->FindChild("rot"), [&track](const std::string& text) {
            RotationKey key;
            KQuaternion& q = key.rotation;
            if (std::sscanf(text.c_str(), "%i,%f,%f,%f,%f", &key.frame, &q.x, &q.y, &q.z, &q.w) ==
                    5 &&
                key.frame >= 0)
                track.rotationKeys.push_back(key);
        });
        for (const PositionKey& key : track.positionKeys)
            mFrameCount = std::max(mFrameCount, key.frame);
        for (const RotationKey& key : track.rotationKeys)
            mFrameCount = std::max(mFrameCount, key.frame);
        if (track.positionKeys.empty() && track.rotationKeys.empty())
            continue;
        std::stable_sort(
            track.rotationKeys.begin(), track.rotationKeys.end(),
            [](const RotationKey& a, const RotationKey& b) { return a.frame < b.frame; });
        mTracks.push_back(track);
    }
}
