#ifndef TARNHAL_CORE_CREATORBASE_H
#define TARNHAL_CORE_CREATORBASE_H

// The base of every creator a Factory<Product> holds. It makes nothing: a
// creator for a concrete class overrides Create.
template <class Product>
class CreatorBase
{
public:
    virtual ~CreatorBase() {}

    // A new object owned by the caller, or null.
    virtual Product* Create() const { return nullptr; }
};

#endif
