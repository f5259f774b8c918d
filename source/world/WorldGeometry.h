#ifndef TARNHAL_WORLD_WORLDGEOMETRY_H
#define TARNHAL_WORLD_WORLDGEOMETRY_H

#include "core/Entity.h"
#include "core/EventListener.h"

class CfoNode;

// A level's static world: builds its ABT file when the description asks for
// it, loads the tree and draws it.
class WorldGeometry : public Entity, public EventListener
{
public:
    // Builds and exports the ABT file that an "ABTBuilder" node describes
    // (null: nothing). The output name must be relative and stay inside the
    // working folder ("..", a leading "/": refused with one line, no file).
    void BuildABT(CfoNode* builderNode);
};

#endif
