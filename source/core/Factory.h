#ifndef TARNHAL_CORE_FACTORY_H
#define TARNHAL_CORE_FACTORY_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/CreatorBase.h"
#include "core/NameEquals.h"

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

#endif
