/*
 * Numbers each class once, on first request, from one shared counter.
 */
#include "core/TypeId.h"

int TypeIdCounter = 0;

int RequestTypeId(int& classId)
{
    if (classId == 0)
        classId = ++TypeIdCounter;
    return classId;
}
