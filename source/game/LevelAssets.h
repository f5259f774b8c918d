#ifndef TARNHAL_GAME_LEVELASSETS_H
#define TARNHAL_GAME_LEVELASSETS_H

// Loading shared by the level's mesh entities (doors, switches, items): the
// lit-mesh program, then the meshes and the textures their keys name. Each
// caller passes its keys in the order its node is read.

#include <initializer_list>
#include <string>

#include "core/CfoNode.h"
#include "render/CgProgram.h"
#include "render/Mesh.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"
#include "resources/ResourceManager.h"

// A key of the entity's node and the handle the file it names loads into.
template <class T>
struct AssetKey
{
    const char* key;
    ResourceHandle<T>* handle;
};

// Loads the file the key names into handle. False when the key is absent or
// there is no resource manager; a file that fails to load leaves the handle
// empty, as the resource manager does.
template <class T>
bool LoadNamedAsset(const CfoNode& node, const char* key, ResourceManager* resourceManager,
                    ResourceHandle<T>& handle)
{
    std::string name;
    if (resourceManager == nullptr || !node.ReadString(key, &name))
        return false;
    return resourceManager->Get(handle, name);
}

// "resources/shaders/static_geometry_simple.cg" into program, then every mesh
// key and then every texture key, each in the order given. Without a
// resource manager nothing is loaded.
void LoadLitMeshAssets(const CfoNode& node, ResourceManager* resourceManager,
                       ResourceHandle<CgProgram>& program,
                       std::initializer_list<AssetKey<Mesh>> meshes,
                       std::initializer_list<AssetKey<TextureDDS>> textures);

#endif
