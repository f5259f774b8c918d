/*
 * Tests ConfigDialogModel against a real KeyBindingTable. Initialise copies the settings' check
 * boxes and fills a key list and an action list; SelectAction highlights the bound key; SelectKey
 * rebinds the selected action in the table at once. The helpers find list items by their shown
 * text and read an action's bound key name straight from the table. Ok copies the check boxes into
 * LauncherSettings and Cancel does not, while bindings made before either stay in the table.
 */
#include "ConfigDialogModel.h"
#include "KeyBindingTable.h"
#include "core/CfoDocument.h"

#include <gtest/gtest.h>

namespace {

// The bindings of the game's usual configuration.
void BindUsualKeys(KeyBindingTable* table)
{
    CfoDocument document;
    ASSERT_TRUE(document.Parse("k_action_forward=w; k_action_back=s; k_action_stafe_left=a;"
                               "k_action_stafe_right=d; k_action_hit=space;"));
    table->ReadBindings(&document);
}

// Index of the first item whose text is exactly `text`, or -1 when none is.
int Position(const std::vector<ListItem>& items, const std::string& text)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == text)
            return static_cast<int>(i);
    }
    return -1;
}

// Key name bound to the action with this configuration key, or "?" when no action has that key.
std::string Bound(const KeyBindingTable& table, const std::string& configKey)
{
    for (int i = 0; i < table.ActionCount(); ++i) {
        if (table.Action(i).configKey == configKey)
            return table.Action(i).boundKey;
    }
    return "?";
}

}

TEST(ConfigDialogModel, InitialiseFillsBothListsWithoutSelection)
{
    KeyBindingTable table;
    BindUsualKeys(&table);
    LauncherSettings settings;
    settings.particleRain = true;
    ConfigDialogModel dialog(settings, table);
    dialog.Initialise();

    EXPECT_FALSE(dialog.IsAdvancedShadingChecked());
    EXPECT_TRUE(dialog.IsParticleRainChecked());
    // 135 keys, one per key name. Each item's data is its table index, and Initialise writes the
    // list position back into the table; here the position equals the index.
    ASSERT_EQ(dialog.Keys().size(), 135u);
    for (int i = 0; i < 135; ++i) {
        EXPECT_EQ(dialog.Keys()[i].text, table.Key(i).displayName);
        EXPECT_EQ(dialog.Keys()[i].data, i);
        EXPECT_EQ(table.Key(i).listPosition, i);
    }
    std::vector<std::string> actions;
    for (const ListItem& item : dialog.Actions()) {
        actions.push_back(item.text);
        // An action item's data is the table's action index, so ActionText of that index rebuilds
        // the shown text.
        EXPECT_EQ(table.ActionText(item.data), item.text);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"Move back (S)", "Move forward (W)",
                                                 "Perform action (Space)", "Stafe left (A)",
                                                 "Stafe right (D)"}));
    // Nothing is selected until the user picks, so both selections are -1.
    EXPECT_EQ(dialog.SelectedAction(), -1);
    EXPECT_EQ(dialog.SelectedKey(), -1);
}

TEST(ConfigDialogModel, SelectingAnActionShowsItsKeyThenAKeyRebindsIt)
{
    KeyBindingTable table;
    BindUsualKeys(&table);
    LauncherSettings settings;
    ConfigDialogModel dialog(settings, table);
    dialog.Initialise();

    int forward = Position(dialog.Actions(), "Move forward (W)");
    dialog.SelectAction(forward);
    EXPECT_EQ(dialog.SelectedAction(), forward);
    ASSERT_GE(dialog.SelectedKey(), 0);
    EXPECT_EQ(dialog.Keys()[dialog.SelectedKey()].text, "W");
    EXPECT_EQ(Bound(table, "k_action_forward"), "w");

    // With an action selected, picking a key binds it at once and refreshes that action's text;
    // the action stays selected.
    dialog.SelectKey(Position(dialog.Keys(), "Space"));
    EXPECT_EQ(Bound(table, "k_action_forward"), "space");
    EXPECT_EQ(dialog.SelectedAction(), forward);
    EXPECT_EQ(dialog.Actions()[forward].text, "Move forward (Space)");
    EXPECT_EQ(dialog.Keys()[dialog.SelectedKey()].text, "Space");
    // Two actions may share a key: binding Space to Move forward leaves Perform action on Space
    // too.
    EXPECT_EQ(Bound(table, "k_action_hit"), "space") << "other actions keep their keys";
}

TEST(ConfigDialogModel, SelectionsTheDialogMakesItselfBindNothing)
{
    KeyBindingTable table;
    BindUsualKeys(&table);
    LauncherSettings settings;
    ConfigDialogModel dialog(settings, table);
    dialog.Initialise();

    // Moving between actions moves the key selection, but no action changes.
    dialog.SelectAction(Position(dialog.Actions(), "Move back (S)"));
    // Selecting an action only moves the key highlight to its bound key; no binding changes.
    dialog.SelectAction(Position(dialog.Actions(), "Stafe left (A)"));
    EXPECT_EQ(dialog.Keys()[dialog.SelectedKey()].text, "A");
    EXPECT_EQ(Bound(table, "k_action_back"), "s");
    EXPECT_EQ(Bound(table, "k_action_stafe_left"), "a");
}

TEST(ConfigDialogModel, KeyWithoutActionBindsNothing)
{
    KeyBindingTable table;
    BindUsualKeys(&table);
    LauncherSettings settings;
    ConfigDialogModel dialog(settings, table);
    dialog.Initialise();
    // With no action selected, picking Q changes no binding, so no action text shows (Q).
    dialog.SelectKey(Position(dialog.Keys(), "Q"));
    EXPECT_EQ(dialog.SelectedAction(), -1);
    for (const ListItem& item : dialog.Actions())
        EXPECT_EQ(item.text.find("(Q)"), std::string::npos) << item.text;
}

TEST(ConfigDialogModel, UnknownBindingSelectsTheFirstKey)
{
    KeyBindingTable table;
    CfoDocument document;
    ASSERT_TRUE(document.Parse("k_action_hit=mouse1;"));
    table.ReadBindings(&document);
    LauncherSettings settings;
    ConfigDialogModel dialog(settings, table);
    dialog.Initialise();
    // An unlisted name shows as empty parentheses. The highlight falls on position 0 because the
    // table gives 0 for names not in the list.
    dialog.SelectAction(Position(dialog.Actions(), "Perform action ()"));
    EXPECT_EQ(dialog.SelectedKey(), 0);
    EXPECT_EQ(Bound(table, "k_action_hit"), "mouse1") << "kept until the user picks a key";

    // Picking the highlighted key binds it.
    dialog.SelectKey(dialog.SelectedKey());
    // Position 0 holds the key named "0", the first in byte order.
    EXPECT_EQ(Bound(table, "k_action_hit"), "0");
    EXPECT_GE(Position(dialog.Actions(), "Perform action (0)"), 0);
}

TEST(ConfigDialogModel, OkTakesCheckBoxesEscDropsThemButKeepsBindings)
{
    KeyBindingTable table;
    BindUsualKeys(&table);
    LauncherSettings settings;

    ConfigDialogModel cancelled(settings, table);
    cancelled.Initialise();
    cancelled.SetAdvancedShadingChecked(true);
    cancelled.SelectAction(Position(cancelled.Actions(), "Move back (S)"));
    cancelled.SelectKey(Position(cancelled.Keys(), "Down arrow"));
    // Cancel drops the check box, but the binding to Down arrow was already written to the table.
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.IsFinished());
    EXPECT_FALSE(settings.advancedShading);
    EXPECT_EQ(Bound(table, "k_action_back"), "downarrow");

    ConfigDialogModel accepted(settings, table);
    accepted.Initialise();
    // A second dialog on the same table shows the kept binding, and "Move back" is still first in
    // the list.
    EXPECT_EQ(Position(accepted.Actions(), "Move back (Down arrow)"), 0);
    accepted.SetAdvancedShadingChecked(true);
    accepted.SetParticleRainChecked(true);
    accepted.Ok();
    EXPECT_TRUE(accepted.IsFinished());
    EXPECT_TRUE(settings.advancedShading);
    EXPECT_TRUE(settings.particleRain);
}
