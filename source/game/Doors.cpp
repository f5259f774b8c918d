/*
 * Drives a door entity that moves its own static character body between two configured places and
 * draws a mesh wherever that body is. Load reads the places, kind, messages and sound, then starts
 * a move toward the initial place. Open, Close and Toggle all go through StartMove, which puts the
 * door in a moving state. On each FrameEvent, IsReached is checked for that moving state; once the
 * body gets there, Arrive sets the matching rest state and posts the optional message. Key input
 * and matching trigger activations call Toggle, which acts only while the door is at rest.
 */
#include "game/Doors.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "game/LevelAssets.h"
#include "game/LevelDrawing.h"
#include "game/Trigger.h"
#include "physics.h"

namespace {

// A rotating door faces the point this far along its direction.
const float FacingReach = 1000.0f;

}

// Starts as a rotating door at rest in the open state, with the open place along +x and the closed
// place along +y; Load normally replaces these.
Doors::Doors()
    : mTransform(KMatrix4::IDENTITY), mKind(Rotating), mState(OpenState), mOpenPosition(1.0f, 0.0f),
      mClosedPosition(0.0f, 1.0f)
{}

Doors::~Doors() = default;

void Doors::Register(EventManager* eventManager, SceneManager*, CollisionManager* collisionManager)
{
    // The body is made static and given its owner before it is handed to the collision manager, so
    // it is already set up when added.
    mBody.InitBody();
    mBody.SetStatic(true);
    mBody.SetOwner(this);
    if (collisionManager != nullptr)
        collisionManager->AddObject(&mBody);
    // Without an event manager the door keeps its body but gets no frames, keys or triggers, so it
    // never finishes a move, is never queued for drawing and never toggles.
    if (eventManager == nullptr)
        return;
    eventManager->AttachListener(this);
    eventManager->Subscribe(this, &Doors::OnFrameEvent);
    eventManager->Subscribe(this, &Doors::OnInputEvent);
    eventManager->Subscribe(this, &Doors::OnCollisionEvent);
    eventManager->Subscribe(this, &Doors::OnTriggerActivationEvent);
}

void Doors::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void Doors::Destroy(int, ResourceManager*) {}

void Doors::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (node != nullptr) {
        LoadLitMeshAssets(*node, resourceManager, mShader, {{"model", &mModel}},
                          {{"texture", &mTexture}});
        node->ReadString("activator_name", &mActivatorName);
        node->ReadString("open_message", &mOpenMessage);
        node->ReadString("close_message", &mCloseMessage);
        node->ReadVector2("open_pos", &mOpenPosition);
        node->ReadVector2("closed_pos", &mClosedPosition);
        LoadNamedAsset(*node, "move_sound", resourceManager, mMoveSound);
        std::string text;
        // Any type text other than "slider" gives a rotating door; without the key the kind stays
        // as constructed, which is rotating.
        if (node->ReadString("type", &text))
            mKind = text == "slider" ? Slider : Rotating;
        node->ReadMatrix4("transf", &mTransform);
        mBody.Load(node->FindChild("PhysicsCharacter"));
        // A missing init_state reads as 0 and starts a closing move. Either way the door begins in
        // a moving state and plays its sound during loading; it only comes to rest once a frame
        // sees it reach the place.
        int initialState = 0;
        node->ReadInt("init_state", &initialState);
        if (initialState == 1)
            Open();
        else
            Close();
    }
    // The base entity keys are read even when the node is null.
    Entity::Load(node, resourceManager);
}

void Doors::PreRender(RenderQueue*) {}

void Doors::Render(RenderQueue*)
{
    // Position and angle come from the body, which the physics moves, so the mesh follows the
    // door's motion.
    const KVector2 at = mBody.GetPosition();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glPushMatrix();
    glTranslatef(at.x, at.y, 0.0f);
    glRotatef(mBody.GetAngle(), 0.0f, 0.0f, 1.0f);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    EnableLevelFog(GL_FOG_COORDINATE);
    BindLitMeshProgram(mShader.Get());
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    mTexture.Get()->Bind();
    mModel.Get()->Render();
    EndLitMeshProgram();
    glPopMatrix();
    if (r_debug_physics)
        EnterPhysicsDebugState(GL_LINE);
}

void Doors::PostRender() {}

void Doors::StartMove(const KVector2& place, int state)
{
    // A rotating door treats place as a direction and turns toward a point FacingReach along it:
    // open (1, 0) from (50, 50) aims at (1050, 50). A slider moves to place itself.
    if (mKind == Rotating)
        mBody.TurnTo(true, mBody.GetPosition() + place * FacingReach);
    else if (mKind == Slider)
        mBody.MoveTo(true, place);
    else
        return;
    mState = state;
    Sound* sound = mMoveSound.Get();
    // Stopping first makes the sound restart from its beginning when a move begins while it is
    // still playing.
    sound->Stop();
    sound->Play();
}

void Doors::Open()
{
    StartMove(mOpenPosition, OpeningState);
}

void Doors::Close()
{
    StartMove(mClosedPosition, ClosingState);
}

bool Doors::IsReached(const KVector2& place) const
{
    // Uses the same far facing point as StartMove, with 20 passed as the facing tolerance; a
    // slider counts as there within 10 units.
    if (mKind == Rotating)
        return mBody.IsFacing(mBody.GetPosition() + place * FacingReach, 20.0f);
    if (mKind == Slider)
        return mBody.IsNear(place, 10.0f);
    return false;
}

bool Doors::IsOpenReached() const
{
    return IsReached(mOpenPosition);
}

bool Doors::IsClosedReached() const
{
    return IsReached(mClosedPosition);
}

void Doors::Arrive(int state, const std::string& message)
{
    mState = state;
    // An empty message only sets the state.
    if (!message.empty())
        Post(new GameGUIMessageEvent(message, 0));
}

bool Doors::OnFrameEvent(FrameEvent* event)
{
    // Both checks run every frame, but only the one matching the current moving state can pass;
    // rest states skip both.
    if (mState == OpeningState && IsOpenReached())
        Arrive(OpenState, mOpenMessage);
    if (mState == ClosingState && IsClosedReached())
        Arrive(ClosedState, mCloseMessage);
    // The door is queued for drawing on every frame event, whether it is moving or at rest.
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

void Doors::Toggle()
{
    // A moving door matches neither branch, so a toggle during a move is ignored.
    if (mState == OpenState)
        Close();
    else if (mState == ClosedState)
        Open();
}

bool Doors::OnInputEvent(InputEvent* event)
{
    if (event->IsKeyDown() && event->GetKey() == ToggleKey)
        Toggle();
    return true;
}

bool Doors::OnCollisionEvent(GenericCollisionEvent*)
{
    return true;
}

bool Doors::OnTriggerActivationEvent(TriggerActivationEvent* event)
{
    // Compares the trigger's name with activator_name, so every trigger carrying that name toggles
    // this door.
    if (event->trigger != nullptr && event->trigger->GetName() == mActivatorName)
        Toggle();
    return true;
}
