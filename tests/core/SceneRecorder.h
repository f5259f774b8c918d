#ifndef TARNHAL_TESTS_CORE_SCENERECORDER_H
#define TARNHAL_TESTS_CORE_SCENERECORDER_H

// Test entities that write what happens to them into one shared log.

#include <string>
#include <vector>

#include "core/EngineEvents.h"
#include "core/Entity.h"
#include "core/EventListener.h"
#include "core/TypeId.h"
#include "math/kvector2.h"

class CfoNode;

extern std::vector<std::string> SceneLog;
extern int CurrentTick;

// Logs "load <name>", "register <name>", "unregister <name>", "destroy <name>"
// and "delete <name>", and the frame, input and resume events it receives.
class Recorder : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(Recorder)

    Recorder() = default;
    ~Recorder() override;

    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    void Load(CfoNode* node, ResourceManager* resourceManager) override;

    bool OnFrameEvent(FrameEvent* event);
    bool OnInputEvent(InputEvent* event);
    bool OnResumeGameEvent(ResumeGameEvent* event);

    // Keys seen by Load, in order, as "key=value".
    std::vector<std::string> keys;
    std::vector<KVector2> positions;
    std::vector<int> keySymbols;
    int firstFrameTick = 0;
    bool quitOnFrame = false;
};

// Stands for the level scene: it owns the camera the render queue points at.
class FakeScene : public Recorder
{
public:
    TARNHAL_TYPE_NAMED("Scene")
};

#endif
