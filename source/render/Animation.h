#ifndef TARNHAL_RENDER_ANIMATION_H
#define TARNHAL_RENDER_ANIMATION_H

#include <string>
#include <vector>

#include "render/KeyframeTrack.h"

// Named keyframe tracks with a playback clock of their own, read from an
// animation track file. Held by value by its owner (the Scene's camera path),
// which sets `time` every frame and restarts the clock by setting `startTime`
// to it. Times in seconds, speed in frames per second.
class Animation
{
public:
    Animation() = default;

    // Reads the file's tracks. A file that cannot be read prints the document
    // loader's line, then "Animation file not found '<name>'", and leaves the
    // animation as it was: false.
    bool Load(const std::string& fileName);
    // Takes the tracks of a file already read, after those it holds, and
    // raises the frame count to the file's.
    void Read(TrackFile file);

    // (time - startTime) x speed; past the frame count it wraps when looped
    // and holds the frame count otherwise. An animation without frames is
    // always at frame 0.
    float GetFrame() const;

    // The first track with that id or that exact name; null when none.
    const KeyframeTrack* FindTrack(int id) const;
    const KeyframeTrack* FindTrack(const std::string& name) const;

    int GetFrameCount() const { return frameCount; }
    const std::vector<KeyframeTrack>& GetTracks() const { return tracks; }

    float startTime = 0.0f;
    float time = 0.0f;
    float speed = 0.0f;
    bool looped = true;

private:
    int frameCount = 0;
    std::vector<KeyframeTrack> tracks;
};

#endif
