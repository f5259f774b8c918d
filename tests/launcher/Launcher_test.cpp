/*
 * Runs the whole Launcher against a configuration file in a scratch folder, with a scripted user,
 * fixed display modes and a recording process starter in place of the real ones. Each test writes
 * the file and runs a script on the main dialog model, which may open the config dialog through
 * Configure. It then checks the file's text, the exit status, the started program and the messages
 * shown. The cases cover Play saving and starting, Exit and unchanged values keeping the file byte
 * for byte, files that failed to load, failed saves and starts, a missing display, and leftovers
 * of killed saves.
 */
#include "ConfigDialogModel.h"
#include "FakeDisplayModes.h"
#include "KeyBindingTable.h"
#include "Launcher.h"
#include "LauncherTest_helpers.h"
#include "LauncherUi.h"
#include "MainDialogModel.h"
#include "ProcessStarter.h"
#include "core/CfoDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stands in for the user: runs a script against the dialog models.
class ScriptedUi : public LauncherUi
{
public:
    using Script = std::function<void(MainDialogModel&, LauncherSettings&, KeyBindingTable&)>;

    // With canShow false, RunMainDialog fails without running the script, so a null script is
    // allowed then.
    explicit ScriptedUi(Script script, bool canShow = true)
        : mScript(std::move(script)), mCanShow(canShow)
    {}

    // Only noDisplay decides here; mCanShow plays no part.
    bool CanShow(std::string* reason) const override
    {
        if (!noDisplay.empty() && reason != nullptr)
            *reason = noDisplay;
        return noDisplay.empty();
    }
    bool RunMainDialog(MainDialogModel& model, LauncherSettings& settings,
                       KeyBindingTable& bindings) override
    {
        if (!mCanShow)
            return false;
        ++dialogs;
        mScript(model, settings, bindings);
        // The launcher sees the dialog as run only if the script finished it with Play or Exit.
        return model.IsFinished();
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    int dialogs = 0;
    std::vector<std::string> messages;
    // When set, there is no display and this is the reason.
    std::string noDisplay;

private:
    Script mScript;
    bool mCanShow;
};

class FakeStarter : public ProcessStarter
{
public:
    explicit FakeStarter(bool succeeds = true) : mSucceeds(succeeds) {}

    // Records each call as "<program> in <folder>". When set to fail, it gives an error in the
    // launcher's message form.
    bool Start(const std::string& program, const std::string& folder, std::string* error) override
    {
        starts.push_back(program + " in " + folder);
        if (!mSucceeds && error != nullptr)
            *error = "Could not start '" + program + "': No such file or directory";
        return mSucceeds;
    }

    std::vector<std::string> starts;

private:
    bool mSucceeds;
};

// The values that matter are 800 x 600 windowed, advanced shading on and the usual keys bound. The
// comment and the quoted require must survive a rewrite.
const char* const kConfiguration =
    "// Tarnhal configuration\n"
    "Window={ fullscreen=0; width=800; height=600; multisample=0; }\n"
    "SceneManager={ r_debug=0; r_advanced_shading=1; r_particle_rain=0;\n"
    "  k_action_forward=w; k_action_back=s; k_action_stafe_left=a; k_action_stafe_right=d;\n"
    "  k_action_hit=space; require=\"scenes/start.cfo\"; }\n";

FakeDisplayModes StandardModes()
{
    // Each size appears twice, in increasing order.
    return FakeDisplayModes(
        {{640, 480}, {640, 480}, {800, 600}, {800, 600}, {1024, 768}, {1024, 768}});
}

// The configuration's text as the launcher saves it.
std::string Saved(const std::string& text)
{
    // Parse then Serialize gives the layout the launcher writes, so two texts can be compared
    // apart from their own spacing.
    CfoDocument document;
    EXPECT_TRUE(document.Parse(text));
    std::string saved;
    document.Serialize(saved);
    return saved;
}

std::string Child(const std::string& fileText, const std::string& node, const std::string& key)
{
    // Value of one child of a top-level node in the text, or "<missing>" when the node or the
    // child is absent.
    CfoDocument document;
    EXPECT_TRUE(document.Parse(fileText));
    CfoNode* parent = document.FindChild(node);
    CfoNode* child = parent != nullptr ? parent->FindChild(key) : nullptr;
    return child != nullptr ? child->GetValue() : "<missing>";
}

int Position(const std::vector<ListItem>& items, const std::string& text)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == text)
            return static_cast<int>(i);
    }
    return -1;
}

// Binds Move forward to Space and unchecks "Advanced shading" with "Ok".
void Configure(LauncherSettings& settings, KeyBindingTable& bindings)
{
    ConfigDialogModel config(settings, bindings);
    config.Initialise();
    config.SelectAction(Position(config.Actions(), "Move forward (W)"));
    config.SelectKey(Position(config.Keys(), "Space"));
    config.SetAdvancedShadingChecked(false);
    config.Ok();
}

struct Fixture
{
    // An empty text leaves no file, which the load-failure cases use as a missing file.
    explicit Fixture(const std::string& text)
        : folder(ScratchFolder()), path(folder + "/conf_pc.cfo")
    {
        if (!text.empty()) {
            EXPECT_TRUE(WriteFile(path, text));
        }
    }

    int Run(ScriptedUi& ui, FakeStarter& starter)
    {
        // Each run builds a fresh Launcher, but the bindings table lives in the fixture, so
        // scripts and checks share it.
        FakeDisplayModes modes = StandardModes();
        Launcher launcher(ui, modes, starter, bindings, path);
        return launcher.Run();
    }

    std::string folder;
    std::string path;
    KeyBindingTable bindings;
};

}

TEST(Launcher, PlayWritesTheChoicesBackThenStartsTheGame)
{
    Fixture fixture(kConfiguration);
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings& settings, KeyBindingTable& bindings) {
        EXPECT_FALSE(main.IsFullscreenChecked());
        // The configured 800 x 600 is preselected.
        EXPECT_EQ(main.Modes()[main.SelectedMode()].text, "800 x 600");
        Configure(settings, bindings);
        // Index 0 is checked below as 1024 x 768.
        main.SelectMode(0);
        main.SetFullscreenChecked(true);
        main.Play();
    });
    FakeStarter starter;
    EXPECT_EQ(fixture.Run(ui, starter), 0);

    std::string text = ReadFile(fixture.path);
    EXPECT_EQ(Child(text, "Window", "fullscreen"), "1");
    EXPECT_EQ(Child(text, "Window", "width"), "1024");
    EXPECT_EQ(Child(text, "Window", "height"), "768");
    EXPECT_EQ(Child(text, "SceneManager", "k_action_forward"), "space");
    EXPECT_EQ(Child(text, "SceneManager", "k_action_back"), "s");
    // Configure unchecked advanced shading; particle rain keeps the value read from the file.
    EXPECT_EQ(Child(text, "SceneManager", "r_advanced_shading"), "0");
    EXPECT_EQ(Child(text, "SceneManager", "r_particle_rain"), "0");
    // The quoted value survives the rewrite.
    EXPECT_EQ(Child(text, "SceneManager", "require"), "scenes/start.cfo");
    // The game is started as bin/Tarnhal in the folder bin.
    EXPECT_EQ(starter.starts, (std::vector<std::string>{"bin/Tarnhal in bin"}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Launcher, SizeMissingFromTheModesIsWrittenBackUnchanged)
{
    Fixture fixture("Window={ width=1000; height=700; }\nSceneManager={ r_debug=0; }\n");
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) {
        // 1000 x 700 is not among the modes, so none is selected and the size is written back as
        // it was read.
        EXPECT_EQ(main.SelectedMode(), -1);
        main.SetFullscreenChecked(true);
        main.Play();
    });
    FakeStarter starter;
    EXPECT_EQ(fixture.Run(ui, starter), 0);
    // Nothing is added: no "fullscreen", no key bindings, no render options;
    // so nothing changed and the file keeps its own layout.
    EXPECT_EQ(ReadFile(fixture.path),
              "Window={ width=1000; height=700; }\nSceneManager={ r_debug=0; }\n");
}

TEST(Launcher, ExitLeavesTheFileAsItIs)
{
    Fixture fixture(kConfiguration);
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings& settings, KeyBindingTable& bindings) {
        Configure(settings, bindings);
        main.SelectMode(1);
        main.SetFullscreenChecked(true);
        main.Exit();
    });
    FakeStarter starter;
    EXPECT_EQ(fixture.Run(ui, starter), 0);
    // Exit writes nothing, although the script changed bindings, mode and fullscreen.
    EXPECT_EQ(ReadFile(fixture.path), kConfiguration) << "comment and layout kept";
    EXPECT_TRUE(starter.starts.empty());
}

TEST(Launcher, PlayRewritesTheFileOnlyWhenAValueChanges)
{
    using Step = std::function<void(MainDialogModel&, LauncherSettings&, KeyBindingTable&)>;
    struct Case
    {
        const char* name;
        Step step;
        bool rewritten;
    };
    // Cases that end with the file's own values keep it byte for byte. "configured mode selected
    // again" expects index 2 to name the 800 x 600 already in the file.
    const Case cases[] = {
        {"nothing touched", [](MainDialogModel&, LauncherSettings&, KeyBindingTable&) {}, false},
        {"configured mode selected again",
         [](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) { main.SelectMode(2); },
         false},
        {"binding changed and changed back",
         [](MainDialogModel&, LauncherSettings& settings, KeyBindingTable& bindings) {
             ConfigDialogModel config(settings, bindings);
             config.Initialise();
             config.SelectAction(Position(config.Actions(), "Move forward (W)"));
             config.SelectKey(Position(config.Keys(), "Space"));
             config.SelectKey(Position(config.Keys(), "W"));
             config.Ok();
         },
         false},
        {"fullscreen checked",
         [](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) {
             main.SetFullscreenChecked(true);
         },
         true},
        {"binding and render option changed",
         [](MainDialogModel&, LauncherSettings& settings, KeyBindingTable& bindings) {
             Configure(settings, bindings);
         },
         true},
    };
    for (const Case& c : cases) {
        Fixture fixture(kConfiguration);
        const Step& step = c.step;
        ScriptedUi ui(
            [&step](MainDialogModel& main, LauncherSettings& settings, KeyBindingTable& bindings) {
                step(main, settings, bindings);
                main.Play();
            });
        FakeStarter starter;
        EXPECT_EQ(fixture.Run(ui, starter), 0) << c.name;
        std::string text = ReadFile(fixture.path);
        EXPECT_EQ(text == kConfiguration, !c.rewritten) << c.name;
        // A rewritten file is in the serializer's layout; a file left alone still holds the
        // original values.
        EXPECT_EQ(Saved(text), c.rewritten ? text : Saved(kConfiguration)) << c.name;
        // Play starts the game whether or not the file was rewritten.
        EXPECT_EQ(starter.starts.size(), 1u) << c.name;
    }
}

TEST(Launcher, FileThatDidNotLoadIsNeverSavedOver)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool play;
    };
    // Empty text means no file at all; the other two texts fail to parse.
    const Case cases[] = {
        {"missing file, Exit", "", false},
        {"missing file, Play", "", true},
        {"unbalanced braces, Play", "Window={ width=1024; \nSceneManager={ r_debug=0; }\n", true},
        {"bad nesting, Exit", "}Window={ width=1024; }{\n", false},
    };
    for (const Case& c : cases) {
        Fixture fixture(c.text);
        bool play = c.play;
        ScriptedUi ui([play](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) {
            main.SelectMode(0);
            if (play)
                main.Play();
            else
                main.Exit();
        });
        FakeStarter starter;
        // Status 1 marks the load failure even when the game starts.
        EXPECT_EQ(fixture.Run(ui, starter), 1) << c.name;
        EXPECT_EQ(ReadFile(fixture.path), c.text) << c.name;
        // A missing file is not created, and an existing one is not changed.
        EXPECT_EQ(access(fixture.path.c_str(), F_OK) == 0, c.text[0] != '\0') << c.name;
        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(ui.messages[0], "Could not read the configuration '" + fixture.path +
                                      "'; it will not be changed.");
        // The user asked to play: the game still starts and reports its own trouble.
        EXPECT_EQ(starter.starts.size(), play ? 1u : 0u) << c.name;
    }
}

TEST(Launcher, FailedSaveIsShownAndTheGameNotStarted)
{
    // Padding makes the saved text longer than the writes the limit allows.
    std::string text =
        std::string(kConfiguration) + "Padding={ p=" + std::string(8000, 'x') + "; }\n";
    Fixture fixture(text);
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) {
        main.SetFullscreenChecked(true);
        main.Play();
    });
    FakeStarter starter;
    int status;
    {
        // The limit covers only the launcher's run; the 8000 padding bytes push the saved text
        // past 4096.
        ScopedFileSizeLimit limit(4096);
        status = fixture.Run(ui, starter);
    }
    // A failed save returns 1 and the game is not started.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadFile(fixture.path), text);
    EXPECT_TRUE(starter.starts.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind("Could not save '" + fixture.path + "': ", 0), 0u)
        << ui.messages[0];
}

TEST(Launcher, ReadOnlyFileIsNotReplacedAndTheGameNotStarted)
{
    // Made read-only to keep its settings; its folder stays writable.
    Fixture fixture(kConfiguration);
    // Owner read only, with the folder writable, so a replacement could be created but must not
    // be.
    ASSERT_EQ(chmod(fixture.path.c_str(), 0444), 0);
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) {
        main.SetFullscreenChecked(true);
        main.Play();
    });
    FakeStarter starter;
    EXPECT_EQ(fixture.Run(ui, starter), 1);
    EXPECT_EQ(ReadFile(fixture.path), kConfiguration);
    struct stat info;
    ASSERT_EQ(stat(fixture.path.c_str(), &info), 0);
    // The mode stays 0444, so the file was not swapped for a new one.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Could not save '" + fixture.path +
                                                     "': Permission denied"}));
}

TEST(Launcher, FailedStartIsShown)
{
    Fixture fixture(kConfiguration);
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) {
        main.SetFullscreenChecked(true);
        main.Play();
    });
    FakeStarter starter(false);
    // The starter's error text is shown as given, and the status is 1.
    EXPECT_EQ(fixture.Run(ui, starter), 1);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               "Could not start 'bin/Tarnhal': No such file or directory"}));
    EXPECT_EQ(Child(ReadFile(fixture.path), "Window", "fullscreen"), "1")
        << "saved before the start";
}

TEST(Launcher, DialogThatCannotBeShownChangesNothing)
{
    Fixture fixture(kConfiguration);
    // The null script is never called because RunMainDialog returns false first.
    ScriptedUi ui(nullptr, false);
    FakeStarter starter;
    EXPECT_EQ(fixture.Run(ui, starter), 1);
    EXPECT_EQ(ReadFile(fixture.path), kConfiguration);
    EXPECT_TRUE(starter.starts.empty());
    // The launcher's own message when RunMainDialog returns false.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Could not show the launcher's dialog."}));
}

TEST(Launcher, WithoutADisplayPrintsOneLineAndTouchesNothing)
{
    Fixture fixture(kConfiguration);
    // The leftover matches the removal pattern, so finding it intact shows no start-up cleanup
    // ran.
    const std::string leftover = fixture.path + ".saving-Ab12Cd";
    ASSERT_TRUE(WriteFile(leftover, "half"));
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) { main.Play(); });
    ui.noDisplay = "Could not open a display: DISPLAY is not set.";
    FakeStarter starter;
    ::testing::internal::CaptureStdout();
    int status = fixture.Run(ui, starter);
    // The reason goes to standard output with a newline, not through ShowMessage.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Could not open a display: DISPLAY is not set.\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ui.dialogs, 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_EQ(ReadFile(fixture.path), kConfiguration);
    EXPECT_EQ(ReadFile(leftover), "half");
}

TEST(Launcher, LeftoverOfAKilledSaveIsRemovedAtStart)
{
    Fixture fixture(kConfiguration);
    const std::string leftover = fixture.path + ".saving-Ab12Cd";
    const std::string backup = fixture.path + ".backup";
    // A half-written leftover that matches the pattern, and a ".backup" file that does not.
    ASSERT_TRUE(WriteFile(leftover, "Window={ wid"));
    ASSERT_TRUE(WriteFile(backup, kConfiguration));
    ScriptedUi ui([](MainDialogModel& main, LauncherSettings&, KeyBindingTable&) { main.Exit(); });
    FakeStarter starter;
    // Exit returns 0 when the file loaded.
    EXPECT_EQ(fixture.Run(ui, starter), 0);
    EXPECT_NE(access(leftover.c_str(), F_OK), 0);
    EXPECT_EQ(ReadFile(backup), kConfiguration) << "only the launcher's own files go";
    EXPECT_EQ(ReadFile(fixture.path), kConfiguration);
}
