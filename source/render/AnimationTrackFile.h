#ifndef TARNHAL_RENDER_ANIMATIONTRACKFILE_H
#define TARNHAL_RENDER_ANIMATIONTRACKFILE_H

// The animation track file: a CFO document whose top-level nodes are tracks
// named after a bone (or, for keyframe animations, anything). A track holds
// a "pos" list of "frame,x,y,z" rows and a "rot" list of "frame,x,y,z,w"
// rows; each row is the first child of an unnamed entry, such as
//     rot { {12,0,0.7071,0,0.7071} }
// Both keyframe animations and skeletal animations read their files here and
// copy the records into their own tracks.

#include <string>
#include <vector>

#include "math/kquaternion.h"
#include "math/kvector3.h"

class CfoNode;

struct PositionKey
{
    int frame = 0;
    KVector3 position;
};

struct RotationKey
{
    int frame = 0;
    KQuaternion rotation; // w first, as KQuaternion stores it
};

// One track as the file lists it: keys in file order, not sorted.
struct TrackRecord
{
    std::string name;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
};

// A whole file: the tracks that have at least one key, in file order, and
// the largest key frame (0 when there is none).
struct TrackFile
{
    std::vector<TrackRecord> tracks;
    int frameCount = 0;
};

// Appends the tracks of a parsed document to `out` and raises its frame
// count. A row with fewer numbers than its list needs, or with a negative
// frame, is skipped, so frames are never negative; entries without a child
// and other children of a track are ignored.
void ReadTrackFile(const CfoNode& document, TrackFile& out);

// Loads the document through the virtual file system and reads it. False,
// with the document loader's line, and nothing read, when the file cannot be
// read or parsed.
bool LoadTrackFile(const std::string& fileName, TrackFile& out);

#endif
