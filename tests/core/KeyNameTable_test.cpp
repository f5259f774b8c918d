/*
 * Checks KeyNameTable against key codes written out here by hand. The static Entries array must
 * list 135 entries whose codes follow that list in order, with no name twice and each name found
 * again by Lookup. Further cases show that Lookup matches names exactly and case by case, and that
 * it leaves its output alone on a miss. A last test lists some codes that carry no name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/KeyNameTable.h"

namespace {

// The codes in table order, written out from the SDL 1.2 numbering group by
// group, independently of the SDL headers.
std::vector<int> ExpectedCodes()
{
    std::vector<int> codes = {8,  9,  12, 13, 19, 27, 32, 33, 34, 35, 36,
                              38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
    // Appends every code from first to last with both ends included, so range(127, 127) adds
    // exactly one code.
    auto range = [&codes](int first, int last) {
        for (int code = first; code <= last; ++code)
            codes.push_back(code);
    };
    range(48, 57);   // digits
    range(58, 64);   // colon .. at
    range(91, 96);   // lbracket .. grave
    range(97, 122);  // letters
    range(127, 127); // delete
    range(256, 272); // keypad
    range(273, 281); // arrows and the editing block
    range(282, 296); // F1 .. F15
    range(300, 322); // locks, modifiers and the rest
    return codes;
}

TEST(KeyNameTableTest, EntriesHoldEveryNameOnceWithItsCode)
{
    const std::vector<int> codes = ExpectedCodes();
    // The 21 single codes plus ranges of 10, 7, 6, 26, 1, 17, 9, 15 and 23 codes make 135, so a
    // mistyped range fails here before the per-entry loop runs.
    ASSERT_EQ(135u, codes.size());
    ASSERT_EQ(135u, KeyNameTable::EntryCount);

    KeyNameTable table;
    std::set<std::string> names;
    for (size_t i = 0; i < KeyNameTable::EntryCount; ++i) {
        const KeyNameTable::Entry& entry = KeyNameTable::Entries[i];
        SCOPED_TRACE(entry.name);
        // Entry i must hold codes[i], which checks the table's order as well as its contents.
        EXPECT_EQ(codes[i], entry.code);
        EXPECT_TRUE(names.insert(entry.name).second);
        int code = -1;
        EXPECT_TRUE(table.Lookup(entry.name, &code));
        EXPECT_EQ(entry.code, code);
    }
    EXPECT_STREQ("backspace", KeyNameTable::Entries[0].name);
    EXPECT_STREQ("undo", KeyNameTable::Entries[134].name);
}

TEST(KeyNameTableTest, Lookups)
{
    struct Case
    {
        const char* name;
        bool found;
        int code;
    };
    const Case cases[] = {
        {"w", true, 119},        {"space", true, 32},   {"lshift", true, 304},
        {"F2", true, 283},       {"kminus", true, 269}, {"1", true, 49},
        {"keypad1", true, 257},  {"fslash", true, 47},  {"grave", true, 96},
        {"lwindows", true, 311}, {"F15", true, 296},    {"euro", true, 321},
        {"W", false, 0},         {"Space", false, 0},   {"f1", false, 0},
        {"", false, 0},          {"percent", false, 0}, {"space ", false, 0},
        {"F16", false, 0},
    };
    KeyNameTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -7 is below every code in the table, so a miss that wrote to the output would show.
        int code = -7;
        EXPECT_EQ(c.found, table.Lookup(c.name, &code));
        EXPECT_EQ(c.found ? c.code : -7, code); // a miss leaves the output alone
    }
}

TEST(KeyNameTableTest, SomeCodesHaveNoName)
{
    std::set<int> named;
    for (const KeyNameTable::Entry& entry : KeyNameTable::Entries)
        named.insert(entry.code);
    std::vector<int> unnamed = {37, 123, 124, 125, 126, 297, 298, 299, 323};
    for (int upper = 65; upper <= 90; ++upper)
        unnamed.push_back(upper);
    for (int code : unnamed)
        EXPECT_EQ(0u, named.count(code)) << code;
    // The set is ordered, so its last element is the largest named code.
    EXPECT_EQ(322, *named.rbegin());
}

} // namespace
