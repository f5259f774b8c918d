#ifndef TARNHAL_RESOURCES_RESOURCEHANDLE_H
#define TARNHAL_RESOURCES_RESOURCEHANDLE_H

#include "resources/Resource.h"

#include <type_traits>

class ResourceManager;

// Lets the manager unload and delete a resource whose last handle went.
void ReleaseResource(ResourceManager* manager, Resource* resource);

// The class a handle of T hands out: T itself, unless T names a shared base
// as `typedef Base HandleType;` (both texture classes hand out Texture, so a
// texture handle serves a file of either format).
template <class T, class = void>
struct ResourceHandleType
{
    typedef T type;
};
template <class T>
struct ResourceHandleType<T, std::void_t<typename T::HandleType>>
{
    typedef typename T::HandleType type;
};

// One holder's share of a resource from the ResourceManager. An empty handle
// yields the class's static default object, so Get never returns null.
// Copying a filled handle counts one more holder; each copy releases its own.
template <class T>
class ResourceHandle
{
public:
    typedef typename ResourceHandleType<T>::type Type;

    ResourceHandle() : mResource(&DefaultResource), mManager(nullptr) {}
    ResourceHandle(const ResourceHandle& other)
        : mResource(other.mResource), mManager(other.mManager)
    {
        if (mManager != nullptr)
            mResource->AddReference();
    }
    ResourceHandle& operator=(const ResourceHandle& other)
    {
        if (this != &other) {
            if (other.mManager != nullptr)
                other.mResource->AddReference();
            Release();
            mResource = other.mResource;
            mManager = other.mManager;
        }
        return *this;
    }
    virtual ~ResourceHandle() { Release(); }

    bool IsValid() const { return mManager != nullptr; }

    // The held resource, or the default object of T when empty.
    Type* Get() const { return mManager != nullptr ? mResource : &DefaultResource; }

    // Gives the resource back; the last holder's release unloads and deletes it.
    void Release()
    {
        if (mManager != nullptr && mResource->RemoveReference() < 1)
            ReleaseResource(mManager, mResource);
        mManager = nullptr;
        mResource = &DefaultResource;
    }

    // Stores a resource without counting it; only the ResourceManager calls it.
    void Set(ResourceManager* manager, Type* resource)
    {
        mManager = manager;
        mResource = resource;
    }

    // Shared by every empty handle of T; never loaded or counted by the manager.
    static T DefaultResource;

private:
    Type* mResource;
    ResourceManager* mManager;
};

template <class T>
T ResourceHandle<T>::DefaultResource;

#endif
