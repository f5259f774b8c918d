#ifndef TARNHAL_CORE_FACTORY_H
#define TARNHAL_CORE_FACTORY_H

// The name-to-creator tables: the entity factory (type names of scene-file
// nodes) and the resource manager's table of file extensions.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class Entity;

// The base of every creator a Factory<Product> holds. It makes nothing.
template <class Product>
class CreatorBase
{
public:
    virtual ~CreatorBase() {}

    // A new object owned by the caller, or null.
    virtual Product* Create() const { return nullptr; }
};

// Makes default-constructed T objects: not loaded, not linked, not registered.
template <class T, class Product>
class NewCreator : public CreatorBase<Product>
{
public:
    Product* Create() const override { return new T(); }
};

// The entity creator of class T.
template <class T>
using Creator = NewCreator<T, Entity>;

// Search predicate of the factories: true for a (name, value) pair whose name
// equals the wanted one exactly (case counts).
class NameEquals
{
public:
    explicit NameEquals(std::string name) : mName(std::move(name)) {}

    template <class Value>
    bool operator()(const std::pair<std::string, Value>& entry) const
    {
        return entry.first == mName;
    }

private:
    std::string mName;
};

// A table of (name, creator) pairs in registration order. Names are not
// checked for duplicates: the first entry of a name wins. The factory owns
// its creators.
template <class Product>
class Factory
{
public:
    typedef std::pair<std::string, CreatorBase<Product>*> Entry;

    Factory() {}
    virtual ~Factory()
    {
        for (Entry& entry : mTable)
            delete entry.second;
    }

    // A new object from the first creator registered under name (exact,
    // case-sensitive), owned by the caller; null when no entry has that name.
    Product* Create(std::string name) const
    {
        if (mTable.empty())
            return nullptr;
        typename std::vector<Entry>::const_iterator found =
            std::find_if(mTable.begin(), mTable.end(), NameEquals(std::move(name)));
        if (found == mTable.end())
            return nullptr;
        return found->second->Create();
    }

    // Whether a creator is registered under name.
    bool Has(const std::string& name) const
    {
        return std::find_if(mTable.begin(), mTable.end(), NameEquals(name)) != mTable.end();
    }

    // Appends (name, creator), taking ownership of creator; null is ignored.
    void Add(std::string name, CreatorBase<Product>* creator)
    {
        if (creator)
            mTable.emplace_back(std::move(name), creator);
    }

    size_t GetCount() const { return mTable.size(); }

private:
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    std::vector<Entry> mTable;
};

// Creates scene entities by type name, the node names of scene files.
class EntityFactory : public Factory<Entity>
{
public:
    // Appends (name, a creator of T). Duplicates are kept; the first one wins.
    template <class T>
    void Register(std::string name)
    {
        Add(std::move(name), new Creator<T>());
    }
};

#endif
