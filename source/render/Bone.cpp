/*
 * Derives a bone's skinning transform from its current and bind poses.
 */
#include "render/Bone.h"

void Bone::UpdateSkin()
{
    skin.rotation = world.rotation * bind.rotation.Inverse();
    skin.translation = world.translation - skin.rotation * bind.translation;
}
