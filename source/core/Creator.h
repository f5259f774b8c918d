#ifndef TARNHAL_CORE_CREATOR_H
#define TARNHAL_CORE_CREATOR_H

#include "core/CreatorBase.h"

class Entity;

// Makes entities of class T with T's default constructor. The new entity is
// not loaded, not linked into a tree and not registered with events.
template <class T>
class Creator : public CreatorBase<Entity>
{
public:
    Entity* Create() const override { return new T(); }
};

#endif
