#ifndef TARNHAL_RESOURCES_RESOURCECREATOR_H
#define TARNHAL_RESOURCES_RESOURCECREATOR_H

#include "core/CreatorBase.h"
#include "resources/Resource.h"

// Makes default-constructed, unloaded T objects for the ResourceManager's
// table of file extensions.
template <class T>
class ResourceCreator : public CreatorBase<Resource>
{
public:
    Resource* Create() const override { return new T(); }
};

#endif
