/*
 * Gives the base resource its name and reference count, a Load that fails and an Unload that does
 * nothing, and a per-class kind tag that derived classes match through IsKind.
 */
#include "resources/Resource.h"

#include "core/VirtualFile.h"
#include "core/VirtualFileSystem.h"

Resource::Resource() : mReferenceCount(0) {}

Resource::Resource(const std::string& name) : mName(name), mReferenceCount(0) {}

Resource::Resource(const Resource& other) = default;

Resource& Resource::operator=(const Resource& other) = default;

Resource::~Resource() = default;

bool Resource::Load(std::string)
{
    return false;
}

void Resource::Unload() {}

bool Resource::IsKind(ResourceKind kind) const
{
    return kind == Kind();
}

// The address of a function-local static is one value for the whole program and differs from every
// other class's tag, so kinds compare by pointer.
ResourceKind Resource::Kind()
{
    static const char tag = 0;
    return &tag;
}

void Resource::SetName(const std::string& name)
{
    mName = name;
}

// Both failure paths return false; a reason is set only when the name exists as a plain file, so a
// missing file or a directory adds none.
bool Resource::ReadWhole(const std::string& fileName, std::string& bytes)
{
    if (VirtualFile::ReadWhole(fileName, bytes))
        return true;
    // A missing file needs no reason; an existing one that gave nothing does.
    if (VirtualFileSystem::Exists(fileName) && !VirtualFileSystem::IsDirectory(fileName))
        SetLoadError("the file is empty or unreadable");
    return false;
}
