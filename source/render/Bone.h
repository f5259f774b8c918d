#ifndef TARNHAL_RENDER_BONE_H
#define TARNHAL_RENDER_BONE_H

#include "render/BonePose.h"

#include <cstdint>
#include <string>
#include <vector>

// One bone of a skinned model. Indices name bones of the same model; the
// model's loader guarantees they are in range and that parents form a tree.
struct Bone
{
    std::string name;
    int parent_id = -1; // negative for a root
    std::vector<std::uint16_t> children;

    BonePose bind;      // model space, from the file
    BonePose bindLocal; // relative to the parent: rotation local, offset in model space
    BonePose skin;      // bind pose to current pose: what the pose arrays get
    BonePose world;     // current pose in model space
    BonePose local;     // local transform of the last pose

    // skin = world after undoing bind: a bind-pose point p goes to
    // skin.rotation * p + skin.translation.
    void UpdateSkin();
};

#endif
