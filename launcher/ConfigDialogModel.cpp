/*
 * Keeps the configuration dialog's state without a toolkit: Initialise fills it from the settings
 * and the binding table, and the view then reports selections and buttons. A key selection writes
 * into the binding table at once, while the check boxes reach the settings only in Ok, so Cancel
 * keeps bindings and drops check-box changes.
 */
#include "ConfigDialogModel.h"

#include "KeyBindingTable.h"

#include <algorithm>

namespace {

// True when `position` indexes an item; -1 never does.
bool Inside(int position, const std::vector<ListItem>& items)
{
    return position >= 0 && position < static_cast<int>(items.size());
}

}

ConfigDialogModel::ConfigDialogModel(LauncherSettings& settings, KeyBindingTable& bindings)
    : mSettings(settings), mBindings(bindings)
{}

void ConfigDialogModel::Initialise()
{
    mAdvancedShading = mSettings.advancedShading;
    mParticleRain = mSettings.particleRain;

    mKeys.clear();
    for (int i = 0; i < mBindings.KeyCount(); ++i) {
        // Keys are listed in table order, so each key's list position equals its index.
        mBindings.SetKeyListPosition(i, static_cast<int>(mKeys.size()));
        mKeys.push_back({mBindings.Key(i).displayName, i});
    }
    FillActions();
    mSelectedAction = -1;
    mSelectedKey = -1;
    mFinished = false;
}

void ConfigDialogModel::FillActions()
{
    mActions.clear();
    for (int i = 0; i < mBindings.ActionCount(); ++i)
        mActions.push_back({mBindings.ActionText(i), i});
    // The action list shows its texts sorted.
    std::stable_sort(mActions.begin(), mActions.end(),
                     [](const ListItem& a, const ListItem& b) { return a.text < b.text; });
}

void ConfigDialogModel::SelectAction(int position)
{
    if (!Inside(position, mActions)) {
        mSelectedAction = -1;
        return;
    }
    mSelectedAction = position;
    const std::string& bound = mBindings.Action(mActions[position].data).boundKey;
    // A bound key the table does not know gives 0, the first key; an empty key list then leaves
    // -1.
    mSelectedKey = mBindings.KeyListPosition(bound);
    if (!Inside(mSelectedKey, mKeys))
        mSelectedKey = -1;
}

void ConfigDialogModel::SelectKey(int position)
{
    if (!Inside(position, mKeys)) {
        mSelectedKey = -1;
        return;
    }
    mSelectedKey = position;
    if (Inside(mSelectedAction, mActions))
        mBindings.Bind(mActions[mSelectedAction].data, mKeys[position].data);
    FillActions();
}

void ConfigDialogModel::Ok()
{
    mSettings.advancedShading = mAdvancedShading;
    mSettings.particleRain = mParticleRain;
    mFinished = true;
}

void ConfigDialogModel::Cancel()
{
    mFinished = true;
}
