// The game's menu in an 800 x 600 window with the scene dialog open on a
// folder of 20,000 entries: the time to list the folder (20,000 files, or
// 20,000 folders, which go in front), and the time of a whole menu frame
// (tick, drawing, swap, glFinish) while the dialog shows it.
//
// Goals, release build on llvmpipe: a listing under 0.2 s, the menu at 30
// frames per second or more. Needs a display (tools/bench gives it one).
#include "BenchSupport.h"
#include "core/Application.h"
#include "core/CfoDocument.h"
#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "core/VirtualFileSystem.h"
#include "gl/GLEntryPoints.h"
#include "gl/Window.h"
#include "gui/GUIFileWindow.h"
#include "gui/GUIList.h"
#include "render/CgRuntime.h"
#include "resources/Sound.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int kEntries = 20000;

using bench::QuietOutput;

// The window, the game's data and a folder on the search path holding
// "files/" (kEntries empty files) and "folders/" (kEntries empty folders),
// made once for the program. Null when there is no display.
Window* OpenOnce()
{
    static Window* window = nullptr;
    static bool tried = false;
    if (tried)
        return window;
    tried = true;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    VirtualFileSystem::AddToSearchPath(TARNHAL_SOURCE_DIR "/data");
    // Removed when the program ends: 40,000 entries a run add up.
    const std::string root = bench::MakeScratchFolder("dialog");
    if (root.empty())
        return nullptr;
    if (std::system(("mkdir -p '" + root + "/files' '" + root + "/folders'").c_str()) != 0)
        return nullptr;
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "entry_" + std::to_string(i);
        std::ofstream(root + "/files/" + name + ".cfo");
    }
    // One mkdir per thousand names keeps the set-up short.
    for (int i = 0; i < kEntries; i += 1000) {
        std::string command = "cd '" + root + "/folders' && mkdir";
        for (int k = i; k < i + 1000 && k < kEntries; ++k)
            command += " folder_" + std::to_string(k);
        if (std::system(command.c_str()) != 0)
            return nullptr;
    }
    if (!VirtualFileSystem::AddToSearchPath(root))
        return nullptr;
    window = bench::OpenGameWindow("dialog benchmark");
    return window;
}

// The game's start scene under a manager, with the dialog open at the root.
std::unique_ptr<SceneManager> LoadMenu(Window* window)
{
    QuietOutput quiet;
    std::unique_ptr<SceneManager> manager(new SceneManager());
    RegisterTypes(manager.get());
    CfoDocument start;
    if (!start.Load("scenes/start.cfo"))
        return nullptr;
    manager->ParseScene(&start, manager.get());
    manager->RegisterScene(manager.get());
    for (const char* button : {"continue_button", "open_editor_button", "load_scene_button"})
        manager->Post(new GUIEvent(button, 1));
    for (int i = 0; i < 4; ++i)
        RunFrame(manager.get(), window);
    return manager;
}

GUIFileWindow* Dialog(SceneManager* manager)
{
    return static_cast<GUIFileWindow*>(manager->FindEntity("file_open_scene"));
}

// A row of the list, as the list reports it.
void Choose(GUIFileWindow* dialog, const std::string& text)
{
    GUIListEvent event("file_list", 1, text);
    dialog->OnGUIListEvent(&event);
}

// The folder's names from the file system's own enumeration (second
// argument 0), with a type query for each name (1), and the typed listing
// the dialog uses (2): the floor under a listing.
void BM_Enumerate(benchmark::State& state)
{
    if (OpenOnce() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    const std::string folder = state.range(0) == 0 ? "files/" : "folders/";
    const int64_t kind = state.range(1);
    for (auto _ : state) {
        size_t count = 0;
        int folders = 0;
        if (kind == 2) {
            const std::vector<VirtualFileSystem::FolderEntry> entries =
                VirtualFileSystem::ListFolder(folder);
            count = entries.size();
            for (const VirtualFileSystem::FolderEntry& entry : entries)
                folders += entry.folder ? 1 : 0;
        } else {
            const std::vector<std::string> names = VirtualFileSystem::EnumerateFiles(folder);
            count = names.size();
            if (kind == 1)
                for (const std::string& name : names)
                    folders += VirtualFileSystem::IsDirectory(folder + name) ? 1 : 0;
        }
        benchmark::DoNotOptimize(folders);
        if (count != static_cast<size_t>(kEntries))
            state.SkipWithError("wrong entry count");
    }
    state.SetLabel(folder + (kind == 1 ? " with types" : kind == 2 ? " listing" : ""));
}

// The window, the menu and its open dialog for one benchmark.
struct DialogRun
{
    Window* window = nullptr;
    std::unique_ptr<SceneManager> manager;
    GUIFileWindow* dialog = nullptr;
};

// False, with the benchmark skipped, when the window or the dialog is missing.
bool StartDialog(benchmark::State& state, DialogRun& run)
{
    run.window = OpenOnce();
    if (run.window == nullptr) {
        state.SkipWithError("no window");
        return false;
    }
    run.manager = LoadMenu(run.window);
    run.dialog = run.manager ? Dialog(run.manager.get()) : nullptr;
    if (run.dialog == nullptr || run.dialog->GetFileList() == nullptr) {
        state.SkipWithError("no dialog");
        return false;
    }
    return true;
}

// Entering the folder and going back up: two listings, the root's small.
void BM_ListFolder(benchmark::State& state)
{
    DialogRun run;
    if (!StartDialog(state, run))
        return;
    SceneManager* manager = run.manager.get();
    GUIFileWindow* dialog = run.dialog;
    const std::string folder = state.range(0) == 0 ? "files/" : "folders/";
    for (auto _ : state) {
        Choose(dialog, folder);
        if (dialog->GetFileList()->GetItems().size() != kEntries + 1u)
            state.SkipWithError("wrong row count");
        Choose(dialog, "../");
    }
    state.SetLabel(folder);
    manager->DestroyScene(0, manager);
}

// Whole menu frames with the dialog showing the folder, its list scrolled to
// the middle and the pointer over it.
void BM_MenuFrame(benchmark::State& state)
{
    DialogRun run;
    if (!StartDialog(state, run))
        return;
    SceneManager* manager = run.manager.get();
    GUIFileWindow* dialog = run.dialog;
    Choose(dialog, state.range(0) == 0 ? "files/" : "folders/");
    GUIList* list = dialog->GetFileList();
    list->SetScroll(list->GetMaxScroll() / 2);
    for (auto _ : state) {
        RunFrame(manager, run.window);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) == 0 ? "files/" : "folders/");
    manager->DestroyScene(0, manager);
}

} // namespace

BENCHMARK(BM_Enumerate)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
