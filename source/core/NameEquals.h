#ifndef TARNHAL_CORE_NAMEEQUALS_H
#define TARNHAL_CORE_NAMEEQUALS_H

#include <string>
#include <utility>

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

#endif
