/*
 * Keeps the list of loaded resources, makes new ones through the creator for the file's
 * lower-cased extension, and deletes each when its last handle releases it. CreateAndLoad checks
 * the kind before Load, so a file of the wrong class is never read, and names the resource only
 * after a successful load, which is what Find matches.
 */
#include "resources/ResourceManager.h"

#include <cctype>

// Returns the text after the last dot of the final path part, or the whole name when that part has
// none: "tex/Stone.DDS" gives "DDS", while "data/v1.2/readme" gives the whole name because its dot
// lies before the last slash.
std::string GetExtension(const std::string& fileName)
{
    // A "." in a folder name does not start an extension.
    const size_t slash = fileName.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot < start)
        return fileName;
    return fileName.substr(dot + 1);
}

void ReleaseResource(ResourceManager* manager, Resource* resource)
{
    manager->Release(resource);
}

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager()
{
    for (Resource* resource : mLoaded)
        delete resource;
}

// A linear search for the exact name, returning the first match or null.
Resource* ResourceManager::Find(const std::string& fileName) const
{
    for (Resource* resource : mLoaded) {
        if (resource->GetName() == fileName)
            return resource;
    }
    return nullptr;
}

Resource* ResourceManager::CreateAndLoad(const std::string& fileName, ResourceKind kind)
{
    std::string extension = GetExtension(fileName);
    // Lower-cased byte by byte through unsigned char, as tolower requires, so "DDS" and "dds" find
    // the same creator.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    Resource* resource = Create(extension);
    if (resource == nullptr) {
        std::cout << "Could not find resource constructor associated with '" << extension << "'"
                  << std::endl;
        return nullptr;
    }
    if (!resource->IsKind(kind)) {
        delete resource;
        PrintWrongKind(fileName);
        return nullptr;
    }
    if (!resource->Load(fileName)) {
        const std::string& reason = resource->GetLoadError();
        std::cout << "Could not load resource '" << fileName << "'" << (reason.empty() ? "" : ": ")
                  << reason << std::endl;
        delete resource;
        return nullptr;
    }
    resource->SetName(fileName);
    mLoaded.push_back(resource);
    return resource;
}

void ResourceManager::PrintWrongKind(const std::string& fileName)
{
    std::cout << "Could not load resource '" << fileName << "': not of the kind this handle holds"
              << std::endl;
}

// Reached from ReleaseResource when a handle's count falls below 1; removes every list entry of
// this pointer, then unloads and deletes it, so the caller's pointer is dangling afterwards.
void ResourceManager::Release(Resource* resource)
{
    mLoaded.remove(resource);
    resource->Unload();
    delete resource;
}

void ResourceManager::Dump() const
{
    std::cout << std::string(35, '-') << std::endl;
    for (const Resource* resource : mLoaded)
        std::cout << resource->GetName() << " ref:" << resource->GetReferenceCount() << std::endl;
}
