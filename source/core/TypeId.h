#ifndef TARNHAL_CORE_TYPEID_H
#define TARNHAL_CORE_TYPEID_H

// Run-time type identity without compiler type information.
//
// Every concrete entity, event and physics class carries
//   static constexpr const char* TypeName = "ClassName";
// (a constant, so it is usable from any static initialiser) and numbers itself
// on first request with RequestTypeId on a static int of its own that starts
// at 0. Ids are only ever compared for equality; their values depend on the
// order in which classes are first asked.

// The one counter all classes draw from; the first id handed out is 1, and 0
// means "never numbered" (and is what the base classes report).
extern int TypeIdCounter;

// Returns classId, giving it the next counter value first if it is still 0.
int RequestTypeId(int& classId);

#endif
