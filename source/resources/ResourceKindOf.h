#ifndef TARNHAL_RESOURCES_RESOURCEKINDOF_H
#define TARNHAL_RESOURCES_RESOURCEKINDOF_H

#include "resources/Resource.h"

#include <type_traits>

// The one way for a resource class to derive from Resource or from another
// resource class:
//     class TextureDDS : public ResourceKindOf<TextureDDS, Texture>
// It gives the class a kind of its own (Kind) and makes IsKind accept that
// kind and every kind of Base, so an object serves handles of its own class
// and of its bases, never of a sibling. The ResourceManager refuses, at
// compile time, classes that do not derive through it.
template <class Self, class Base>
class ResourceKindOf : public Base
{
    static_assert(std::is_base_of<Resource, Base>::value, "a resource kind derives from Resource");

public:
    // The class that declared the kind; a class that inherits it from a base
    // without declaring its own is told apart by this not being itself.
    typedef Self KindClass;

    static ResourceKind Kind()
    {
        static const char tag = 0;
        return &tag;
    }

    bool IsKind(ResourceKind kind) const override { return kind == Kind() || Base::IsKind(kind); }
};

// Whether T declared its own kind through ResourceKindOf<T, ...>.
template <class T, class = void>
struct DeclaresResourceKind : std::false_type
{};
template <class T>
struct DeclaresResourceKind<T, std::void_t<typename T::KindClass>>
    : std::is_same<typename T::KindClass, T>
{};

#endif
