/*
 * Turns a parsed CFO document into track records. Each top-level node becomes a track, and its pos
 * and rot lists are read row by row with sscanf. The largest key frame seen is kept in the file's
 * frameCount.
 */
#include "render/AnimationTrackFile.h"

#include "core/CfoDocument.h"
#include "core/CfoNode.h"

#include <cstdio>

namespace {

// The text of each entry that has a child, in order.
template <class Row>
void ForEachRow(const CfoNode* list, Row row)
{
    // A track without a pos or rot list passes null here and gets no keys of that kind.
    if (list == nullptr)
        return;
    for (CfoNode* entry = list->FirstChild(); entry; entry = entry->NextSibling())
        if (CfoNode* item = entry->FirstChild())
            row(item->GetName());
}

void ReadPositionKeys(const CfoNode* list, std::vector<PositionKey>& keys)
{
    ForEachRow(list, [&keys](const std::string& text) {
        PositionKey key;
        KVector3& p = key.position;
        // All four numbers must parse. %i also reads 0x hex and leading-zero octal, so a frame
        // written as 012 is 10.
        if (std::sscanf(text.c_str(), "%i,%f,%f,%f", &key.frame, &p.x, &p.y, &p.z) == 4 &&
            key.frame >= 0)
            keys.push_back(key);
    });
}

void ReadRotationKeys(const CfoNode* list, std::vector<RotationKey>& keys)
{
    ForEachRow(list, [&keys](const std::string& text) {
        RotationKey key;
        KQuaternion& q = key.rotation;
        if (std::sscanf(text.c_str(), "%i,%f,%f,%f,%f", &key.frame, &q.x, &q.y, &q.z, &q.w) == 5 &&
            key.frame >= 0)
            keys.push_back(key);
    });
}

}

void ReadTrackFile(const CfoNode& document, TrackFile& out)
{
    for (CfoNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        TrackRecord track;
        track.name = node->GetName();
        ReadPositionKeys(node->FindChild("pos"), track.positionKeys);
        ReadRotationKeys(node->FindChild("rot"), track.rotationKeys);
        // frameCount starts from out's current value, so reading several documents into one
        // TrackFile keeps the largest frame of them all.
        for (const PositionKey& key : track.positionKeys)
            out.frameCount = key.frame > out.frameCount ? key.frame : out.frameCount;
        for (const RotationKey& key : track.rotationKeys)
            out.frameCount = key.frame > out.frameCount ? key.frame : out.frameCount;
        // A track left with no valid keys is dropped.
        if (!track.positionKeys.empty() || !track.rotationKeys.empty())
            out.tracks.push_back(std::move(track));
    }
}

bool LoadTrackFile(const std::string& fileName, TrackFile& out)
{
    CfoDocument document;
    if (!document.Load(fileName))
        return false;
    ReadTrackFile(document, out);
    return true;
}
