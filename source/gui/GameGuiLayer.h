#ifndef TARNHAL_GUI_GAMEGUILAYER_H
#define TARNHAL_GUI_GAMEGUILAYER_H

#include <list>
#include <string>

#include "core/EventListener.h"
#include "core/TypeId.h"
#include "gui/GUIElement.h"
#include "math/kvector2.h"
#include "render/FontResource.h"
#include "render/TextureDDS.h"
#include "resources/ResourceHandle.h"

class FrameEvent;
class GameGUIMessageEvent;
class GUIEvent;
class HUDEvent;
class InputEvent;
class MiniMapObjectEvent;

// One line of the message area. Times in seconds.
struct HUDMessage
{
    std::string text;
    float holdTime;  // fully shown for 0.013 s per character
    float startTime; // when it started to fade in
};

// A minimap symbol as its sender posted it this frame.
struct MiniMapObject
{
    KVector2 position; // ground plane, scene units
    float angle;       // degrees
    float size;        // scene units
    int typeId;        // the sender's class
    int kind;          // symbol kind: colour of an enemy, picture of an item
};

// The classes whose minimap symbols the display tells apart, by type id. An
// id no class has (-1) matches nothing.
struct MiniMapSenders
{
    int player;
    int enemy;
    int item;
};

// How one message looks at a moment: alpha 0..1, and how far it has sunk
// (virtual units, down).
struct MessageLook
{
    float alpha;
    float drop;
};

// Where and how one map object is drawn, in the minimap's turned frame
// (virtual units around the disc's centre).
struct MapSymbol
{
    enum Shape
    {
        None, // not drawn
        Icon, // a quad of 2 * half around centre
        Arrow // on the rim at centre, turned by angle degrees
    };
    enum Picture
    {
        Bound, // whatever texture is bound
        EnemyPicture,
        HealthPicture,
        TargetPicture,
        ArrowPicture
    };
    Shape shape;
    Picture picture;
    float r, g, b;
    KVector2 centre;
    float half;
    float angle;
};

// The heads-up display: stamina and health bars with their numbers, a line of
// fading messages and a round minimap turned with the player. It also drives
// the in-game windows by name ("intro_window", also the pause window;
// "exit_intro_button", "exit_level_button") and the Escape key. Everything
// it shows arrives as events: HUDEvent, MiniMapObjectEvent and
// GameGUIMessageEvent, from the player, enemies, items, doors and triggers.
// What it posts goes to everyone without delay.
class GameGuiLayer : public GUIElement, public EventListener
{
public:
    TARNHAL_TYPE(GameGuiLayer)

    // The fixed assets, acquired in the order font, minimap, health, enemy,
    // arrow, target.
    static const char* const FontFile;
    static const char* const MinimapFile;
    static const char* const HealthIconFile;
    static const char* const EnemyIconFile;
    static const char* const TargetIconFile;
    static const char* const ArrowIconFile;

    // The minimap picture covers this ground-plane rectangle; objects are
    // shown at one fifth of their distances on a disc of this radius.
    static const KVector2 MapMin;
    static const KVector2 MapMax;
    static const float MapScale;
    static const float DiscRadius;
    // The disc's centre on the virtual screen.
    static const KVector2 DiscCentre;

    GameGuiLayer();
    ~GameGuiLayer() override;

    // Subscribes OnFrameEvent, OnInputEvent, OnGUIEvent,
    // OnGameGUIMessageEvent, OnHUDEvent and OnMiniMapObjectEvent, in this
    // order, then numbers the subtree from its own z_index up.
    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    // The fixed assets first, then GUIElement::Load.
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    void PreRender(RenderQueue* queue) override;
    // Sets its own 2D projection; bars, numbers, messages, then the minimap.
    // Removes the messages that have faded out and forgets this frame's map
    // objects.
    void Render(RenderQueue* queue) override;
    void PostRender() override;
    // The own flag only; a layer does not ask its parent.
    bool IsVisible() const override;

    // Takes the frame's time and the virtual screen size and queues the
    // layer. While hidden it also forgets map objects and faded messages,
    // which only drawing would otherwise remove.
    bool OnFrameEvent(FrameEvent* event);
    // Escape: shows or hides the pause window once the intro is over, unless
    // the menu is up.
    bool OnInputEvent(InputEvent* event);
    // "exit_intro_button" and "exit_level_button".
    bool OnGUIEvent(GUIEvent* event);
    // A message with flag 0 is appended; the shown ones skip to their
    // fade-out.
    bool OnGameGUIMessageEvent(GameGUIMessageEvent* event);
    // Kind 0 stamina, kind 1 health; other kinds are ignored.
    bool OnHUDEvent(HUDEvent* event);
    // The player's symbol moves the map; any other is kept for this frame.
    bool OnMiniMapObjectEvent(MiniMapObjectEvent* event);

    // The type ids of the game's player, enemy and item classes.
    static MiniMapSenders GameSenders();
    void SetSenders(const MiniMapSenders& senders) { mSenders = senders; }

    // The look of a message t seconds after its start.
    static MessageLook MessageFade(float t, float holdTime, float fadeIn, float fadeOut,
                                   float screenHeight);
    // label followed by the smallest whole number not below value ("Run: 43"
    // for 42.3).
    static std::string GaugeText(const std::string& label, float value);
    // How o is drawn on the minimap of a player at playerPosition.
    static MapSymbol PlaceSymbol(const MiniMapObject& o, const KVector2& playerPosition,
                                 const MiniMapSenders& senders);
    // 0.013 s per character.
    static float HoldTime(const std::string& text);

    float GetRun() const { return mRun; }
    float GetHealth() const { return mHealth; }
    const KVector2& GetPlayerPosition() const { return mPlayerPosition; }
    float GetPlayerAngle() const { return mPlayerAngle; }
    const std::list<HUDMessage>& GetMessages() const { return mMessages; }
    const std::list<MiniMapObject>& GetMapObjects() const { return mMapObjects; }
    bool IsIntroRunning() const { return mIntroRunning; }
    float GetNow() const { return mNow; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    float GetFadeInTime() const { return mFadeInTime; }
    float GetFadeOutTime() const { return mFadeOutTime; }

private:
    // Removes the messages whose fade-out has ended by now.
    void DropExpiredMessages();
    void DrawBars();
    void DrawMessages();
    void DrawMinimap();
    void DrawSymbol(const MapSymbol& symbol);

    ResourceHandle<FontResource> mFont;
    ResourceHandle<TextureDDS> mMinimap;
    ResourceHandle<TextureDDS> mHealthIcon;
    ResourceHandle<TextureDDS> mEnemyIcon;
    ResourceHandle<TextureDDS> mTargetIcon;
    ResourceHandle<TextureDDS> mArrowIcon;
    int mWidth; // virtual units, from the last frame
    int mHeight;
    KVector2 mPlayerPosition;
    float mPlayerAngle;              // degrees
    float mRun;                      // 0..100
    float mHealth;                   // 0..100
    std::list<HUDMessage> mMessages; // oldest first
    float mFadeInTime;               // seconds
    float mFadeOutTime;
    std::list<MiniMapObject> mMapObjects; // posted since the last drawing
    bool mIntroRunning;                   // Escape does nothing until the intro has been left
    float mNow;                           // seconds, the last frame's time
    MiniMapSenders mSenders;
};

#endif
