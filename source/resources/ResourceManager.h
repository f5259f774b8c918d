#ifndef TARNHAL_RESOURCES_RESOURCEMANAGER_H
#define TARNHAL_RESOURCES_RESOURCEMANAGER_H

#include "core/Factory.h"
#include "resources/Resource.h"
#include "resources/ResourceHandle.h"
#include "resources/ResourceKindOf.h"

#include <iostream>
#include <list>
#include <string>
#include <utility>

// The part of a file name after the last "." of its last path component: the
// whole name when that component has no ".", empty when the name ends with "."
// or is empty.
std::string GetExtension(const std::string& fileName);

// The resource creator of class T.
template <class T>
using ResourceCreator = NewCreator<T, Resource>;

// Loads each file once, shares it among the handles that ask for its name and
// deletes it when the last handle lets it go. New objects are made by the
// name's lower-cased extension from its table of creators (Factory::Create,
// exact match, first registration wins), filled at start-up.
//
// Every handle must be released before the manager that filled it is gone.
// The destructor deletes what is still loaded without unloading it, because
// the GL context may already be gone.
class ResourceManager : public Factory<Resource>
{
public:
    ResourceManager();
    ~ResourceManager() override;

    // Fills `handle` with the resource named `fileName`, loading it when no
    // handle holds it yet. Whatever the handle held before is released first.
    // False, with one line on standard output, when no class is registered for
    // the extension, the file does not load (the line ends with the loader's
    // reason when it gave one), or the resource is of a class the handle
    // cannot hold; the handle is then empty.
    // T, and the class its handles hand out, derive through ResourceKindOf;
    // other classes do not compile.
    template <class T>
    bool Get(ResourceHandle<T>& handle, std::string fileName);

    // Removes the resource from the cache, unloads and deletes it. Handles call
    // it when their count falls below 1.
    void Release(Resource* resource);

    // Appends (extension, creator of T) to the table; the first entry of an
    // extension wins. RegisterConstructor passes on to AddConstructor.
    template <class T>
    void RegisterConstructor(std::string extension);
    template <class T>
    void AddConstructor(std::string extension);

    // Prints the cached resources with their counts.
    void Dump() const;

    // The cached resources in loading order.
    const std::list<Resource*>& GetLoaded() const { return mLoaded; }

private:
    // The cached resource of that name, or null.
    Resource* Find(const std::string& fileName) const;
    // A new object for the name's extension, loaded; null (after a message)
    // when it cannot be made, is not of `kind` or does not load.
    Resource* CreateAndLoad(const std::string& fileName, ResourceKind kind);
    static void PrintWrongKind(const std::string& fileName);

    std::list<Resource*> mLoaded;
};

template <class T>
bool ResourceManager::Get(ResourceHandle<T>& handle, std::string fileName)
{
    typedef typename ResourceHandle<T>::Type Type;
    static_assert(DeclaresResourceKind<T>::value && DeclaresResourceKind<Type>::value,
                  "a resource class derives through ResourceKindOf<itself, its base>");
    handle.Release();
    Resource* resource = Find(fileName);
    if (resource != nullptr && !resource->IsKind(Type::Kind())) {
        PrintWrongKind(fileName);
        return false;
    }
    if (resource == nullptr) {
        resource = CreateAndLoad(fileName, Type::Kind());
        if (resource == nullptr)
            return false;
    }
    handle.Set(this, static_cast<Type*>(resource));
    resource->AddReference();
    return true;
}

template <class T>
void ResourceManager::RegisterConstructor(std::string extension)
{
    AddConstructor<T>(std::move(extension));
}

template <class T>
void ResourceManager::AddConstructor(std::string extension)
{
    static_assert(DeclaresResourceKind<T>::value,
                  "a resource class derives through ResourceKindOf<itself, its base>");
    Add(std::move(extension), new ResourceCreator<T>());
}

#endif
