#ifndef TARNHAL_CORE_TYPEID_H
#define TARNHAL_CORE_TYPEID_H

// Run-time type identity without compiler type information.
//
// Every concrete entity, event and physics class names itself with one line in
// its public section:
//     class Player : public Entity, public EventListener
//     {
//     public:
//         TARNHAL_TYPE(Player)
// which gives it the constant TypeName (usable from any static initialiser),
// the static StaticTypeId() and the two virtual queries GetTypeName() and
//
// Ids are numbered on first request and only ever compared for equality;
// their values depend on the order in which classes are first asked.

#include <string>

// The one counter all classes draw from; the first id handed out is 1, and 0
// means "never numbered" (and is what the base classes report).
extern int TypeIdCounter;

// Returns classId, giving it the next counter value first if it is still 0.
int RequestTypeId(int& classId);

// As TARNHAL_TYPE, with the type name given as a string constant (for
// templates whose name is built from their arguments).
#define TARNHAL_TYPE_NAMED(name)                                                                   \
    static constexpr const char* TypeName = name;                                                  \
    static int StaticTypeId()                                                                      \
    {                                                                                              \
        static int id = 0;                                                                         \
        return RequestTypeId(id);                                                                  \
    }                                                                                              \
    std::string GetTypeName() const override                                                       \
    {                                                                                              \
        return TypeName;                                                                           \
    }                                                                                              \
    int GetTypeId() const override                                                                 \
    {                                                                                              \
        return StaticTypeId();                                                                     \
    }

#define TARNHAL_TYPE(Class) TARNHAL_TYPE_NAMED(#Class)

#endif
