#ifndef TARNHAL_CORE_ENTITYFACTORY_H
#define TARNHAL_CORE_ENTITYFACTORY_H

#include <string>
#include <utility>

#include "core/Creator.h"
#include "core/Factory.h"

class Entity;

// Creates scene entities by type name, the node names of scene files.
class EntityFactory : public Factory<Entity>
{
public:
    // Appends (name, a creator of T). The prototype only names the class: it
    // is neither stored nor copied. Duplicates are kept; the first one wins.
    template <class T>
    void Register(const T& prototype, std::string name)
    {
        (void)prototype;
        Add(std::move(name), new Creator<T>());
    }
};

#endif
