/*
 * Tests Trigger, the switch entity, inside a GameWorld built from scene text. Make builds a
 * trigger named lever and runs 0.1 s so its clock is running. The trigger is then driven one of
 * two ways: through the world, by posting actions and running 20 ms frames, or by calling
 * OnPlayerActionEvent and OnFrameEvent directly with chosen clock values. The cases cover the
 * parsed keys, the ray and the optional hull body, the timed cycle Closed, SwitchingToOpen, Open,
 * SwitchingToClosed, and the activations and messages recorded in world.log. They also check a
 * deleted switch whose activation a door must not see, and the switch sound restarting on each
 * action.
 */
#include "game/Trigger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameTestSupport.h"
#include "core/EngineEvents.h"
#include "core/GameplayEvents.h"
#include "game/Doors.h"
#include "platform/SoundLibrary.h"

namespace {

class TriggerTest : public ::testing::Test
{
protected:
    Trigger* Make(const std::string& keys)
    {
        world.Build("Trigger={name=lever;" + keys + "}");
        // Until its first frame a switch's clock stands at 0.
        world.Run(0.1f);
        return world.Find<Trigger>("lever");
    }

    // The action the Player sends on each collision pass while it holds the
    // hit key in front of the switch.
    void Act(Trigger* trigger)
    {
        // The event is posted, not called, so the trigger only receives it during a later world
        // frame.
        world.manager->GetOwnEventManager()->PostTo(new PlayerActionEvent(0, nullptr), trigger);
    }

    // Frames of 20 ms for the given time, acting in every frame while held.
    void Hold(Trigger* trigger, float held, float total)
    {
        // While less than held seconds have passed, an action is posted before every frame. Frames
        // then continue until total seconds.
        const float start = world.Now();
        while (world.Now() < start + total) {
            if (world.Now() < start + held)
                Act(trigger);
            world.Frame();
        }
    }

    GameWorld world;
};

}

TEST_F(TriggerTest, KeysInOrderWithTheTimesAsNamed)
{
    Trigger* trigger = Make("open_time=0.5;close_time=3;PhysicsRayCast={position=10,20;"
                            "direction=0,2;}");
    EXPECT_EQ(trigger->GetState(), Trigger::ClosedState);
    EXPECT_FLOAT_EQ(trigger->GetOpenTime(), 0.5f);
    EXPECT_FLOAT_EQ(trigger->GetCloseTime(), 3.0f);
    EXPECT_EQ(trigger->GetRay().GetPosition().x, 10.0f);
    // The direction was given as (0, 2) and reads back with y equal to 1, so the ray direction is
    // normalised on load.
    EXPECT_EQ(trigger->GetRay().GetDirection().y, 1.0f);
    EXPECT_EQ(trigger->GetRay().GetOwner(), trigger);
    EXPECT_EQ(trigger->GetRay().GetCollisionMode(), 1);
    // Without a hull only the ray is in the world.
    EXPECT_EQ(world.manager->GetCollisionManager()->GetObjectCount(), 1u);
}

TEST_F(TriggerTest, ABodyOnlyWithAHull)
{
    Make("PhysicsStaticGeometry={hull={{-5,-5}{5,-5}{5,5}{-5,5}}pos=30,0;}");
    CollisionManager* physics = world.manager->GetCollisionManager();
    ASSERT_EQ(physics->GetObjectCount(), 2u);
    // The hull body comes first in the world's list, ahead of the ray.
    EXPECT_EQ(physics->GetObjects()[0]->GetOwner(), world.Find<Trigger>("lever"));
    EXPECT_EQ(physics->GetObjects()[0]->GetTypeId(), PhysicsStaticGeometry::StaticTypeId());
}

TEST_F(TriggerTest, HeldTwoAndAHalfSecondsItOpensClosesAndOpensAgain)
{
    Trigger* trigger = Make("open_message=on;close_message=off;");
    const float start = world.Now();
    Hold(trigger, 2.5f, 4.0f);
    // With the default 1 s switch-over and the key held for 2.5 s, the first action opens at about
    // 1 s. The still-held key then closes it at about 2 s and opens it again at about 3 s. After
    // 2.5 s no action starts a fourth switch.
    ASSERT_EQ(world.log->activationTimes.size(), 3u);
    const char* expected[] = {"activation lever 0", "activation lever 1", "activation lever 0"};
    int at = 0;
    for (const std::string& line : world.log->lines)
        if (line.rfind("activation", 0) == 0) {
            EXPECT_EQ(line, expected[at++]);
        }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(world.log->activationTimes[i] - start, 1.0f + i, 0.15f) << i;
    EXPECT_EQ(world.log->Count("message on"), 2);
    EXPECT_EQ(world.log->Count("message off"), 1);
    EXPECT_EQ(trigger->GetState(), Trigger::OpenState);
}

TEST_F(TriggerTest, EachSwitchOverTakesItsOwnTime)
{
    const struct
    {
        int from;
        float seconds;
    } cases[] = {{Trigger::ClosedState, 3.0f}, {Trigger::OpenState, 0.5f}};
    Trigger* trigger = Make("open_time=0.5;close_time=3;");
    for (const auto& c : cases) {
        ASSERT_EQ(trigger->GetState(), c.from);
        // Cleared so each case counts only its own activation.
        world.log->activationTimes.clear();
        Act(trigger);
        world.Frame();
        world.Frame(); // the action is delivered here
        // Timing starts after the action is delivered, so took covers only the switch-over. It
        // must be strictly longer than the expected time and shorter by less than 0.1 s more.
        const float started = world.Now();
        world.Run(c.seconds + 0.5f);
        ASSERT_EQ(world.log->activationTimes.size(), 1u);
        const float took = world.log->activationTimes[0] - started;
        EXPECT_GT(took, c.seconds);
        EXPECT_LT(took, c.seconds + 0.1f);
    }
}

TEST_F(TriggerTest, TheSwitchOverEndsOnlyAfterItsTimeStrictly)
{
    Trigger* trigger = Make("");
    // The second argument is the clock time, so these direct calls set the switch's clock without
    // running the world.
    FrameEvent at2(0.0f, 2.0f, nullptr, nullptr);
    trigger->OnFrameEvent(&at2);
    PlayerActionEvent action(0, nullptr);
    trigger->OnPlayerActionEvent(&action);
    ASSERT_EQ(trigger->GetState(), Trigger::SwitchingToOpen);
    // Actions during a switch-over are ignored.
    trigger->OnPlayerActionEvent(&action);
    FrameEvent at3(0.0f, 3.0f, nullptr, nullptr);
    // At exactly 3 s the default 1 s switch-over started at 2 s has not ended; only 3.001 s ends
    // it, so the comparison is strict.
    trigger->OnFrameEvent(&at3);
    EXPECT_EQ(trigger->GetState(), Trigger::SwitchingToOpen);
    FrameEvent after(0.0f, 3.001f, nullptr, nullptr);
    trigger->OnFrameEvent(&after);
    EXPECT_EQ(trigger->GetState(), Trigger::OpenState);
}

TEST_F(TriggerTest, ADeletedSwitchIsNeverSeenByADoor)
{
    world.Build("Doors={name=gate;activator_name=lever;type=slider;open_pos=400,0;closed_pos=0,0;"
                "PhysicsCharacter={pos=0,0;}}");
    Trigger* trigger = Make("");
    Doors* door = world.Find<Doors>("gate");
    world.Run(0.5f);
    ASSERT_EQ(door->GetState(), Doors::ClosedState);
    PlayerActionEvent action(0, nullptr);
    trigger->OnPlayerActionEvent(&action);
    // The clock is set 2 s past the world's time, far beyond the default switch-over, so this
    // single call finishes it.
    FrameEvent later(0.0f, world.Now() + 2.0f, nullptr, nullptr);
    trigger->OnFrameEvent(&later); // posts the activation
    ASSERT_EQ(trigger->GetState(), Trigger::OpenState);
    // The switch is removed and deleted while its activation is still queued. The door must stay
    // closed and no opening activation may be logged.
    world.holder->RemoveChild(trigger);
    delete trigger;
    world.Run(0.5f);
    EXPECT_EQ(door->GetState(), Doors::ClosedState);
    EXPECT_EQ(world.log->Count("activation lever 0"), 0);
}

TEST_F(TriggerTest, TheSwitchSoundStopsThenPlaysAgain)
{
    // The dummy SDL audio driver lets sound start without an audio device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(StartSound());
    Trigger* trigger = Make("switch_sound=resources/sounds/click.wav;open_time=0;close_time=0;");
    Sound* sound = trigger->GetSwitchSound();
    ASSERT_TRUE(sound->IsLoaded());
    // Looping keeps the first play running, so only the next action can be what stops it.
    sound->SetLoop(true);
    PlayerActionEvent action(0, nullptr);
    trigger->OnPlayerActionEvent(&action);
    const int first = sound->GetChannel();
    EXPECT_TRUE(SoundLibrary::IsPlaying(first));
    // With both times 0, a clock of 10 s ends the switch-over at once.
    FrameEvent later(0.0f, 10.0f, nullptr, nullptr);
    trigger->OnFrameEvent(&later);
    ASSERT_EQ(trigger->GetState(), Trigger::OpenState);
    trigger->OnPlayerActionEvent(&action);
    EXPECT_EQ(trigger->GetState(), Trigger::SwitchingToClosed);
    EXPECT_FALSE(SoundLibrary::IsPlaying(first));
    // The channel is read again because the replay may use a different channel.
    EXPECT_TRUE(SoundLibrary::IsPlaying(sound->GetChannel()));
    // Stops all channels and turns looping off so the sound does not carry into later tests.
    SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);
    sound->SetLoop(false);
}
