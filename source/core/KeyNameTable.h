#ifndef TARNHAL_CORE_KEYNAMETABLE_H
#define TARNHAL_CORE_KEYNAMETABLE_H

#include <cstddef>
#include <map>
#include <string>

// The key-name vocabulary of the configuration file: words such as "space",
// "lshift" or "w" mapped to SDL 1.2 key codes. The game builds a table while it
// reads its key bindings; the launcher shows the same names, so it walks
// Entries instead of keeping a list of its own.
class KeyNameTable
{
public:
    struct Entry
    {
        const char* name;
        int code;
    };

    // The 135 names in their fixed order, each with its key code. Constant
    // data: safe to read from other static initialisers.
    static constexpr size_t EntryCount = 135;
    static const Entry Entries[EntryCount];

    KeyNameTable();
    virtual ~KeyNameTable();

    // Writes the code of name to out and returns true; an unknown name (the
    // comparison is exact, so "W" or "f1" are unknown) returns false and
    // leaves out untouched.
    bool Lookup(std::string name, int* out) const;

private:
    std::map<std::string, int> mCodes;
};

#endif
