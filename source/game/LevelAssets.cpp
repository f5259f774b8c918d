/*
 * Loads the fixed lit-mesh program, then each mesh key and then each texture key through
 * LoadNamedAsset. A key that is absent skips only its own handle, and the loading of the other
 * keys continues.
 */
#include "game/LevelAssets.h"

void LoadLitMeshAssets(const CfoNode& node, ResourceManager* resourceManager,
                       ResourceHandle<CgProgram>& program,
                       std::initializer_list<AssetKey<Mesh>> meshes,
                       std::initializer_list<AssetKey<TextureDDS>> textures)
{
    if (resourceManager == nullptr)
        return;
    resourceManager->Get(program, "resources/shaders/static_geometry_simple.cg");
    for (const AssetKey<Mesh>& mesh : meshes)
        LoadNamedAsset(node, mesh.key, resourceManager, *mesh.handle);
    for (const AssetKey<TextureDDS>& texture : textures)
        LoadNamedAsset(node, texture.key, resourceManager, *texture.handle);
}
