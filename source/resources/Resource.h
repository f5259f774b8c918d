#ifndef TARNHAL_RESOURCES_RESOURCE_H
#define TARNHAL_RESOURCES_RESOURCE_H

#include <string>

// Identifies a resource class without compiler type information: the address
// of one tag per class, from that class's static Kind().
typedef const void* ResourceKind;

// The base of every asset loaded from a file and shared through the
// ResourceManager: its file name and the number of handles holding it.
//
// Classes derive from it through ResourceKindOf (resources/ResourceKindOf.h),
// which gives each its own kind, so that a cached object is handed only to
// handles it can serve.
class Resource
{
public:
    Resource();
    // Used to build search keys by name; the count starts at 0.
    explicit Resource(const std::string& name);
    Resource(const Resource& other);
    Resource& operator=(const Resource& other);
    virtual ~Resource();

    // Reads the named file. The base class loads nothing and returns false.
    virtual bool Load(std::string fileName);
    // Frees what Load made (GL objects included). Called once, by the manager,
    // when the last handle lets go; the context is still current then.
    virtual void Unload();

    // Whether this object can serve as a resource of `kind`; the base serves
    // only as a Resource.
    virtual bool IsKind(ResourceKind kind) const;
    static ResourceKind Kind();

    void SetName(const std::string& name);
    const std::string& GetName() const { return mName; }

    int GetReferenceCount() const { return mReferenceCount; }
    void AddReference() { ++mReferenceCount; }
    // Returns the count left.
    int RemoveReference() { return --mReferenceCount; }

    // Equal names, compared exactly.
    bool operator==(const Resource& other) const { return mName == other.mName; }

    // Why the last Load failed, for the manager's line; empty when it did not
    // say (a missing file, or a loader that keeps its reasons to itself). Each
    // Load starts by clearing it, so a good load after a failed one has none.
    const std::string& GetLoadError() const { return mLoadError; }

protected:
    void SetLoadError(const std::string& reason) { mLoadError = reason; }
    // VirtualFile::ReadWhole that notes an empty file as the reason.
    bool ReadWhole(const std::string& fileName, std::string& bytes);

private:
    std::string mName;
    int mReferenceCount;
    std::string mLoadError;
};

#endif
