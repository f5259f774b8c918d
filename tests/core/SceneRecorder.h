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
    static constexpr const char* TypeName = "Recorder";

    Recorder() = default;
    Recorder(const Recorder& other) : Entity(other), EventListener(other) {}
    ~Recorder() override;

    void Register(EventManager* eventManager, SceneManager* sceneManager,
                  CollisionManager* collisionManager) override;
    void Unregister(EventManager* eventManager, SceneManager* sceneManager,
                    CollisionManager* collisionManager) override;
    void Destroy(int value, ResourceManager* resourceManager) override;
    void Load(CfoNode* node, ResourceManager* resourceManager) override;
    std::string GetTypeName() const override { return TypeName; }
    int GetTypeId() const override { return RequestTypeId(sTypeId); }

    bool OnFrameEvent(FrameEvent* event);
    bool OnInputEvent(InputEvent* event);
    bool OnResumeGameEvent(ResumeGameEvent* event);

    // Keys seen by Load, in order, as "key=value".
    std::vector<std::string> keys;
    std::vector<KVector2> positions;
    std::vector<int> keySymbols;
    int firstFrameTick = 0;
    bool quitOnFrame = false;

private:
    static inline int sTypeId = 0;
};

// Stands for the level scene: it owns the camera the render queue points at.
class FakeScene : public Recorder
{
public:
    static constexpr const char* TypeName = "Scene";
    std::string GetTypeName() const override { return TypeName; }
};

#endif
