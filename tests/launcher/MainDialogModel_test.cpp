/*
 * Runs MainDialogModel against FakeDisplayModes and a LauncherSettings that the model edits by
 * reference. Initialise builds the mode list and the preselection from the settings. SelectMode
 * and SetFullscreenChecked change only the model's own state. Play alone copies the size and the
 * check box into the settings and sets playRequested; Exit and Enter also finish the dialog, and
 * the tests fix what each leaves behind.
 */
#include "FakeDisplayModes.h"
#include "MainDialogModel.h"

#include <gtest/gtest.h>

namespace {

// 640 x 480, 800 x 600 and 1024 x 768, each at two colour depths.
FakeDisplayModes TwoDepths()
{
    return FakeDisplayModes(
        {{640, 480}, {640, 480}, {800, 600}, {800, 600}, {1024, 768}, {1024, 768}});
}

// Keeps only the display text of each entry, so the whole list order can be compared as one
// vector.
std::vector<std::string> Texts(const MainDialogModel& model)
{
    std::vector<std::string> texts;
    for (const DisplayModeEntry& entry : model.Modes())
        texts.push_back(entry.text);
    return texts;
}

}

TEST(MainDialogModel, ModesCollapseBySizeInByteOrder)
{
    FakeDisplayModes modes = TwoDepths();
    LauncherSettings settings;
    MainDialogModel model(settings, modes);
    model.Initialise();
    // Six modes collapse to three, one per size, sorted as text: "1024 x 768" comes before "640 x
    // 480" because '1' sorts before '6'.
    EXPECT_EQ(Texts(model), (std::vector<std::string>{"1024 x 768", "640 x 480", "800 x 600"}));
    EXPECT_EQ(model.Modes()[0].mode.width, 1024);
    EXPECT_EQ(model.Modes()[0].mode.height, 768);

    // With the same settings but other modes, the list follows the source passed in, and "1280 x
    // 1024" again sorts ahead of "800 x 600".
    FakeDisplayModes more({{800, 600}, {1280, 1024}});
    MainDialogModel second(settings, more);
    second.Initialise();
    EXPECT_EQ(Texts(second), (std::vector<std::string>{"1280 x 1024", "800 x 600"}));
}

TEST(MainDialogModel, PreselectsTheConfiguredSize)
{
    struct Case
    {
        int width, height;
        int selected;
    };
    // Expected indexes are positions in the sorted list: 1024 x 768 at 0, 640 x 480 at 1, 800 x
    // 600 at 2. A size that is not offered, including the swapped 768 x 1024, gives -1.
    const Case cases[] = {
        {1024, 768, 0}, {800, 600, 2}, {640, 480, 1}, {1000, 700, -1}, {768, 1024, -1}};
    FakeDisplayModes modes = TwoDepths();
    for (const Case& c : cases) {
        LauncherSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        MainDialogModel model(settings, modes);
        model.Initialise();
        EXPECT_EQ(model.SelectedMode(), c.selected) << c.width << " x " << c.height;
    }
}

TEST(MainDialogModel, PlayTakesSelectionAndCheckBox)
{
    FakeDisplayModes modes = TwoDepths();
    LauncherSettings settings;
    MainDialogModel model(settings, modes);
    model.Initialise();
    // Default settings leave the box unchecked; the Exit test below shows the default size is 800
    // x 600.
    EXPECT_FALSE(model.IsFullscreenChecked());
    model.SelectMode(0);
    model.SetFullscreenChecked(true);
    EXPECT_FALSE(settings.fullscreen) << "the check box reaches the settings only with Play";
    model.Play();
    EXPECT_TRUE(model.IsFinished());
    EXPECT_TRUE(settings.playRequested);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_EQ(settings.width, 1024);
    EXPECT_EQ(settings.height, 768);
}

TEST(MainDialogModel, PlayWithoutSelectionKeepsConfiguredSize)
{
    FakeDisplayModes modes = TwoDepths();
    LauncherSettings settings;
    settings.width = 1000;
    settings.height = 700;
    settings.fullscreen = true;
    MainDialogModel model(settings, modes);
    model.Initialise();
    EXPECT_TRUE(model.IsFullscreenChecked());
    // Index 7 is past the three entries and leaves no selection, so Play below must keep the
    // configured 1000 x 700.
    model.SelectMode(7);
    EXPECT_EQ(model.SelectedMode(), -1);
    model.Play();
    EXPECT_EQ(settings.width, 1000);
    EXPECT_EQ(settings.height, 700);
}

TEST(MainDialogModel, ExitChangesNoSetting)
{
    FakeDisplayModes modes = TwoDepths();
    LauncherSettings settings;
    MainDialogModel model(settings, modes);
    model.Initialise();
    model.SelectMode(0);
    model.SetFullscreenChecked(true);
    // Exit finishes the dialog but discards the chosen mode and the checked box, so the settings
    // keep 800 x 600 and windowed.
    model.Exit();
    EXPECT_TRUE(model.IsFinished());
    EXPECT_FALSE(settings.playRequested);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
}

TEST(MainDialogModel, NoModesGiveAnEmptyList)
{
    FakeDisplayModes modes;
    LauncherSettings settings;
    MainDialogModel model(settings, modes);
    model.Initialise();
    EXPECT_TRUE(model.Modes().empty());
    EXPECT_EQ(model.SelectedMode(), -1);
}

TEST(MainDialogModel, EnterPressesTheFocusedButtonElsePlay)
{
    struct Case
    {
        MainDialogControl focused;
        MainDialogControl pressed;
        bool finished;
        bool play;
    };
    // Exit and Play press themselves, and Configuration is pressed without finishing. Focus on the
    // check box, the mode list or nothing falls through to Play. Each case checks the box first,
    // so fullscreen in the settings shows whether Play ran.
    const Case cases[] = {
        {MainDialogControl::Exit, MainDialogControl::Exit, true, false},
        {MainDialogControl::Configuration, MainDialogControl::Configuration, false, false},
        {MainDialogControl::Play, MainDialogControl::Play, true, true},
        {MainDialogControl::Fullscreen, MainDialogControl::Play, true, true},
        {MainDialogControl::ModeList, MainDialogControl::Play, true, true},
        {MainDialogControl::None, MainDialogControl::Play, true, true},
    };
    FakeDisplayModes modes = TwoDepths();
    for (const Case& c : cases) {
        LauncherSettings settings;
        MainDialogModel model(settings, modes);
        model.Initialise();
        model.SetFullscreenChecked(true);
        // The enum is printed as an int so that a failure names its focus case.
        int focused = static_cast<int>(c.focused);
        EXPECT_EQ(model.Enter(c.focused), c.pressed) << focused;
        EXPECT_EQ(model.IsFinished(), c.finished) << focused;
        EXPECT_EQ(settings.playRequested, c.play) << focused;
        EXPECT_EQ(settings.fullscreen, c.play) << "Play takes the check box: " << focused;
    }
}
