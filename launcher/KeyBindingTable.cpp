/*
 * Builds the launcher's key and action tables once in the constructor: each game key name gets a
 * display name, and each action gets a display name and a default key. Keys and actions pass
 * through std::map first, which sorts them by name bytes and drops duplicates, then land in
 * vectors whose indices the dialog uses. The dialog binds through Bind and reads action texts
 * through ActionText, which joins an action's name with its bound key's display name; ReadBindings
 * and WriteBindings move bindings to and from the configuration node.
 */
#include "KeyBindingTable.h"

#include "core/CfoNode.h"
#include "core/KeyNameTable.h"

#include <cctype>

namespace {

// Names shown with their first letter in upper case.
const char* const kCapitalised[] = {
    "backslash", "backspace", "break",      "capslock", "clear", "comma",  "compose",
    "delete",    "end",       "escape",     "euro",     "help",  "home",   "insert",
    "menu",      "numlock",   "pause",      "period",   "power", "return", "scrollock",
    "space",     "tab",       "underscore", "undo",
};

// Names with a display name of their own.
const char* const kDescribed[][2] = {
    {"ampersand", "Ampersand (&)"},
    {"asterisk", "Asterisk (*)"},
    {"at", "At (@)"},
    {"caret", "Caret (^)"},
    {"colon", "Colon (:)"},
    {"dollar", "Dollar ($)"},
    {"downarrow", "Down arrow"},
    {"dquote", "Double quote (\")"},
    {"equals", "Equals sign"},
    {"exclamation", "Exclamation mark (!)"},
    {"fslash", "Forward slash"},
    {"grave", "Grave (`)"},
    {"greaterthan", "Greater-than sign"},
    {"hash", "Hash (#)"},
    {"kdivide", "Keypad divide"},
    {"kenter", "Keypad enter"},
    {"kequals", "Keypad equals"},
    {"keypad0", "Keypad 0"},
    {"keypad1", "Keypad 1"},
    {"keypad2", "Keypad 2"},
    {"keypad3", "Keypad 3"},
    {"keypad4", "Keypad 4"},
    {"keypad5", "Keypad 5"},
    {"keypad6", "Keypad 6"},
    {"keypad7", "Keypad 7"},
    {"keypad8", "Keypad 8"},
    {"keypad9", "Keypad 9"},
    {"kminus", "Keypad minus"},
    {"kmultiply", "Keypad multiply"},
    {"kperiod", "Keypad period"},
    {"kplus", "Keypad plus"},
    {"lalt", "Left alt"},
    {"lbracket", "Left bracket"},
    {"lctrl", "Left ctrl"},
    {"leftarrow", "Left arrow"},
    {"lessthan", "Less-than sign"},
    {"lmeta", "Left meta"},
    {"lparenthesis", "Left parenthesis"},
    {"lshift", "Left shift"},
    {"lwindows", "Left windows key"},
    {"minussign", "Minus sign"},
    {"modeshift", "Mode shift"},
    {"pagedown", "Page down"},
    {"pageup", "Page up"},
    {"plussign", "Plus sign"},
    {"printscreen", "Print-screen"},
    {"question", "Question mark"},
    {"ralt", "Right alt"},
    {"rbracket", "Right bracket"},
    {"rctrl", "Right ctrl"},
    {"rightarrow", "Right arrow"},
    {"rmeta", "Right meta"},
    {"rparenthesis", "Right parenthesis"},
    {"rshift", "Right shift"},
    {"rwindows", "Right windows key"},
    {"semicolon", "Semicolon (;)"},
    {"squote", "Single quote (')"},
    {"sysreq", "SysRq"},
    {"uparrow", "Up arrow"},
};

// The actions: configuration key, display name. The file's keys spell
// "stafe", so the launcher does too.
const char* const kActions[][2] = {
    {"k_action_back", "Move back"},          {"k_action_forward", "Move forward"},
    {"k_action_hit", "Perform action"},      {"k_action_stafe_left", "Stafe left"},
    {"k_action_stafe_right", "Stafe right"},
};

// Every action is bound to this key name until the configuration supplies another.
const char* const kDefaultKey = "1";

// Picks a display name in steps: a single lower-case letter is upper-cased ("w" gives "W"), a
// listed name gets its first letter upper-cased ("space" gives "Space"), a described name takes
// its text ("lshift" gives "Left shift"), and anything else, such as "F1" or a digit, shows
// unchanged.
std::string DisplayNameOf(const std::string& name)
{
    // Single letters show in upper case; digits and "F1" to "F15" as they are.
    if (name.size() == 1 && std::islower(static_cast<unsigned char>(name[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    for (const char* capitalised : kCapitalised) {
        if (name == capitalised) {
            std::string text = name;
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
            return text;
        }
    }
    for (const auto& described : kDescribed) {
        if (name == described[0])
            return described[1];
    }
    return name;
}

}

KeyBindingTable::KeyBindingTable()
{
    // The map keys by name, so repeated names collapse and iteration below yields byte order.
    for (const KeyNameTable::Entry& entry : KeyNameTable::Entries)
        mKeyNames[entry.name] = DisplayNameOf(entry.name);
    // Each action starts with its display name and kDefaultKey; the map then orders actions by
    // configuration key.
    for (const auto& action : kActions)
        mActionNames[action[0]] = {action[1], kDefaultKey};

    for (const auto& [name, displayName] : mKeyNames)
        mKeys.push_back({name, displayName, 0});
    for (const auto& [configKey, names] : mActionNames)
        mActions.push_back({configKey, names.first, names.second});
}

// Linear search with exact, case-sensitive comparison; null when no key has that name.
const KeyEntry* KeyBindingTable::FindKey(const std::string& keyName) const
{
    for (const KeyEntry& key : mKeys) {
        if (key.name == keyName)
            return &key;
    }
    return nullptr;
}

int KeyBindingTable::KeyListPosition(const std::string& keyName) const
{
    const KeyEntry* key = FindKey(keyName);
    return key != nullptr ? key->listPosition : 0;
}

std::string KeyBindingTable::KeyDisplayName(const std::string& keyName) const
{
    const KeyEntry* key = FindKey(keyName);
    return key != nullptr ? key->displayName : std::string();
}

void KeyBindingTable::Bind(int actionIndex, int keyIndex)
{
    // Both indices are checked, so a view passing -1 for no selection changes nothing.
    if (actionIndex < 0 || actionIndex >= ActionCount() || keyIndex < 0 || keyIndex >= KeyCount())
        return;
    // The binding is kept as the key's name, which is what WriteBindings writes to the file.
    mActions[actionIndex].boundKey = mKeys[keyIndex].name;
}

std::string KeyBindingTable::ActionText(int actionIndex) const
{
    // Out-of-range indices give an empty text rather than indexing past the vector.
    if (actionIndex < 0 || actionIndex >= ActionCount())
        return "";
    const ActionEntry& action = mActions[actionIndex];
    // A bound key the table does not know shows as empty brackets: "Move back ()".
    return action.displayName + " (" + KeyDisplayName(action.boundKey) + ")";
}

void KeyBindingTable::ReadBindings(const CfoNode* node)
{
    if (node == nullptr)
        return;
    // Only actions whose child exists change; the others keep their default or earlier binding.
    for (ActionEntry& action : mActions)
        node->ReadString(action.configKey, &action.boundKey);
}

void KeyBindingTable::WriteBindings(CfoNode* node) const
{
    if (node == nullptr)
        return;
    for (const ActionEntry& action : mActions) {
        CfoNode* child = node->FindChild(action.configKey);
        if (child != nullptr)
            child->SetValue(action.boundKey);
    }
}

void KeyBindingTable::SetKeyListPosition(int keyIndex, int position)
{
    if (keyIndex >= 0 && keyIndex < KeyCount())
        mKeys[keyIndex].listPosition = position;
}
