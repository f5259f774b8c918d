/*
 * Tests KeyBindingTable on its own: the key list taken from KeyNameTable and sorted, the names
 * shown for keys, the five actions and their default binding, and the shown action text. It also
 * covers range checks in Bind, list positions set by the config dialog, and reading and writing
 * bindings on a parsed CfoDocument node. ActionIndex and KeyIndex turn configuration keys and key
 * names into table indices, or -1 when absent.
 */
#include "ConfigDialogModel.h"
#include "KeyBindingTable.h"
#include "LauncherSettings.h"
#include "core/CfoDocument.h"
#include "core/KeyNameTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int ActionIndex(const KeyBindingTable& table, const std::string& configKey)
{
    for (int i = 0; i < table.ActionCount(); ++i) {
        if (table.Action(i).configKey == configKey)
            return i;
    }
    return -1;
}

int KeyIndex(const KeyBindingTable& table, const std::string& name)
{
    for (int i = 0; i < table.KeyCount(); ++i) {
        if (table.Key(i).name == name)
            return i;
    }
    return -1;
}

}

TEST(KeyBindingTable, KeysAreTheGamesNamesInByteOrder)
{
    KeyBindingTable table;
    std::vector<std::string> game;
    // The expected order is the game's names sorted by std::string comparison. That compares
    // bytes, so digits come before capitals and capitals before lower case.
    for (const KeyNameTable::Entry& entry : KeyNameTable::Entries)
        game.push_back(entry.name);
    std::sort(game.begin(), game.end());

    ASSERT_EQ(table.KeyCount(), 135);
    std::vector<std::string> names;
    for (int i = 0; i < table.KeyCount(); ++i)
        names.push_back(table.Key(i).name);
    EXPECT_EQ(names, game);
    EXPECT_EQ(names.front(), "0");
    // Byte order puts "F10" right after "F1". The ten digits fill 0–9, the fifteen F keys 10–24,
    // and lower-case names start at 25.
    EXPECT_EQ(names[10], "F1");
    EXPECT_EQ(names[11], "F10");
    EXPECT_EQ(names[25], "a");
    EXPECT_EQ(names.back(), "z");
}

TEST(KeyBindingTable, DisplayNames)
{
    // Lookup is exact: a wrong case ("KPERIOD", "f1", "W") or an empty name gives "".
    const char* const cases[][2] = {
        {"a", "A"},
        {"w", "W"},
        {"z", "Z"},
        {"0", "0"},
        {"9", "9"},
        {"F1", "F1"},
        {"F15", "F15"},
        {"backspace", "Backspace"},
        {"scrollock", "Scrollock"},
        {"space", "Space"},
        {"undo", "Undo"},
        {"ampersand", "Ampersand (&)"},
        {"at", "At (@)"},
        {"dquote", "Double quote (\")"},
        {"grave", "Grave (`)"},
        {"keypad0", "Keypad 0"},
        {"keypad9", "Keypad 9"},
        {"kperiod", "Keypad period"},
        {"lshift", "Left shift"},
        {"lwindows", "Left windows key"},
        {"printscreen", "Print-screen"},
        {"squote", "Single quote (')"},
        {"sysreq", "SysRq"},
        {"uparrow", "Up arrow"},
        {"KPERIOD", ""},
        {"f1", ""},
        {"W", ""},
        {"", ""},
    };
    KeyBindingTable table;
    for (const auto& c : cases)
        EXPECT_EQ(table.KeyDisplayName(c[0]), c[1]) << c[0];

    // Only digits and F keys show their own name; every other key is renamed.
    int unchanged = 0;
    for (int i = 0; i < table.KeyCount(); ++i)
        unchanged += table.Key(i).displayName == table.Key(i).name ? 1 : 0;
    // The 25 are the ten digits and the fifteen F keys counted above.
    EXPECT_EQ(unchanged, 25);
}

TEST(KeyBindingTable, ActionsInConfigurationKeyOrderBoundToOne)
{
    KeyBindingTable table;
    const char* const expected[][2] = {
        {"k_action_back", "Move back"},          {"k_action_forward", "Move forward"},
        {"k_action_hit", "Perform action"},      {"k_action_stafe_left", "Stafe left"},
        {"k_action_stafe_right", "Stafe right"},
    };
    ASSERT_EQ(table.ActionCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.Action(i).configKey, expected[i][0]);
        EXPECT_EQ(table.Action(i).displayName, expected[i][1]);
        // Every action starts bound to "1".
        EXPECT_EQ(table.Action(i).boundKey, "1");
    }
}

TEST(KeyBindingTable, ActionText)
{
    KeyBindingTable table;
    int forward = ActionIndex(table, "k_action_forward");
    EXPECT_EQ(table.ActionText(forward), "Move forward (1)");
    table.Bind(forward, KeyIndex(table, "w"));
    EXPECT_EQ(table.ActionText(forward), "Move forward (W)");
    table.Bind(forward, KeyIndex(table, "space"));
    EXPECT_EQ(table.ActionText(forward), "Move forward (Space)");

    CfoDocument document;
    ASSERT_TRUE(document.Parse("k_action_forward=nokey;"));
    table.ReadBindings(&document);
    // "nokey" is no key name, so its shown name is "" and the parentheses stay empty.
    EXPECT_EQ(table.ActionText(forward), "Move forward ()");

    // Action indices outside 0..4 give "".
    EXPECT_EQ(table.ActionText(-1), "");
    EXPECT_EQ(table.ActionText(5), "");
}

TEST(KeyBindingTable, BindIgnoresIndicesOutsideTheTables)
{
    KeyBindingTable table;
    // Each pair is an action index and a key index, with one of them just outside the tables (5
    // actions, 135 keys); none may change a binding.
    const int cases[][2] = {{-1, 0}, {5, 0}, {0, -1}, {0, 135}};
    for (const auto& c : cases)
        table.Bind(c[0], c[1]);
    for (int i = 0; i < table.ActionCount(); ++i)
        EXPECT_EQ(table.Action(i).boundKey, "1");
    // The last valid pair binds the fifth action to key 134, "z".
    table.Bind(4, 134);
    EXPECT_EQ(table.Action(4).boundKey, "z");
}

TEST(KeyBindingTable, KeyListPositionComesFromTheDialogsList)
{
    KeyBindingTable table;
    // Before a dialog fills its list, every position is 0, so 0 cannot tell a listed key from an
    // unknown one.
    EXPECT_EQ(table.KeyListPosition("lshift"), 0) << "0 until the list has been filled";

    LauncherSettings settings;
    ConfigDialogModel dialog(settings, table);
    dialog.Initialise();
    EXPECT_EQ(table.KeyListPosition("lshift"), 89);
    EXPECT_EQ(dialog.Keys()[89].text, "Left shift");
    EXPECT_EQ(table.KeyListPosition("z"), 134);
    EXPECT_EQ(table.KeyListPosition("0"), 0);
    // Names are matched exactly, so "Lshift" is unknown and also gives 0.
    EXPECT_EQ(table.KeyListPosition("Lshift"), 0);
}

TEST(KeyBindingTable, ReadsBindingsFromSceneManager)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("SceneManager={ r_debug=0; k_action_hit=space; k_action_back=s;\n"
                               "k_action_stafe_left=a; k_action_stafe_right=d; }"));
    KeyBindingTable table;
    table.ReadBindings(document.FindChild("SceneManager"));
    // A null node reads nothing and keeps the bindings just read.
    table.ReadBindings(nullptr);
    EXPECT_EQ(table.ActionText(ActionIndex(table, "k_action_hit")), "Perform action (Space)");
    EXPECT_EQ(table.Action(ActionIndex(table, "k_action_back")).boundKey, "s");
    EXPECT_EQ(table.Action(ActionIndex(table, "k_action_stafe_left")).boundKey, "a");
    EXPECT_EQ(table.Action(ActionIndex(table, "k_action_forward")).boundKey, "1")
        << "a missing key keeps the default";
}

TEST(KeyBindingTable, WritesOnlyIntoExistingChildren)
{
    CfoDocument document;
    ASSERT_TRUE(
        document.Parse("SceneManager={\nr_debug=0;\nk_action_hit=space;\nk_action_back=s;\n}\n"));
    CfoNode* scene = document.FindChild("SceneManager");
    KeyBindingTable table;
    table.ReadBindings(scene);
    table.Bind(ActionIndex(table, "k_action_hit"), KeyIndex(table, "lctrl"));
    table.Bind(ActionIndex(table, "k_action_forward"), KeyIndex(table, "w"));
    // Only children already in the node are written. k_action_forward is bound to w but absent, so
    // it is not added, and the null node is ignored.
    table.WriteBindings(scene);
    table.WriteBindings(nullptr);

    std::string text;
    document.Serialize(text);
    // The serializer puts each child on its own line, indented by a tab.
    EXPECT_EQ(text, "SceneManager={\n\tr_debug=0;\n\tk_action_hit=lctrl;\n\tk_action_back=s;\n}\n");
}
