/*
 * Tests Doors entities built from level text inside a GameWorld. Door wraps a name and a key list
 * into a Doors block, and Slider supplies a slider's end positions and a square physics hull. Each
 * test builds the world, finds the door by name, and advances time with Run or single Frames. It
 * then checks the door's state, its position and the lines recorded in world.log. The inputs that
 * move a door are key presses, trigger events and direct Open and Close calls.
 */
#include "game/Doors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameTestSupport.h"
#include "core/GameplayEvents.h"
#include "game/Trigger.h"
#include "platform/SoundLibrary.h"

namespace {

std::string Door(const std::string& name, const std::string& keys)
{
    return "Doors={name=" + name + ";" + keys + "}";
}

// Positions are x,y pairs, and the hull lists the four corners of a 10 by 10 square around the
// body's origin.
const char* const Slider = "type=slider;open_pos=400,120;closed_pos=0,0;"
                           "PhysicsCharacter={pos=0,0;hull={{-5,-5}{5,-5}{5,5}{-5,5}}}";

class DoorsTest : public ::testing::Test
{
protected:
    GameWorld world;
};

}

TEST_F(DoorsTest, ASliderReachesItsOpenPlaceAndSaysSoOnce)
{
    // init_state=1 starts the door opening. Without it the door starts closing, as the next test
    // shows.
    world.Build(Door("gate", std::string(Slider) + "init_state=1;open_message=Gate_open;"));
    Doors* door = world.Find<Doors>("gate");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetKind(), Doors::Slider);
    EXPECT_EQ(door->GetState(), Doors::OpeningState);
    world.Run(10.0f);
    EXPECT_EQ(door->GetState(), Doors::OpenState);
    // Being within 10 units of open_pos counts as having arrived.
    EXPECT_LT((door->GetBody().GetPosition() - KVector2(400.0f, 120.0f)).Length(), 10.0f);
    // The open message is logged once, not on every frame the door stays open.
    EXPECT_EQ(world.log->Count("message Gate_open"), 1);
    // The body stays static: it is the one a walking character is pushed off.
    EXPECT_TRUE(door->GetBody().GetBody().isStatic);
    EXPECT_EQ(door->GetBody().GetOwner(), door);
}

TEST_F(DoorsTest, AnEmptyMessagePostsNothingAndInitialStateClosesByDefault)
{
    world.Build(Door("gate", Slider));
    Doors* door = world.Find<Doors>("gate");
    EXPECT_EQ(door->GetState(), Doors::ClosingState);
    world.Run(1.0f);
    EXPECT_EQ(door->GetState(), Doors::ClosedState);
    // With no message keys given, no line mentioning a message appears at all.
    for (const std::string& line : world.log->lines)
        EXPECT_EQ(line.find("message"), std::string::npos) << line;
}

TEST_F(DoorsTest, KindFromType)
{
    const struct
    {
        const char* keys;
        int kind;
    } cases[] = {
        {"", Doors::Rotating}, // no "type": a rotating door
        {"type=slider;", Doors::Slider},
        {"type=rotate;", Doors::Rotating},
        {"type=Slider;", Doors::Rotating},
    };
    // The type match is case-sensitive: Slider with a capital falls back to a rotating door, as do
    // a missing type and rotate.
    for (const auto& c : cases) {
        GameWorld level;
        level.Build(Door("d", c.keys));
        EXPECT_EQ(level.Find<Doors>("d")->GetKind(), c.kind) << c.keys;
    }
}

TEST_F(DoorsTest, ARotatingDoorTurnsToFaceItsDirection)
{
    // For this rotating door, closed_pos and open_pos are the directions 0,1 and 1,0 that the door
    // turns to face, not places to move to.
    world.Build(Door("swing",
                     "closed_pos=0,1;open_pos=1,0;close_message=shut;"
                     "PhysicsCharacter={pos=100,100;hull={{-40,-4}{40,-4}{40,4}{-40,4}}}"));
    Doors* door = world.Find<Doors>("swing");
    // Before any time passes, the door has not yet reached its closed direction.
    EXPECT_FALSE(door->IsClosedReached());
    world.Run(8.0f);
    EXPECT_EQ(door->GetState(), Doors::ClosedState);
    EXPECT_TRUE(door->IsClosedReached());
    EXPECT_EQ(world.log->Count("message shut"), 1);
    // It turned in place.
    EXPECT_LT((door->GetBody().GetPosition() - KVector2(100.0f, 100.0f)).Length(), 1.0f);
}

TEST_F(DoorsTest, TTogglesEveryDoorAtRestAndNoneThatMoves)
{
    world.Build(Door("a", Slider) + Door("b", std::string(Slider) + "init_state=1;"));
    Doors* a = world.Find<Doors>("a");
    Doors* b = world.Find<Doors>("b");
    world.Run(1.0f);
    ASSERT_EQ(a->GetState(), Doors::ClosedState);
    ASSERT_EQ(b->GetState(), Doors::OpeningState); // still on its way
    // A press and a release of the toggle key. Door a is at rest and starts opening, while b was
    // already opening and stays so.
    world.Key(Doors::ToggleKey, true);
    world.Key(Doors::ToggleKey, false);
    world.Frame();
    world.Frame();
    EXPECT_EQ(a->GetState(), Doors::OpeningState);
    EXPECT_EQ(b->GetState(), Doors::OpeningState);
    world.Run(6.0f);
    ASSERT_EQ(a->GetState(), Doors::OpenState);
    ASSERT_EQ(b->GetState(), Doors::OpenState);
    world.Key('x', true);
    world.Key(Doors::ToggleKey, false); // a key-up toggles nothing
    world.Frame();
    world.Frame();
    EXPECT_EQ(a->GetState(), Doors::OpenState);
    // A press alone, with no release, sends both resting doors back to closing.
    world.Key(Doors::ToggleKey, true);
    world.Frame();
    world.Frame();
    EXPECT_EQ(a->GetState(), Doors::ClosingState);
    EXPECT_EQ(b->GetState(), Doors::ClosingState);
}

TEST_F(DoorsTest, OnlyItsOwnTriggerTogglesIt)
{
    world.Build("Trigger={name=lever;}Trigger={name=other;}" +
                Door("gate", std::string(Slider) + "activator_name=lever;"));
    Doors* door = world.Find<Doors>("gate");
    world.Run(1.0f);
    ASSERT_EQ(door->GetState(), Doors::ClosedState);
    const struct
    {
        const char* trigger;
        int value;
        int state;
    } steps[] = {
        {"other", 0, Doors::ClosedState},
        {nullptr, 0, Doors::ClosedState},
        {"lever", 1, Doors::OpeningState}, // the value is not looked at
    };
    for (const auto& step : steps) {
        // A step with a null trigger checks that an activation from no trigger leaves the door
        // alone.
        Trigger* trigger = step.trigger ? world.Find<Trigger>(step.trigger) : nullptr;
        // Trigger activations are posted to the manager's own event manager, and two frames follow
        // before the state is checked.
        world.manager->GetOwnEventManager()->Post(new TriggerActivationEvent(step.value, trigger));
        world.Frame();
        world.Frame();
        EXPECT_EQ(door->GetState(), step.state) << (step.trigger ? step.trigger : "none");
    }
    // Moving, it ignores its trigger too.
    world.manager->GetOwnEventManager()->Post(
        new TriggerActivationEvent(0, world.Find<Trigger>("lever")));
    world.Frame();
    world.Frame();
    EXPECT_EQ(door->GetState(), Doors::OpeningState);
}

TEST_F(DoorsTest, TheMoveSoundStopsThenPlaysAgain)
{
    // The dummy SDL audio driver lets sound start without an audio device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(StartSound());
    world.Build(Door("gate", std::string(Slider) + "move_sound=resources/sounds/click.wav;"));
    Doors* door = world.Find<Doors>("gate");
    Sound* sound = door->GetMoveSound();
    ASSERT_TRUE(sound->IsLoaded());
    // Looping, an old play would go on unless the door stops it.
    sound->SetLoop(true);
    world.Run(1.0f);
    ASSERT_EQ(door->GetState(), Doors::ClosedState);
    door->Open();
    // Open plays the move sound on a channel. Close must stop that channel before playing again,
    // because the looping play would otherwise keep going.
    const int first = sound->GetChannel();
    EXPECT_TRUE(SoundLibrary::IsPlaying(first));
    door->Close();
    EXPECT_FALSE(SoundLibrary::IsPlaying(first));
    EXPECT_TRUE(SoundLibrary::IsPlaying(sound->GetChannel()));
    // Stopping every channel and clearing the loop leaves the sound library quiet for later tests.
    SoundLibrary::Stop(SoundLibrary::ALL_CHANNELS);
    sound->SetLoop(false);
}
