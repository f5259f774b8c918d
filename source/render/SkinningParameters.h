#ifndef TARNHAL_RENDER_SKINNINGPARAMETERS_H
#define TARNHAL_RENDER_SKINNINGPARAMETERS_H

class CgProgram;
class SkinnedModel;

// Hands a model's pose arrays to a bound skinning program: the translations
// as "BonePositionArray" (30 float3) and the rotations as "BoneRotationArray"
// (30 float4, each quaternion w, x, y, z). Called each frame before
// SkinnedModel::Render by the characters that draw skinned.
void SetSkinningParameters(CgProgram& program, const SkinnedModel& model);

#endif
