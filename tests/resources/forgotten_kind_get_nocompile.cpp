// expect: a resource class derives through ResourceKindOf
// A class that leaves out its own kind would pass every kind check of its
// base, so a texture file could be handed out as one. Asking for it must not
// compile.
#include "resources/ResourceManager.h"

#include <string>

class Forgetful : public Resource
{
public:
    bool Load(std::string) override { return true; }
};

bool Ask(ResourceManager& manager)
{
    ResourceHandle<Forgetful> handle;
    return manager.Get(handle, "textures/wall.dds");
}
