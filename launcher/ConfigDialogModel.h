#pragma once

#include "LauncherSettings.h"

#include <string>
#include <vector>

class KeyBindingTable;

// An item of a list control: its text and the table index it stands for.
struct ListItem
{
    std::string text;
    int data = 0;
};

// The configuration dialog without a toolkit: the state of its check boxes
// and of its action and key lists, and what the user's selections and buttons
// do. A view mirrors this state and passes on only what the user does; the
// selections the model makes itself never count as user selections.
class ConfigDialogModel
{
public:
    // Neither argument is owned; both must outlive the model.
    ConfigDialogModel(LauncherSettings& settings, KeyBindingTable& bindings);

    // Check boxes from the settings; the key list in table order (each key
    // learns its list position); the action texts sorted; nothing selected.
    void Initialise();

    bool IsAdvancedShadingChecked() const { return mAdvancedShading; }
    void SetAdvancedShadingChecked(bool checked) { mAdvancedShading = checked; }
    bool IsParticleRainChecked() const { return mParticleRain; }
    void SetParticleRainChecked(bool checked) { mParticleRain = checked; }

    const std::vector<ListItem>& Actions() const { return mActions; }
    const std::vector<ListItem>& Keys() const { return mKeys; }
    // Positions in the lists, -1 for no selection.
    int SelectedAction() const { return mSelectedAction; }
    int SelectedKey() const { return mSelectedKey; }

    // The user selected the action at `position`: its bound key becomes the
    // selected key (the first key when the binding is no known key).
    void SelectAction(int position);
    // The user selected the key at `position`: the selected action is bound to
    // it at once and the action list is refilled with the selection kept.
    void SelectKey(int position);

    // "Ok" or Enter: the check boxes go into the settings; the dialog ends.
    void Ok();
    // Esc: the dialog ends; the check boxes are dropped, bindings made stay.
    void Cancel();

    bool IsFinished() const { return mFinished; }

private:
    void FillActions();

    LauncherSettings& mSettings;
    KeyBindingTable& mBindings;
    bool mAdvancedShading = false;
    bool mParticleRain = false;
    std::vector<ListItem> mActions;
    std::vector<ListItem> mKeys;
    int mSelectedAction = -1;
    int mSelectedKey = -1;
    bool mFinished = false;
};
