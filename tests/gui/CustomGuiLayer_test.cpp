#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "GuiTestSupport.h"
#include "gui/CustomGuiLayer.h"
#include "gui/GUICursor.h"

namespace {

// The menu of the game's start scene, with markers for the objects of other
// parts of the game that the menu looks up.
const char* const Menu =
    "CustomGuiLayer={ name=\"MainGUILayer\"; pos=512,384; z_index=10;"
    "  GUICursor={ size=32,32; z_index=1000; }"
    "  GUIWindow={ name=\"bootup_window\"; GUIButton={ name=\"continue_button\"; } }"
    "  GUIWindow={ name=\"main_window\"; visible=0;"
    "    GUIButton={ name=\"play_button\"; } GUIButton={ name=\"credits_button\"; }"
    "    GUIButton={ name=\"open_editor_button\"; } GUIButton={ name=\"exit_button\"; } }"
    "  GUIWindow={ name=\"credits_window\"; visible=0;"
    "    GUIButton={ name=\"credits_close_button\"; } }"
    "  GUIWindow={ name=\"editor_window\"; visible=0;"
    "    GUIButton={ name=\"load_scene_button\"; } GUIButton={ name=\"delete_button\"; } }"
    "}"
    "Marker={ name=\"GameGUILayer\"; visible=0; }"
    "Marker={ name=\"file_open_scene\"; visible=0; }"
    "Marker={ name=\"main_player\"; }";

// These are the names whose visibility the table test compares before and after each click.
const char* const Watched[] = {
    "MainGUILayer", "bootup_window",  "main_window", "credits_window", "editor_window",
    "play_button",  "credits_button", "exit_button", "GameGUILayer",   "file_open_scene",
};

class LayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Deleted is a counter shared by every test, so it is zeroed before this scene is built.
        Marker::Deleted = 0;
        scene.Build(Menu);
        layer = scene.Find<CustomGuiLayer>("MainGUILayer");
        ASSERT_NE(layer, nullptr);
        // The probe is created after the layer has subscribed, so the layer handles each event
        // first.
        probe.reset(new EventProbe(scene.Events()));
    }
    void TearDown() override { probe.reset(); }

    std::map<std::string, bool> Flags() const
    {
        std::map<std::string, bool> flags;
        for (const char* name : Watched)
            flags[name] = scene.Find<Entity>(name)->Entity::IsVisible();
        return flags;
    }
    bool Click(const std::string& sender, int type = 1)
    {
        scene.Events()->Post(new GUIEvent(sender, type));
        // Deliver returns false when a handler ends the tick, as exit_button does.
        return scene.Deliver();
    }

    GuiScene scene;
    CustomGuiLayer* layer = nullptr;
    std::unique_ptr<EventProbe> probe;
};

TEST_F(LayerTest, ClicksChangeVisibilityAndPostEvents)
{
    struct Case
    {
        const char* sender;
        // hideFirst names are hidden before the click and are expected to be visible again after
        // it. changed overrides the expected visibility for specific names, and posted lists the
        // events that follow the click's own echo.
        std::vector<const char*> hideFirst;
        std::map<std::string, bool> changed;
        std::vector<std::string> posted;
    };
    const std::string level = CustomGuiLayer::LevelFile;
    // The load_button row expects nothing because no game_scene marker exists in this menu.
    const Case cases[] = {
        {"continue_button", {}, {{"bootup_window", false}, {"main_window", true}}, {}},
        {"credits_button",
         {},
         {{"credits_window", true},
          {"play_button", false},
          {"credits_button", false},
          {"exit_button", false}},
         {}},
        {"credits_close_button", {"play_button", "exit_button"}, {}, {}},
        {"open_editor_button", {}, {{"editor_window", true}}, {}},
        {"load_button", {}, {}, {}}, // no level loaded: the menu stays
        {"load_scene_button", {}, {{"file_open_scene", true}}, {}},
        {"delete_button", {}, {}, {"delete main_player"}},
        {"play_button",
         {},
         {{"GameGUILayer", true}, {"MainGUILayer", false}},
         {"load " + level, "resume 1"}},
        {"no_such_button", {}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new scene per row keeps the visibility changed by one click from reaching the next
        // row.
        GuiScene fresh;
        fresh.Build(Menu);
        EventProbe probe(fresh.Events());
        for (const char* name : c.hideFirst)
            fresh.Find<Entity>(name)->SetVisible(false);
        std::map<std::string, bool> expected;
        for (const char* name : Watched)
            expected[name] = fresh.Find<Entity>(name)->Entity::IsVisible();
        // The click is expected to show the hidden-first names again. For credits_close_button,
        // that restores play_button and exit_button.
        for (const char* name : c.hideFirst)
            expected[name] = true;
        for (const auto& change : c.changed)
            expected[change.first] = change.second;

        fresh.Events()->Post(new GUIEvent(c.sender, 1));
        EXPECT_TRUE(fresh.Deliver()) << c.sender;
        for (const char* name : Watched)
            EXPECT_EQ(fresh.Find<Entity>(name)->Entity::IsVisible(), expected[name])
                << c.sender << ": " << name;
        // The probe logs the posted GUI event itself first, with type 1, and then whatever the
        // layer posted while handling it.
        std::vector<std::string> posted = {"gui " + std::string(c.sender) + " 1"};
        posted.insert(posted.end(), c.posted.begin(), c.posted.end());
        EXPECT_EQ(probe.log, posted) << c.sender;
    }
}

TEST_F(LayerTest, EditorButtonToggles)
{
    Click("open_editor_button");
    Click("open_editor_button");
    // A second click hides the editor window again.
    EXPECT_FALSE(scene.Visible("editor_window"));
}

TEST_F(LayerTest, ExitEndsTheTickBeforeLaterHandlers)
{
    // Exit ends the tick inside the layer's handler, so Deliver returns false.
    EXPECT_FALSE(Click("exit_button"));
    // The probe subscribed after the layer never saw the click.
    EXPECT_TRUE(probe->log.empty());
}

TEST_F(LayerTest, CursorShownAndHiddenByAnySenderAlsoWhileTheMenuIsHidden)
{
    layer->SetVisible(false);
    // Type 2 hides the cursor and type 3 shows it, whatever the sender. Both work even while the
    // layer is hidden.
    EXPECT_TRUE(Click("exit_button", 2));
    EXPECT_FALSE(layer->GetCursor()->IsVisible());
    EXPECT_TRUE(Click("hud", 3));
    EXPECT_TRUE(layer->GetCursor()->IsVisible());
}

TEST_F(LayerTest, PlayShowsTheCursorAndResumesOnlyWithoutAVisibleIntro)
{
    const struct
    {
        const char* intro;
        bool resumes;
    } cases[] = {
        {"", true},
        {"Marker={ name=\"intro_window\"; visible=0; }", true},
        {"Marker={ name=\"intro_window\"; }", false},
    };
    // The empty intro builds nothing extra. A hidden intro_window still lets play resume, and only
    // a visible one blocks the "resume 1" event.
    for (const auto& c : cases) {
        GuiScene fresh;
        fresh.Build(Menu);
        fresh.Build(c.intro);
        EventProbe probe(fresh.Events());
        CustomGuiLayer* menu = fresh.Find<CustomGuiLayer>("MainGUILayer");
        menu->GetCursor()->SetVisible(false);
        fresh.Events()->Post(new GUIEvent("play_button", 1));
        fresh.Deliver();
        EXPECT_TRUE(menu->GetCursor()->IsVisible()) << c.intro;
        const bool resumed =
            std::find(probe.log.begin(), probe.log.end(), "resume 1") != probe.log.end();
        EXPECT_EQ(resumed, c.resumes) << c.intro;
    }
}

// "load_button" enters a level opened through the dialog as Play enters its
// own, without loading anything; with no level nothing happens.
TEST_F(LayerTest, LoadButtonEntersTheLevelThatIsLoaded)
{
    const struct
    {
        const char* extra;
        bool hud;
        std::vector<std::string> posted;
    } cases[] = {
        {"", false, {}},
        {"Marker={ name=\"game_scene\"; }", true, {"resume 1"}},
        {"Marker={ name=\"game_scene\"; } Marker={ name=\"intro_window\"; }", true, {}},
    };
    for (const auto& c : cases) {
        GuiScene fresh;
        fresh.Build(Menu);
        fresh.Build(c.extra);
        EventProbe probe(fresh.Events());
        CustomGuiLayer* menu = fresh.Find<CustomGuiLayer>("MainGUILayer");
        menu->GetCursor()->SetVisible(false);
        fresh.Events()->Post(new GUIEvent("load_button", 1));
        fresh.Deliver();
        EXPECT_EQ(fresh.Visible("MainGUILayer"), !c.hud) << c.extra;
        EXPECT_EQ(fresh.Find<Entity>("GameGUILayer")->Entity::IsVisible(), c.hud) << c.extra;
        EXPECT_EQ(menu->GetCursor()->IsVisible(), c.hud) << c.extra;
        std::vector<std::string> posted = {"gui load_button 1"};
        posted.insert(posted.end(), c.posted.begin(), c.posted.end());
        EXPECT_EQ(probe.log, posted) << c.extra;
    }
}

// The game's own menu, from the start scene (without its video, which needs
// a window): the file dialog opens where the credits window is, and a click
// on its Cancel there closes the dialog and presses nothing else.
TEST(StartMenu, ACancelClickOverTheCreditsReachesOnlyTheDialog)
{
    std::ifstream file(TARNHAL_SOURCE_DIR "/data/scenes/start.cfo");
    std::string text, line;
    bool inMenu = false;
    while (std::getline(file, line)) {
        // inMenu latches once the first line starting with CustomGuiLayer={ is seen, and every
        // later line is kept except those naming GUIVideo.
        inMenu = inMenu || line.rfind("CustomGuiLayer={", 0) == 0;
        if (inMenu && line.find("GUIVideo=") == std::string::npos)
            text += line + "\n";
    }
    ASSERT_FALSE(text.empty());
    // Building the scene prints output. It is captured here and thrown away so that it does not
    // clutter the test log.
    testing::internal::CaptureStdout();
    GuiScene scene;
    scene.Build(text);
    testing::internal::GetCapturedStdout();
    EventProbe probe(scene.Events());
    // These clicks open the main window, then the credits, then the editor, and then the file
    // dialog, each through the layer's handler.
    for (const char* button :
         {"continue_button", "credits_button", "open_editor_button", "load_scene_button"}) {
        scene.Events()->Post(new GUIEvent(button, 1));
        scene.Deliver();
    }
    ASSERT_TRUE(scene.Visible("file_open_scene"));
    EXPECT_FALSE(scene.Visible("credits_window"));
    EXPECT_TRUE(scene.Visible("play_button"));

    // A point on both buttons.
    auto* cancel = scene.Find<GUIElement>("cancel_file_button");
    auto* close = scene.Find<GUIElement>("credits_close_button");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(close, nullptr);
    // Positions are centres and sizes are full extents, so the overlap of the two buttons runs
    // from the larger left edge to the smaller right edge, and likewise for top and bottom.
    const float left = std::max(cancel->GetScreenPos().x - cancel->GetSize().x / 2,
                                close->GetScreenPos().x - close->GetSize().x / 2);
    const float right = std::min(cancel->GetScreenPos().x + cancel->GetSize().x / 2,
                                 close->GetScreenPos().x + close->GetSize().x / 2);
    const float top = std::max(cancel->GetScreenPos().y - cancel->GetSize().y / 2,
                               close->GetScreenPos().y - close->GetSize().y / 2);
    const float bottom = std::min(cancel->GetScreenPos().y + cancel->GetSize().y / 2,
                                  close->GetScreenPos().y + close->GetSize().y / 2);
    // The overlap must be non-empty, or the click would not test two stacked buttons.
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    probe.log.clear();
    // The motion is delivered on its own first so that hover is settled before the press.
    // release() hands the raw event pointer over, just as the GUI events are posted with new.
    scene.Events()->Post(Motion((left + right) / 2, (top + bottom) / 2).release());
    scene.Deliver();
    scene.Events()->Post(Press(1).release());
    scene.Events()->Post(Release(1).release());
    scene.Deliver();
    // Only the dialog's Cancel button reacts; credits_close_button underneath it is not pressed.
    EXPECT_EQ(probe.log, std::vector<std::string>{"gui cancel_file_button 1"});
    EXPECT_FALSE(scene.Visible("file_open_scene"));
    EXPECT_FALSE(scene.Visible("credits_window"));

    // Credits opened while the dialog is open take the dialog away.
    scene.Events()->Post(new GUIEvent("load_scene_button", 1));
    scene.Events()->Post(new GUIEvent("credits_button", 1));
    scene.Deliver();
    EXPECT_TRUE(scene.Visible("credits_window"));
    EXPECT_FALSE(scene.Visible("file_open_scene"));
}

TEST_F(LayerTest, LevelFileOfTheReleaseBuild)
{
    EXPECT_STREQ(CustomGuiLayer::LevelFile, "scenes/map.cfo");
}

TEST_F(LayerTest, OnlyTheSceneFileWindowLoadsAScene)
{
    // The third argument is the path that is loaded. The event from other_window is ignored, so
    // only file_open_scene triggers "load".
    scene.Events()->Post(new GUIFileWindowEvent("file_open_scene", "map.cfo", "scenes/map.cfo"));
    scene.Events()->Post(new GUIFileWindowEvent("other_window", "x.cfo", "scenes/x.cfo"));
    scene.Deliver();
    EXPECT_EQ(probe->log, std::vector<std::string>{"load scenes/map.cfo"});
}

TEST_F(LayerTest, MotionMovesTheCursorOfAHiddenMenu)
{
    layer->SetVisible(false);
    // The cursor follows the mouse even while its layer is hidden.
    scene.Events()->Post(Motion(300.0f, 200.0f).release());
    scene.Deliver();
    EXPECT_VEC(layer->GetCursor()->GetPos(), 300.0f, 200.0f);
}

TEST_F(LayerTest, EachFrameQueuesTheLayerThenTheCursor)
{
    FrameEvent frame(0.01f, 1.0f, scene.manager.get(), nullptr);
    layer->OnFrameEvent(&frame);
    // A visible layer queues itself and its cursor, giving 2. A hidden one queues only the cursor,
    // so the total rises to 3.
    EXPECT_EQ(scene.manager->GetRenderQueue()->GetCount(), 2u);
    layer->SetVisible(false);
    layer->OnFrameEvent(&frame);
    EXPECT_EQ(scene.manager->GetRenderQueue()->GetCount(), 3u);
}

TEST_F(LayerTest, RegisterNumbersTheSubtreeFromTheLayersZ)
{
    // Registration numbers the subtree in pre-order from the layer's 10: bootup_window 11,
    // continue_button 12, main_window 13, its four buttons 14 to 17, credits_window 18,
    // credits_close_button 19, editor_window 20, load_scene_button 21 and delete_button 22. The
    // cursor keeps the 1000 from its own node.
    EXPECT_EQ(layer->GetZIndex(), 10.0f);
    EXPECT_EQ(scene.Find<Entity>("bootup_window")->GetZIndex(), 11.0f);
    EXPECT_EQ(scene.Find<Entity>("continue_button")->GetZIndex(), 12.0f);
    EXPECT_EQ(scene.Find<Entity>("delete_button")->GetZIndex(), 22.0f);
    EXPECT_EQ(layer->GetCursor()->GetZIndex(), 1000.0f);
}

TEST_F(LayerTest, TwoDeleteClicksDeleteThePlayerOnce)
{
    // Registering the manager on the event queue lets it receive the delete events that the layer
    // posts.
    scene.manager->Register(scene.Events(), scene.manager.get(), nullptr);
    scene.Events()->Post(new GUIEvent("delete_button", 1));
    scene.Events()->Post(new GUIEvent("delete_button", 1));
    scene.Deliver();
    // Each click queues a deletion, but cleanup deletes the player only once.
    EXPECT_EQ(scene.manager->GetPendingDeletionCount(), 2u);
    scene.manager->CleanUpObjects();
    EXPECT_EQ(Marker::Deleted, 1);
    EXPECT_EQ(scene.Find<Entity>("main_player"), nullptr);
    // The menu goes on working.
    EXPECT_TRUE(Click("delete_button"));
    scene.manager->CleanUpObjects();
    EXPECT_EQ(Marker::Deleted, 1);
}

} // namespace
