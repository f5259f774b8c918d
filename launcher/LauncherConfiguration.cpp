/*
 * Ties the configuration document to the launcher's settings: Load reads the file and copies the
 * known values into the settings and the binding table. WriteBack copies them back into existing
 * children and detects change by comparing the serialized text before and after. Save writes the
 * text through an atomic file only when the load succeeded. Launcher calls them in that order.
 */
#include "LauncherConfiguration.h"

#include "AtomicTextFile.h"
#include "IntToText.h"
#include "KeyBindingTable.h"
#include "LauncherSettings.h"

namespace {

const char* FlagText(bool flag)
{
    // Booleans are written as "1" or "0".
    return flag ? "1" : "0";
}

// Replaces the value of `node`'s child `name` when there is one.
void SetChild(CfoNode* node, const std::string& name, const std::string& value)
{
    CfoNode* child = node->FindChild(name);
    if (child != nullptr)
        child->SetValue(value);
}

}

LauncherConfiguration::LauncherConfiguration(const std::string& path) : mPath(path) {}

bool LauncherConfiguration::Load(LauncherSettings* settings, KeyBindingTable* bindings,
                                 std::string* error)
{
    mLoaded = mDocument.Load(mPath);
    if (!mLoaded && error != nullptr)
        *error = "Could not read the configuration '" + mPath + "'; it will not be changed.";

    // Values are read even after a failed load, so whatever the document holds is taken; missing
    // sections leave the defaults.
    const CfoNode* window = mDocument.FindChild("Window");
    if (window != nullptr) {
        window->ReadBool("fullscreen", &settings->fullscreen);
        window->ReadInt("width", &settings->width);
        window->ReadInt("height", &settings->height);
    }
    const CfoNode* scene = mDocument.FindChild("SceneManager");
    if (scene != nullptr) {
        scene->ReadBool("r_advanced_shading", &settings->advancedShading);
        scene->ReadBool("r_particle_rain", &settings->particleRain);
        bindings->ReadBindings(scene);
    }
    return mLoaded;
}

bool LauncherConfiguration::WriteBack(const LauncherSettings& settings,
                                      const KeyBindingTable& bindings)
{
    // Comparing the whole serialized text catches any change, bindings included, without tracking
    // each value; equal values written again leave the text the same.
    std::string before;
    mDocument.Serialize(before);
    CfoNode* window = mDocument.FindChild("Window");
    if (window != nullptr) {
        SetChild(window, "fullscreen", FlagText(settings.fullscreen));
        SetChild(window, "width", IntToText(settings.width));
        SetChild(window, "height", IntToText(settings.height));
    }
    CfoNode* scene = mDocument.FindChild("SceneManager");
    if (scene != nullptr) {
        bindings.WriteBindings(scene);
        SetChild(scene, "r_advanced_shading", FlagText(settings.advancedShading));
        SetChild(scene, "r_particle_rain", FlagText(settings.particleRain));
    }
    std::string after;
    mDocument.Serialize(after);
    return after != before;
}

bool LauncherConfiguration::Save(std::string* error) const
{
    // Keeps a file that could not be read from being replaced by defaults.
    if (!mLoaded) {
        if (error != nullptr)
            *error = "The configuration '" + mPath + "' did not load and is not saved.";
        return false;
    }
    std::string text;
    mDocument.Serialize(text);
    return AtomicTextFile(mPath).Write(text, error);
}
