/*
 * Runs the in-game HUD layer. It gathers state from gameplay events (run and health values, HUD
 * messages, the player's minimap position and angle, and other minimap objects) and queues itself
 * for drawing each frame. Escape toggles the "intro_window" pause panel once the intro is over and
 * the main menu is hidden. Button GUIEvents leave the intro or the level. Messages are timed
 * against mNow, the last frame's time, through HoldTime, MessageFade and DropExpiredMessages.
 * PlaceSymbol turns a minimap object into an icon inside the disc or an arrow on its rim.
 */
#include "gui/GameGuiLayer.h"

#include <cmath>
#include <sstream>

#include <SDL.h>

#include "core/EngineEvents.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "gl/Window.h"
#include "math/kmath.h"

const char* const GameGuiLayer::FontFile = "resources/fonts/arial.glf";
const char* const GameGuiLayer::MinimapFile = "resources/textures/level1/minimap.dds";
const char* const GameGuiLayer::HealthIconFile = "resources/textures/gui/ingame/health_ico.dds";
const char* const GameGuiLayer::EnemyIconFile = "resources/textures/gui/ingame/enemy_ico.dds";
const char* const GameGuiLayer::TargetIconFile = "resources/textures/gui/ingame/target_ico.dds";
const char* const GameGuiLayer::ArrowIconFile = "resources/textures/gui/ingame/yellow_arrow.dds";

const KVector2 GameGuiLayer::MapMin(-1405.0f, -3004.0f);
const KVector2 GameGuiLayer::MapMax(3248.0f, 1224.0f);
const float GameGuiLayer::MapScale = 5.0f;
const float GameGuiLayer::DiscRadius = 95.0f;
const KVector2 GameGuiLayer::DiscCentre(910.0f, 108.0f);

namespace {

const float SecondsPerCharacter = 0.013f;
// Half the rim arrow's size: it sits this far inside the rim.
const float ArrowHalf = 10.0f;

} // namespace

// Run starts at 100 and health at 75 until HUDEvents arrive. mIntroRunning is true, so Escape does
// nothing until exit_intro_button is pressed.
GameGuiLayer::GameGuiLayer()
    : mWidth(0), mHeight(0), mPlayerAngle(0.0f), mRun(100.0f), mHealth(75.0f), mFadeInTime(0.5f),
      mFadeOutTime(0.7f), mIntroRunning(true), mNow(0.0f), mSenders(GameSenders())
{}

GameGuiLayer::~GameGuiLayer() = default;

void GameGuiLayer::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &GameGuiLayer::OnFrameEvent);
        eventManager->Subscribe(this, &GameGuiLayer::OnInputEvent);
        eventManager->Subscribe(this, &GameGuiLayer::OnGUIEvent);
        eventManager->Subscribe(this, &GameGuiLayer::OnGameGUIMessageEvent);
        eventManager->Subscribe(this, &GameGuiLayer::OnHUDEvent);
        eventManager->Subscribe(this, &GameGuiLayer::OnMiniMapObjectEvent);
    }
    float z = GetZIndex();
    AssignZOrder(this, z, 1.0f);
}

void GameGuiLayer::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void GameGuiLayer::Destroy(int, ResourceManager*) {}

void GameGuiLayer::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (resourceManager != nullptr) {
        resourceManager->Get(mFont, FontFile);
        resourceManager->Get(mMinimap, MinimapFile);
        resourceManager->Get(mHealthIcon, HealthIconFile);
        resourceManager->Get(mEnemyIcon, EnemyIconFile);
        resourceManager->Get(mArrowIcon, ArrowIconFile);
        resourceManager->Get(mTargetIcon, TargetIconFile);
    }
    GUIElement::Load(node, resourceManager);
}

void GameGuiLayer::PreRender(RenderQueue*) {}

void GameGuiLayer::PostRender() {}

// Calls Entity's visibility test directly, skipping any override between Entity and this class.
bool GameGuiLayer::IsVisible() const
{
    return Entity::IsVisible();
}

bool GameGuiLayer::OnFrameEvent(FrameEvent* event)
{
    mNow = event->time;
    mWidth = VirtualWidth;
    mHeight = VirtualHeight;
    // Drawing empties both lists; behind the menu nothing draws, and the
    // senders go on posting every frame.
    if (!IsVisible()) {
        mMapObjects.clear();
        DropExpiredMessages();
    }
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

bool GameGuiLayer::OnInputEvent(InputEvent* event)
{
    if (!event->IsKeyDown() || event->GetKey() != SDLK_ESCAPE)
        return true;
    Entity* menu = FindEntity("MainGUILayer");
    if (menu != nullptr && menu->IsVisible())
        return true;
    if (mIntroRunning)
        return true;
    Entity* pause = FindEntity("intro_window");
    if (pause == nullptr)
        return true;
    // Showing the panel posts ResumeGameEvent(false) and GUIEvent type 3. Hiding it posts
    // ResumeGameEvent(true) and type 2.
    pause->SetVisible(!pause->IsVisible());
    if (pause->IsVisible()) {
        Post(new ResumeGameEvent(false));
        Post(new GUIEvent("", 3));
    } else {
        Post(new ResumeGameEvent(true));
        Post(new GUIEvent("", 2));
    }
    return true;
}

bool GameGuiLayer::OnGUIEvent(GUIEvent* event)
{
    // Only type 1 GUIEvents are handled here.
    if (event->type != 1)
        return true;
    if (event->sender == "exit_intro_button") {
        Entity* intro = FindEntity("intro_window");
        if (intro != nullptr) {
            intro->SetVisible(false);
            Post(new CameraModeEvent(2));
            Post(new GUIEvent("", 2));
        }
        // The intro is marked over and the game resumed even when "intro_window" is not found.
        mIntroRunning = false;
        Post(new ResumeGameEvent(true));
    } else if (event->sender == "exit_level_button") {
        SetVisible(false);
        Entity* menu = FindEntity("MainGUILayer");
        if (menu != nullptr)
            menu->SetVisible(true);
        Post(new ResumeGameEvent(false));
    }
    return true;
}

float GameGuiLayer::HoldTime(const std::string& text)
{
    // Example: a 100-character message is held for 1.3 s.
    return SecondsPerCharacter * static_cast<float>(text.size());
}

bool GameGuiLayer::OnGameGUIMessageEvent(GameGUIMessageEvent* event)
{
    if (event->flag != 0)
        return true;
    // A new message pushes every older one still fading in or held to the start of its fade-out.
    // Example: hold 1.0 s and fade-in 0.5 s, started 0.2 s ago: startTime becomes mNow - 1.5, so
    // MessageFade now sees t = 1.5, the first moment of fading out.
    for (HUDMessage& message : mMessages) {
        const float shown = message.holdTime + mFadeInTime;
        if (mNow - message.startTime < shown)
            message.startTime = mNow - shown;
    }
    mMessages.push_back(HUDMessage{event->text, HoldTime(event->text), mNow});
    return true;
}

bool GameGuiLayer::OnHUDEvent(HUDEvent* event)
{
    // Kind 0 is run, kind 1 health; any other kind is ignored.
    if (event->kind == 0)
        mRun = event->value;
    else if (event->kind == 1)
        mHealth = event->value;
    return true;
}

bool GameGuiLayer::OnMiniMapObjectEvent(MiniMapObjectEvent* event)
{
    if (event->typeId == mSenders.player) {
        mPlayerPosition = event->position;
        mPlayerAngle = event->angle;
    } else {
        mMapObjects.push_back(
            MiniMapObject{event->position, event->angle, event->size, event->typeId, event->kind});
    }
    return true;
}

void GameGuiLayer::DropExpiredMessages()
{
    for (auto it = mMessages.begin(); it != mMessages.end();) {
        // Example: hold 1.3 s, fade-in 0.5 s and fade-out 0.7 s remove a message 2.5 s after its
        // start.
        if (mNow - it->startTime > it->holdTime + mFadeInTime + mFadeOutTime)
            it = mMessages.erase(it);
        else
            ++it;
    }
}

MessageLook GameGuiLayer::MessageFade(float t, float holdTime, float fadeIn, float fadeOut,
                                      float screenHeight)
{
    // Example with fade-in 0.5, hold 1, fade-out 0.7 and height 600. At t 0.25 alpha is 0.5. At t
    // 1.85 it is 0.35 into the fade-out, so alpha is 0.5 and the offset is 0.5 * 600 / 6 = 50,
    // rising to 100 at the end.
    const float shown = holdTime + fadeIn;
    if (t < fadeIn)
        return MessageLook{t / fadeIn, 0.0f};
    if (t < shown)
        return MessageLook{1.0f, 0.0f};
    if (t < shown + fadeOut) {
        const float alpha = (fadeOut - (t - shown)) / fadeOut;
        return MessageLook{alpha, (1.0f - alpha) * screenHeight / 6.0f};
    }
    return MessageLook{0.0f, 0.0f};
}

std::string GameGuiLayer::GaugeText(const std::string& label, float value)
{
    std::ostringstream text;
    // std::ceil rounds up and streams with no decimals, so health 74.2 prints as label followed by
    // 75.
    text << label << std::ceil(value);
    return text.str();
}

MapSymbol GameGuiLayer::PlaceSymbol(const MiniMapObject& o, const KVector2& playerPosition,
                                    const MiniMapSenders& senders)
{
    // This white, None-picture symbol is returned as is when the object has no direction from the
    // player.
    MapSymbol symbol{MapSymbol::None, MapSymbol::Bound, 1.0f, 1.0f, 1.0f, KVector2(), 0.0f, 0.0f};
    // The offset is scaled down by MapScale and mirrored in x. Example: (200, -100) becomes (-40,
    // -20); with size 10, half is 2 and reach 93, and 2000 < 8649 gives an icon.
    KVector2 rel = (o.position - playerPosition) * (1.0f / MapScale);
    rel.x = -rel.x;
    const float half = o.size / MapScale;
    const float reach = DiscRadius - half;
    if (rel.SquaredLength() < reach * reach) {
        symbol.shape = MapSymbol::Icon;
        symbol.centre = rel;
        symbol.half = half;
        // Enemy colour by kind: 2 red, 1 orange (green 0.5), 0 yellow; any other kind stays white.
        if (o.typeId == senders.enemy) {
            symbol.picture = MapSymbol::EnemyPicture;
            switch (o.kind) {
            case 2:
                symbol.g = 0.0f;
                symbol.b = 0.0f;
                break;
            case 1:
                symbol.g = 0.5f;
                symbol.b = 0.0f;
                break;
            case 0: symbol.b = 0.0f; break;
            default: break;
            }
        } else if (o.typeId == senders.item) {
            if (o.kind == 1)
                symbol.picture = MapSymbol::HealthPicture;
            else if (o.kind == 2)
                symbol.picture = MapSymbol::TargetPicture;
        }
        return symbol;
    }
    // Only a huge symbol reaches here at the player's own place; it has no
    // direction to point in.
    const float length = rel.Length();
    // The negated test also sends a NaN length back as the default symbol.
    if (!(length > 0.0f))
        return symbol;
    const KVector2 d = rel * (1.0f / length);
    symbol.shape = MapSymbol::Arrow;
    symbol.picture = MapSymbol::ArrowPicture;
    symbol.centre = d * (DiscRadius - ArrowHalf);
    symbol.half = ArrowHalf;
    // Example: rel (120, 0) gives d (1, 0), a centre of (85, 0) on the rim's inside and an angle
    // of 0 - 90 = -90 degrees.
    symbol.angle = std::atan2(d.y, d.x) * KMath::RAD_TO_DEG - 90.0f;
    return symbol;
}
