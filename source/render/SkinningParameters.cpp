/*
 * Passes the model's PoseCount translations and rotations to the program as flat float arrays,
 * starting from the first element's x and w; the static assertions require those elements to be
 * plain packed floats.
 */
#include "render/SkinningParameters.h"

#include "render/CgProgram.h"
#include "render/SkinnedModel.h"

static_assert(sizeof(KQuaternion) == 4 * sizeof(float), "quaternions go to the program as float4");
static_assert(sizeof(KVector3) == 3 * sizeof(float), "translations go to the program as float3");

void SetSkinningParameters(CgProgram& program, const SkinnedModel& model)
{
    program.SetParameterArray3f("BonePositionArray", SkinnedModel::PoseCount,
                                &model.GetPoseTranslations()[0].x);
    program.SetParameterArray4f("BoneRotationArray", SkinnedModel::PoseCount,
                                &model.GetPoseRotations()[0].w);
}
