#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class CfoNode;

// A key an action can be bound to.
struct KeyEntry
{
    std::string name;        // as the game reads it: "space", "w", "F1"
    std::string displayName; // as the user sees it: "Space", "W", "F1"
    int listPosition = 0;    // the key's item in the dialog's key list; 0 until listed
};

// A game action and the key it is bound to.
struct ActionEntry
{
    std::string configKey;   // child of "SceneManager", such as "k_action_forward"
    std::string displayName; // "Move forward"
    std::string boundKey;    // a key name; may be one the table does not know
};

// The keys of the game's key-name vocabulary with names for the user, and the
// five game actions with their bindings. Keys are in byte order of their names,
// actions in byte order of their configuration keys; indices below refer to
// those orders.
class KeyBindingTable
{
public:
    KeyBindingTable();

    // listPosition of the key named exactly `keyName`; 0 when there is none.
    int KeyListPosition(const std::string& keyName) const;
    // displayName of the key named exactly `keyName`; "" when there is none.
    std::string KeyDisplayName(const std::string& keyName) const;
    // Binds an action to a key; indices outside the tables change nothing.
    void Bind(int actionIndex, int keyIndex);
    // "Move forward (W)"; "" for an index outside the table.
    std::string ActionText(int actionIndex) const;

    // Takes each action's binding from the child of `node` named by its
    // configuration key, when there is one. A null node reads nothing.
    void ReadBindings(const CfoNode* node);
    // Writes each binding into the existing child named by its configuration
    // key; children are never added. A null node is left alone.
    void WriteBindings(CfoNode* node) const;

    int KeyCount() const { return static_cast<int>(mKeys.size()); }
    int ActionCount() const { return static_cast<int>(mActions.size()); }
    // Entries by index; the index must be inside the table.
    const KeyEntry& Key(int keyIndex) const { return mKeys[keyIndex]; }
    const ActionEntry& Action(int actionIndex) const { return mActions[actionIndex]; }
    // Records where the dialog listed a key; an index outside the table is ignored.
    void SetKeyListPosition(int keyIndex, int position);

private:
    const KeyEntry* FindKey(const std::string& keyName) const;

    std::vector<KeyEntry> mKeys;
    std::vector<ActionEntry> mActions;
    std::map<std::string, std::string> mKeyNames;
    std::map<std::string, std::pair<std::string, std::string>> mActionNames;
};
