/*
 * Checks that a play_button GUI event, posted to an EventManager on which a CustomGuiLayer is
 * registered, produces exactly one LoadGameEvent for scenes/enemy_test.cfo and hides the layer.
 * LevelProbe subscribes to LoadGameEvent and records every file name it is asked to load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EngineEvents.h"
#include "core/EventManager.h"
#include "core/GuiEvents.h"
#include "gui/CustomGuiLayer.h"

namespace {

class LevelProbe : public Entity, public EventListener
{
public:
    TARNHAL_TYPE(LevelProbe)
    bool OnLoadGame(LoadGameEvent* event)
    {
        files.push_back(event->fileName);
        return true;
    }
    std::vector<std::string> files;
};

TEST(DebugMenu, PlayStartsTheDebugLevel)
{
    EventManager events;
    CustomGuiLayer layer;
    layer.Register(&events, nullptr, nullptr);
    LevelProbe probe;
    events.Subscribe(&probe, &LevelProbe::OnLoadGame);
    events.Post(new GUIEvent("play_button", 1));
    // Three updates at rising times let the posted event, and anything posted in response to it,
    // be delivered.
    for (float now = 1.0f; now < 4.0f; now += 1.0f)
        events.Update(now);
    EXPECT_EQ(probe.files, std::vector<std::string>{"scenes/enemy_test.cfo"});
    EXPECT_FALSE(layer.IsVisible());
}

} // namespace
