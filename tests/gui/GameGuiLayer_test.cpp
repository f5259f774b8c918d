/*
 * Tests the in-game display layer in two ways. Its static helpers, for message timing and fading,
 * gauge text and minimap symbol placement, are tested as pure functions. The layer itself is
 * tested inside a scene with a hidden menu marker and an intro window that has two buttons.
 * HudTest sends it escape keys, button clicks, gauge, minimap and message events, and drives its
 * clock by calling its frame handler with a chosen time. HudProbe records the resume, cursor and
 * camera events the layer posts back, and Take drains that record so each check sees only what the
 * last steps posted.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>

#include "GuiTestSupport.h"
#include "core/GameplayEvents.h"
#include "game/EnemyPoliceDude.h"
#include "game/Item.h"
#include "game/Player.h"
#include "gl/Window.h"
#include "gui/GameGuiLayer.h"

namespace {

// Type ids the tests give the player, enemy and item classes.
const MiniMapSenders Senders{901, 902, 903};

TEST(HudMessage, TwentyCharactersFadeInHoldAndFadeOut)
{
    // The hold is 0.013 per character: 20 characters give 0.26.
    const float hold = GameGuiLayer::HoldTime("Dude, you are hit!!!");
    EXPECT_FLOAT_EQ(hold, 0.26f);
    const struct
    {
        float t;
        float alpha;
        float drop;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},       {0.25f, 0.5f, 0.0f}, {0.5f, 1.0f, 0.0f},
        {0.75f, 1.0f, 0.0f},      {0.76f, 1.0f, 0.0f}, {1.11f, 0.5f, 64.0f},
        {1.45f, 0.0143f, 126.2f}, {1.47f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const MessageLook look = GameGuiLayer::MessageFade(c.t, hold, 0.5f, 0.7f, 768.0f);
        EXPECT_NEAR(look.alpha, c.alpha, 0.002f) << "t " << c.t;
        EXPECT_NEAR(look.drop, c.drop, 0.2f) << "t " << c.t;
    }
}

TEST(HudGauge, RoundsUp)
{
    const struct
    {
        const char* label;
        float value;
        const char* text;
    } cases[] = {
        {"Run: ", 42.3f, "Run: 43"},   {"Hlth: ", 75.0f, "Hlth: 75"}, {"Run: ", 0.0f, "Run: 0"},
        {"Run: ", 99.01f, "Run: 100"}, {"Hlth: ", 0.5f, "Hlth: 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameGuiLayer::GaugeText(c.label, c.value), c.text);
}

TEST(HudMinimap, SymbolsInsideTheDiscAreIconsFartherOnesRimArrows)
{
    const KVector2 player(100.0f, 200.0f);
    struct Case
    {
        float dx, dy, size;
        int typeId, kind;
        MapSymbol::Shape shape;
        MapSymbol::Picture picture;
        float r, g, b;
        float cx, cy, half, angle;
    };
    const Case cases[] = {
        // 400 away (80 units) with half 6: inside 95 - 6.
        {400, 0, 30, 902, 2, MapSymbol::Icon, MapSymbol::EnemyPicture, 1, 0, 0, -80, 0, 6, 0},
        {0, 400, 30, 902, 1, MapSymbol::Icon, MapSymbol::EnemyPicture, 1, 0.5f, 0, 0, 80, 6, 0},
        {0, -400, 30, 902, 0, MapSymbol::Icon, MapSymbol::EnemyPicture, 1, 1, 0, 0, -80, 6, 0},
        {10, 0, 30, 902, 7, MapSymbol::Icon, MapSymbol::EnemyPicture, 1, 1, 1, -2, 0, 6, 0},
        {0, 0, 30, 903, 1, MapSymbol::Icon, MapSymbol::HealthPicture, 1, 1, 1, 0, 0, 6, 0},
        {0, 0, 30, 903, 2, MapSymbol::Icon, MapSymbol::TargetPicture, 1, 1, 1, 0, 0, 6, 0},
        {0, 0, 30, 903, 0, MapSymbol::Icon, MapSymbol::Bound, 1, 1, 1, 0, 0, 6, 0},
        {0, 0, 30, 77, 2, MapSymbol::Icon, MapSymbol::Bound, 1, 1, 1, 0, 0, 6, 0},
        // 450 away (90 units) reaches 95 - 6: an arrow 85 out, pointing at it.
        {450, 0, 30, 902, 2, MapSymbol::Arrow, MapSymbol::ArrowPicture, 1, 1, 1, -85, 0, 10, 90},
        {0, 450, 30, 903, 1, MapSymbol::Arrow, MapSymbol::ArrowPicture, 1, 1, 1, 0, 85, 10, 0},
        {-3000, -3000, 30, 902, 2, MapSymbol::Arrow, MapSymbol::ArrowPicture, 1, 1, 1, 60.1f,
         -60.1f, 10, -135},
        // At the player's own place but too big for the disc: nothing to point at.
        {0, 0, 475, 902, 2, MapSymbol::None, MapSymbol::Bound, 1, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const MiniMapObject o{player + KVector2(c.dx, c.dy), 0.0f, c.size, c.typeId, c.kind};
        const MapSymbol s = GameGuiLayer::PlaceSymbol(o, player, Senders);
        SCOPED_TRACE(testing::Message() << "at " << c.dx << "," << c.dy << " kind " << c.kind);
        EXPECT_EQ(s.shape, c.shape);
        if (s.shape == MapSymbol::None)
            continue;
        EXPECT_EQ(s.picture, c.picture);
        EXPECT_EQ(s.r, c.r);
        EXPECT_EQ(s.g, c.g);
        EXPECT_EQ(s.b, c.b);
        EXPECT_NEAR(s.centre.x, c.cx, 0.05f);
        EXPECT_NEAR(s.centre.y, c.cy, 0.05f);
        EXPECT_EQ(s.half, c.half);
        if (s.shape == MapSymbol::Arrow) {
            EXPECT_NEAR(s.angle, c.angle, 0.01f);
        }
    }
}

// Logs what the display posts: resumes, cursor events (sender "", which the
// tests' own clicks never have) and camera modes.
class HudProbe : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(HudProbe)

    explicit HudProbe(EventManager* events)
    {
        events->Subscribe(this, &HudProbe::OnResume);
        events->Subscribe(this, &HudProbe::OnGui);
        events->Subscribe(this, &HudProbe::OnCamera);
    }
    bool OnResume(ResumeGameEvent* e)
    {
        log.push_back(std::string("resume ") + (e->resume ? "1" : "0"));
        return true;
    }
    bool OnGui(GUIEvent* e)
    {
        // Clicks posted by the tests carry a sender, so only the layer's own sender-less posts are
        // recorded.
        if (!e->sender.empty())
            return true;
        log.push_back("gui '" + e->sender + "' " + std::to_string(e->type));
        return true;
    }
    bool OnCamera(CameraModeEvent* e)
    {
        log.push_back("camera " + std::to_string(e->mode));
        return true;
    }

    std::vector<std::string> log;
};

const char* const Hud = "Marker={ name=\"MainGUILayer\"; visible=0; }"
                        "GameGuiLayer={ name=\"GameGUILayer\"; z_index=50;"
                        "  GUIWindow={ name=\"intro_window\";"
                        "    GUIButton={ name=\"exit_intro_button\"; }"
                        "    GUIButton={ name=\"exit_level_button\"; } } }";

class HudTest : public ::testing::Test
{
protected:
    void SetUp() override { Build(Hud); }
    void Build(const std::string& text)
    {
        // The handler count before and after building gives the number of subscriptions the built
        // widgets added.
        const size_t before = scene.Events()->GetHandlerCount();
        scene.Build(text);
        layer = scene.Find<GameGuiLayer>("GameGUILayer");
        ASSERT_NE(layer, nullptr);
        // The layer is given the test ids 901 to 903 so that the minimap cases match Senders.
        layer->SetSenders(Senders);
        subscriptions = scene.Events()->GetHandlerCount() - before;
        probe.reset(new HudProbe(scene.Events()));
    }
    void TearDown() override { probe.reset(); }

    void Post(BaseEvent* event)
    {
        scene.Events()->Post(event);
        scene.Deliver();
    }
    void Escape()
    {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        Post(new InputEvent(key));
    }
    void Frame(float time)
    {
        FrameEvent frame(0.01f, time, nullptr, nullptr);
        layer->OnFrameEvent(&frame);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> log;
        log.swap(probe->log);
        return log;
    }

    GuiScene scene;
    GameGuiLayer* layer = nullptr;
    size_t subscriptions = 0;
    std::unique_ptr<HudProbe> probe;
};

TEST_F(HudTest, StartsAsTheDisplayExpects)
{
    // The 6, 2 and 3 come from the trailing comment: 6 for the layer, 2 for the window, and 3 for
    // each of the two buttons.
    EXPECT_EQ(subscriptions, 6u + 2u + 2u * 3u); // layer, window, two buttons
    EXPECT_EQ(layer->GetRun(), 100.0f);
    EXPECT_EQ(layer->GetHealth(), 75.0f);
    EXPECT_TRUE(layer->IsIntroRunning());
    EXPECT_EQ(layer->GetNow(), 0.0f);
    EXPECT_EQ(layer->GetWidth(), 0);
    EXPECT_EQ(layer->GetHeight(), 0);
    EXPECT_EQ(layer->GetFadeInTime(), 0.5f);
    EXPECT_EQ(layer->GetFadeOutTime(), 0.7f);
    // The subtree is numbered from the layer's own z_index.
    EXPECT_EQ(layer->GetZIndex(), 50.0f);
    EXPECT_EQ(scene.Find<Entity>("intro_window")->GetZIndex(), 51.0f);
    // Numbering goes down the tree from the layer's 50: intro_window is 51 and exit_level_button
    // is 53.
    EXPECT_EQ(scene.Find<Entity>("exit_level_button")->GetZIndex(), 53.0f);
}

TEST_F(HudTest, EscapeOnlyPausesInPlay)
{
    Entity* menu = scene.Find<Entity>("MainGUILayer");
    Entity* intro = scene.Find<Entity>("intro_window");
    // The intro still running.
    Escape();
    EXPECT_TRUE(intro->IsVisible());
    EXPECT_TRUE(Take().empty());

    // Ending the intro hides the window and posts a resume, then cursor event type 2, then camera
    // mode 2, in that order.
    Post(new GUIEvent("exit_intro_button", 1));
    EXPECT_FALSE(intro->IsVisible());
    EXPECT_FALSE(layer->IsIntroRunning());
    EXPECT_EQ(Take(), (std::vector<std::string>{"resume 1", "gui '' 2", "camera 2"}));

    // The menu up.
    menu->SetVisible(true);
    Escape();
    EXPECT_FALSE(intro->IsVisible());
    EXPECT_TRUE(Take().empty());
    menu->SetVisible(false);

    // Twice in play: the pause window and back.
    Escape();
    EXPECT_TRUE(intro->IsVisible());
    EXPECT_EQ(Take(), (std::vector<std::string>{"resume 0", "gui '' 3"}));
    Escape();
    EXPECT_FALSE(intro->IsVisible());
    EXPECT_EQ(Take(), (std::vector<std::string>{"resume 1", "gui '' 2"}));

    // Other keys and key releases do nothing.
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_ESCAPE;
    Post(new InputEvent(key));
    key.type = key.key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    Post(new InputEvent(key));
    EXPECT_FALSE(intro->IsVisible());
    EXPECT_TRUE(Take().empty());
}

TEST_F(HudTest, WithoutAnIntroWindowEscapeDoesNothingAndTheIntroStillEnds)
{
    GuiScene other;
    other.Build("GameGuiLayer={ name=\"GameGUILayer\"; }");
    GameGuiLayer* bare = other.Find<GameGuiLayer>("GameGUILayer");
    HudProbe watch(other.Events());
    other.Events()->Post(new GUIEvent("exit_intro_button", 1));
    other.Deliver();
    // Without an intro window the intro still ends. Only the resume is posted, with no cursor or
    // camera event.
    EXPECT_FALSE(bare->IsIntroRunning());
    EXPECT_EQ(watch.log, (std::vector<std::string>{"resume 1"}));
    watch.log.clear();
    SDL_Event key{};
    key.type = key.key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    other.Events()->Post(new InputEvent(key));
    other.Deliver();
    EXPECT_TRUE(watch.log.empty());
}

TEST_F(HudTest, ExitLevelShowsTheMenuAndPauses)
{
    // Type 2 clicks are ignored; only type 1 leaves the level.
    Post(new GUIEvent("exit_level_button", 2));
    EXPECT_TRUE(layer->IsVisible());
    Post(new GUIEvent("other_button", 1));
    EXPECT_TRUE(Take().empty());
    Post(new GUIEvent("exit_level_button", 1));
    // Leaving hides the layer, shows the menu marker, posts a pause and sets the intro to run
    // again.
    EXPECT_FALSE(layer->IsVisible());
    EXPECT_TRUE(scene.Find<Entity>("MainGUILayer")->IsVisible());
    EXPECT_EQ(Take(), (std::vector<std::string>{"resume 0"}));
    EXPECT_TRUE(layer->IsIntroRunning());
}

TEST_F(HudTest, GaugesTakeKindsZeroAndOne)
{
    Post(new HUDEvent(0, 42.3f));
    Post(new HUDEvent(1, 12.0f));
    // Kind 2 changes neither gauge.
    Post(new HUDEvent(2, 99.0f));
    EXPECT_EQ(layer->GetRun(), 42.3f);
    EXPECT_EQ(layer->GetHealth(), 12.0f);
}

TEST_F(HudTest, ThePlayersSymbolMovesTheMapOthersAreKept)
{
    // The player's event moves the map centre and angle but is not kept as an object. Enemy and
    // item events are kept in arrival order.
    Post(new MiniMapObjectEvent(Senders.player, KVector2(5, 6), 33.0f, 30.0f, 0));
    Post(new MiniMapObjectEvent(Senders.enemy, KVector2(7, 8), 10.0f, 30.0f, 2));
    Post(new MiniMapObjectEvent(Senders.item, KVector2(9, 1), 0.0f, 30.0f, 1));
    EXPECT_VEC(layer->GetPlayerPosition(), 5, 6);
    EXPECT_EQ(layer->GetPlayerAngle(), 33.0f);
    ASSERT_EQ(layer->GetMapObjects().size(), 2u);
    const MiniMapObject& enemy = layer->GetMapObjects().front();
    EXPECT_VEC(enemy.position, 7, 8);
    EXPECT_EQ(enemy.angle, 10.0f);
    EXPECT_EQ(enemy.size, 30.0f);
    EXPECT_EQ(enemy.typeId, Senders.enemy);
    EXPECT_EQ(enemy.kind, 2);
    // Visible: only drawing forgets them.
    Frame(1.0f);
    EXPECT_EQ(layer->GetMapObjects().size(), 2u);
}

TEST_F(HudTest, MessagesPushOutTheShownOnes)
{
    Frame(10.0f);
    // The layer's time is now 10, so the message starts at 10. A message of kind 1 is dropped.
    Post(new GameGUIMessageEvent("Dude, you are like hit", 0));
    Post(new GameGUIMessageEvent("ignored", 1));
    ASSERT_EQ(layer->GetMessages().size(), 1u);
    EXPECT_EQ(layer->GetMessages().front().startTime, 10.0f);
    EXPECT_FLOAT_EQ(layer->GetMessages().front().holdTime, 0.013f * 22);

    Frame(10.3f);
    // A new message moves the shown one's start back by its hold plus the 0.5 fade-in, so it is
    // already at the start of its fade-out. The empty message has a hold of 0.
    Post(new GameGUIMessageEvent("", 0));
    ASSERT_EQ(layer->GetMessages().size(), 2u);
    // The first skipped to the start of its fade-out.
    EXPECT_FLOAT_EQ(layer->GetMessages().front().startTime, 10.3f - (0.013f * 22 + 0.5f));
    EXPECT_EQ(layer->GetMessages().back().startTime, 10.3f);
    EXPECT_EQ(layer->GetMessages().back().holdTime, 0.0f);

    // One already fading out keeps its time.
    Frame(10.9f);
    const float fading = layer->GetMessages().front().startTime;
    Post(new GameGUIMessageEvent("third", 0));
    EXPECT_EQ(layer->GetMessages().front().startTime, fading);
}

TEST_F(HudTest, WhileHiddenTheFrameForgetsSymbolsAndFadedMessages)
{
    layer->SetVisible(false);
    // A hidden layer still handles frames. Each one clears the map objects and drops messages that
    // have faded out.
    Frame(10.0f);
    Post(new GameGUIMessageEvent("Dude, you are hit!!!", 0)); // 20 characters
    Post(new MiniMapObjectEvent(Senders.enemy, KVector2(7, 8), 10.0f, 30.0f, 2));
    ASSERT_EQ(layer->GetMapObjects().size(), 1u);
    // The message started at 10 and ends at 10 + 0.5 + 0.26 + 0.7 = 11.46, so it is still there at
    // 11.45 and gone at 11.47.
    Frame(11.45f);
    EXPECT_TRUE(layer->GetMapObjects().empty());
    EXPECT_EQ(layer->GetMessages().size(), 1u);
    Frame(11.47f);
    EXPECT_TRUE(layer->GetMessages().empty());
    // Width and height start at 0 and take these values from a frame.
    EXPECT_EQ(layer->GetWidth(), VirtualWidth);
    EXPECT_EQ(layer->GetHeight(), VirtualHeight);
}

TEST(HudSenders, TheGamesPlayerEnemiesAndItemsAreToldApart)
{
    // GameSenders holds the type ids of Player, EnemyPoliceDude and Item, and all three differ.
    const MiniMapSenders game = GameGuiLayer::GameSenders();
    EXPECT_EQ(game.player, Player::StaticTypeId());
    EXPECT_EQ(game.enemy, EnemyPoliceDude::StaticTypeId());
    EXPECT_EQ(game.item, Item::StaticTypeId());
    EXPECT_NE(game.player, game.item);
    EXPECT_NE(game.player, game.enemy);
    EXPECT_NE(game.enemy, game.item);

    // A fresh display takes the player's own events as the map's centre.
    GuiScene scene;
    scene.Build("GameGuiLayer={ name=\"hud\"; }");
    GameGuiLayer* layer = scene.Find<GameGuiLayer>("hud");
    // No SetSenders call is made here, so the layer's default ids must be the game's own to tell
    // the player apart.
    scene.Events()->Post(new MiniMapObjectEvent(Player::StaticTypeId(), KVector2(3, 4), 45, 30, 0));
    scene.Events()->Post(new MiniMapObjectEvent(Item::StaticTypeId(), KVector2(5, 6), 0, 30, 1));
    scene.Deliver();
    EXPECT_VEC(layer->GetPlayerPosition(), 3, 4);
    ASSERT_EQ(layer->GetMapObjects().size(), 1u);
    EXPECT_EQ(layer->GetMapObjects().front().typeId, Item::StaticTypeId());
}

} // namespace
