/*
 * Runs a four-state switch: a PlayerActionEvent starts a switch-over from a settled state, playing
 * the sound and recording the start time; OnFrameEvent stores the frame time and, once the
 * switch-over's duration has passed, settles the state, posts a TriggerActivationEvent and
 * optionally a GUI message. Render picks the open or closed look from the state. mNow changes only
 * on frame events, so an action before the first frame starts its switch-over at time 0.
 */
#include "game/Trigger.h"

#include "core/CfoNode.h"
#include "core/EngineEvents.h"
#include "core/EngineSettings.h"
#include "core/GameplayEvents.h"
#include "core/GuiEvents.h"
#include "core/SceneManager.h"
#include "game/LevelAssets.h"
#include "game/LevelDrawing.h"
#include "physics.h"

Trigger::Trigger()
    : mTransform(KMatrix4::IDENTITY), mState(ClosedState), mNow(0.0f), mSwitchStart(0.0f),
      mOpenTime(1.0f), mCloseTime(1.0f)
{}

Trigger::~Trigger()
{
    EventManager* events = GetEventManager();
    if (events == nullptr)
        return;
    // Only activations whose sender is this trigger are dropped; other triggers' activations stay
    // queued.
    events->DiscardEventsIf([this](const BaseEvent* event) {
        return event->GetTypeName() == TriggerActivationEvent::TypeName &&
               static_cast<const TriggerActivationEvent*>(event)->trigger == this;
    });
}

void Trigger::Register(EventManager* eventManager, SceneManager*,
                       CollisionManager* collisionManager)
{
    // The ray is added even when the body has no hull; without a collision manager neither is
    // added.
    if (collisionManager != nullptr) {
        if (!mBody.GetBody().hull.empty()) {
            mBody.InitBody();
            mBody.SetOwner(this);
            collisionManager->AddObject(&mBody);
        }
        mRay.SetOwner(this);
        mRay.SetCollisionMode(1, 0.0f, 1.0f);
        collisionManager->AddObject(&mRay);
    }
    if (eventManager == nullptr)
        return;
    eventManager->AttachListener(this);
    eventManager->Subscribe(this, &Trigger::OnFrameEvent);
    eventManager->Subscribe(this, &Trigger::OnCollisionEvent);
    eventManager->Subscribe(this, &Trigger::OnPlayerActionEvent);
}

void Trigger::Unregister(EventManager*, SceneManager*, CollisionManager*) {}

void Trigger::Destroy(int, ResourceManager*) {}

void Trigger::Load(CfoNode* node, ResourceManager* resourceManager)
{
    if (node != nullptr) {
        LoadLitMeshAssets(*node, resourceManager, mShader,
                          {{"open_model", &mOpenModel}, {"closed_model", &mClosedModel}},
                          {{"open_texture", &mOpenTexture}, {"closed_texture", &mClosedTexture}});
        node->ReadFloat("open_time", &mOpenTime);
        node->ReadFloat("close_time", &mCloseTime);
        node->ReadString("open_message", &mOpenMessage);
        node->ReadString("close_message", &mCloseMessage);
        LoadNamedAsset(*node, "switch_sound", resourceManager, mSwitchSound);
        node->ReadMatrix4("transf", &mTransform);
        mRay.Load(node->FindChild("PhysicsRayCast"));
        mBody.Load(node->FindChild("PhysicsStaticGeometry"));
    }
    Entity::Load(node, resourceManager);
}

void Trigger::PreRender(RenderQueue*) {}

void Trigger::Render(RenderQueue*)
{
    const KVector2 at = mRay.GetPosition();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glPushMatrix();
    // Placement comes from the ray's position at height 0.
    glTranslatef(at.x, at.y, 0.0f);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    EnableLevelFog(GL_FOG_COORDINATE);
    BindLitMeshProgram(mShader.Get());
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    // The new look shows only once a switch-over has ended.
    const bool showOpen = mState == OpenState || mState == SwitchingToClosed;
    (showOpen ? mOpenTexture : mClosedTexture).Get()->Bind();
    (showOpen ? mOpenModel : mClosedModel).Get()->Render();
    EndLitMeshProgram();
    glPopMatrix();
    if (r_debug_physics)
        EnterPhysicsDebugState(GL_LINE);
}

void Trigger::PostRender() {}

void Trigger::StartSwitch(int state)
{
    Sound* sound = mSwitchSound.Get();
    // Stopped first so each switch-over plays the sound anew even if the last one is still
    // sounding.
    sound->Stop();
    sound->Play();
    mState = state;
    mSwitchStart = mNow;
}

void Trigger::FinishSwitch(int state, const std::string& message)
{
    mState = state;
    // The value is 0 on reaching open and 1 on reaching closed, matching OpenState and
    // ClosedState.
    Post(new TriggerActivationEvent(state == OpenState ? 0 : 1, this));
    // An empty message posts no GUI event.
    if (!message.empty())
        Post(new GameGUIMessageEvent(message, 0));
}

bool Trigger::OnFrameEvent(FrameEvent* event)
{
    mNow = event->time;
    // The strict comparison finishes on the first frame after the duration has fully passed: start
    // 10.0 and close_time 1.0 finish at a frame of 11.02, not at 11.0. A switch-over that ends
    // here leaves OpenState, so the next check cannot fire in the same frame.
    if (mState == SwitchingToOpen && mSwitchStart + mCloseTime < mNow)
        FinishSwitch(OpenState, mOpenMessage);
    if (mState == SwitchingToClosed && mSwitchStart + mOpenTime < mNow)
        FinishSwitch(ClosedState, mCloseMessage);
    // Queued every frame, whatever the state.
    if (event->sceneManager != nullptr)
        event->sceneManager->AddToRenderQueue(this);
    return true;
}

bool Trigger::OnCollisionEvent(GenericCollisionEvent*)
{
    // Collisions are acknowledged and otherwise ignored.
    return true;
}

bool Trigger::OnPlayerActionEvent(PlayerActionEvent*)
{
    // The event's fields are not read; a switching state matches neither branch, so the action
    // changes nothing.
    if (mState == ClosedState)
        StartSwitch(SwitchingToOpen);
    else if (mState == OpenState)
        StartSwitch(SwitchingToClosed);
    return true;
}
