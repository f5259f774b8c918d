#pragma once

#include "core/CfoDocument.h"

#include <string>

class KeyBindingTable;
struct LauncherSettings;

// The game's configuration file as the launcher edits it: loaded once, the
// choices written into the children it already has, saved whole in one step.
// A file that did not load is never saved over. Saving rewrites the whole file
// in the writer's layout, so its comments do not survive a save.
class LauncherConfiguration
{
public:
    // `path` is relative to the launcher's folder.
    explicit LauncherConfiguration(const std::string& path);

    // Loads the file and takes from it what the dialogs show: "Window" /
    // "fullscreen", "width", "height"; "SceneManager" / "r_advanced_shading",
    // "r_particle_rain" and the key bindings. Whatever is missing keeps its
    // default. Returns false with a one-line reason in `error` (may be null)
    // when the file could not be read or parsed; the values read up to the
    // failure stay.
    bool Load(LauncherSettings* settings, KeyBindingTable* bindings, std::string* error);
    bool IsLoaded() const { return mLoaded; }

    // Writes the choices into the children that exist; nothing is added.
    // Returns true when that changed the document, false when every value
    // was already there.
    bool WriteBack(const LauncherSettings& settings, const KeyBindingTable& bindings);

    // Replaces the file with the document's text. Refuses (false) when the
    // file did not load; false with a reason in `error` when writing failed,
    // the old file then being whole.
    bool Save(std::string* error) const;

    const CfoDocument& Document() const { return mDocument; }

private:
    std::string mPath;
    CfoDocument mDocument;
    bool mLoaded = false;
};
