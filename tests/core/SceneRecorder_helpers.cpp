/*
 * Implements Recorder's hooks. Each lifecycle call appends a tagged line with the entity's name to
 * the shared SceneLog, so tests can check the order of calls across entities. Register also
 * subscribes the three event handlers, which record the first frame tick, input positions and
 * keys, and resume events.
 */
#include "SceneRecorder.h"

#include "core/CfoNode.h"
#include "core/EventManager.h"

std::vector<std::string> SceneLog;
int CurrentTick = 0;

Recorder::~Recorder()
{
    SceneLog.push_back("delete " + GetName());
}

void Recorder::Register(EventManager* eventManager, SceneManager*, CollisionManager*)
{
    SceneLog.push_back("register " + GetName());
    eventManager->AttachListener<Recorder>(this);
    eventManager->Subscribe(this, &Recorder::OnFrameEvent);
    eventManager->Subscribe(this, &Recorder::OnInputEvent);
    eventManager->Subscribe(this, &Recorder::OnResumeGameEvent);
}

void Recorder::Unregister(EventManager*, SceneManager*, CollisionManager*)
{
    SceneLog.push_back("unregister " + GetName());
}

void Recorder::Destroy(int, ResourceManager*)
{
    SceneLog.push_back("destroy " + GetName());
}

void Recorder::Load(CfoNode* node, ResourceManager* resourceManager)
{
    Entity::Load(node, resourceManager);
    SceneLog.push_back("load " + GetName());
    if (!node)
        return;
    for (CfoNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        // Children with empty values are skipped, so only pairs are kept: a child named "speed"
        // with value "3" gives "speed=3".
        if (!child->GetValue().empty())
            keys.push_back(child->GetName() + "=" + child->GetValue());
    }
}

bool Recorder::OnFrameEvent(FrameEvent*)
{
    // Zero also means "not seen yet", so a first frame at tick 0 is replaced by the next frame's
    // tick.
    if (firstFrameTick == 0)
        firstFrameTick = CurrentTick;
    return !quitOnFrame;
}

bool Recorder::OnInputEvent(InputEvent* event)
{
    positions.push_back(event->position);
    // Every input's position is kept, but only key-down events add a key symbol.
    if (event->IsKeyDown())
        keySymbols.push_back(event->GetKey());
    return true;
}

bool Recorder::OnResumeGameEvent(ResumeGameEvent* event)
{
    SceneLog.push_back(std::string("resume ") + (event->resume ? "true" : "false") + " " +
                       GetName());
    return true;
}
