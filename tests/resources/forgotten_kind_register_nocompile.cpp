// expect: a resource class derives through ResourceKindOf
// A class derived from a resource class without a kind of its own would be
// taken for its base; registering it must not compile.
#include "resources/ResourceManager.h"

#include <string>

class Declared : public ResourceKindOf<Declared, Resource>
{
public:
    bool Load(std::string) override { return true; }
};

class Forgetful : public Declared
{};

void Register(ResourceManager& manager)
{
    manager.RegisterConstructor<Forgetful>("forgetful");
}
