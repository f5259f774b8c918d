/*
 * Tests of Item pickups, minimap reports, pausing and value parsing, run inside a GameWorld. Items
 * are built from config text, and Touch feeds the item a collision event by hand instead of
 * waiting for the physics world. Pickups and messages are seen through GameLog lines such as
 * "pickup <type> <value>" and "message <text>". After a contact, most tests run two frames before
 * looking at the log.
 */
#include "game/Item.h"

#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "core/CollisionEvents.h"
#include "core/GuiEvents.h"
#include "game/Player.h"

namespace {

// A 20 by 20 square hull centred at (200,0), where the first test also puts the Player's
// character.
const char* const Hull = "PhysicsStaticGeometry={hull={{-10,-10}{10,-10}{10,10}{-10,10}}"
                         "pos=200,0;}";

class ItemTest : public ::testing::Test
{
protected:
    Item* Make(const std::string& keys)
    {
        // Every item made this way is named "thing", so Find looks it up by that name.
        world.Build("Item={name=thing;" + keys + "}");
        return world.Find<Item>("thing");
    }

    // A contact of the item's body with other, as the physics world posts it.
    static void Touch(Item* item, PhysicsObject* other)
    {
        GenericCollisionEvent contact;
        contact.self = &item->GetBody();
        contact.other = other;
        item->OnCollisionEvent(&contact);
    }

    int MapReports() const
    {
        int n = 0;
        for (const std::string& line : world.log->lines)
            n += line.rfind("map ", 0) == 0 && line != "map player" ? 1 : 0;
        return n;
    }

    GameWorld world;
};

}

TEST_F(ItemTest, ThePlayersCharacterPicksItUpOnce)
{
    // HEALTH shows in the log as item type 0, hence "pickup 0 25".
    Item* item = Make(std::string(Hull) + "type=HEALTH;value=25;pickup_message=Health!;");
    world.Build("Player={name=main_player;PhysicsCharacter={pos=200,0;radius=30;}}");
    ASSERT_NE(world.Find<Player>("main_player"), nullptr);
    // The real physics world brings the two bodies into contact over half a second.
    world.Run(0.5f);
    EXPECT_TRUE(item->IsPickedUp());
    EXPECT_EQ(world.log->Count("pickup 0 25"), 1);
    EXPECT_EQ(world.log->Count("message Health!"), 1);
    EXPECT_TRUE(item->IsDisabled());
    EXPECT_FALSE(item->IsVisible());
    EXPECT_TRUE(item->GetBody().IsDisabled());
}

TEST_F(ItemTest, AContactOverTwoTicksIsOnePickup)
{
    // TARGET shows in the log as item type 1.
    Item* item = Make(std::string(Hull) + "type=TARGET;value=3;");
    world.Build("Player={name=main_player;}");
    PhysicsCharacter& body = world.Find<Player>("main_player")->GetBody();
    // Two contacts arrive before any frame runs, and the log must still hold a single pickup.
    Touch(item, &body);
    Touch(item, &body);
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.log->Count("pickup 1 3"), 1);
}

TEST_F(ItemTest, OnlyThePlayersCharacterCounts)
{
    // With no type or value keys the item is Health with value 0, so any pickup would log "pickup
    // 0 0".
    Item* item = Make(Hull);
    Target enemy(world.manager->GetOwnEventManager(), world.manager->GetCollisionManager(), 200.0f,
                 0.0f);
    world.Build("Player={name=main_player;}");
    Player* player = world.Find<Player>("main_player");
    Touch(item, &enemy.body);              // another entity's character
    Touch(item, &player->GetForwardRay()); // the Player, but not its character
    Touch(item, nullptr);
    PhysicsCharacter ownerless;
    Touch(item, &ownerless);
    world.Run(0.5f); // the enemy stands on it all the while
    EXPECT_FALSE(item->IsPickedUp());
    EXPECT_EQ(world.log->Count("pickup 0 0"), 0);
}

TEST_F(ItemTest, AnEmptyMessageStillPicksUp)
{
    // No pickup_message key is given, so no message line may appear.
    Item* item = Make(std::string(Hull) + "value=5;");
    world.Build("Player={name=main_player;}");
    Touch(item, &world.Find<Player>("main_player")->GetBody());
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.log->Count("pickup 0 5"), 1);
    for (const std::string& line : world.log->lines)
        EXPECT_EQ(line.rfind("message", 0), std::string::npos) << line;
}

TEST_F(ItemTest, MiniMapKindsFromTheType)
{
    const struct
    {
        const char* type;
        int itemType;
        const char* report;
    } cases[] = {
        {"type=HEALTH;", Item::Health, "map 1"},
        {"type=TARGET;", Item::Target, "map 2"},
        {"type=target;", Item::Health, "map 1"}, // other text keeps the type
        {"", Item::Health, "map 1"},
    };
    for (const auto& c : cases) {
        GameWorld level;
        level.Build(std::string("Item={name=i;") + c.type + "}");
        EXPECT_EQ(level.Find<Item>("i")->GetItemType(), c.itemType) << c.type;
        // A tenth of a second is long enough for the minimap reports to arrive.
        level.Run(0.1f);
        EXPECT_GT(level.log->Count(c.report), 0) << c.type;
        // Every logged line must be this report, so neither a pickup nor any other line came
        // along.
        EXPECT_EQ(level.log->Count(c.report), static_cast<int>(level.log->lines.size())) << c.type;
    }
}

TEST_F(ItemTest, PausedItSendsNoReports)
{
    Item* item = Make(Hull);
    // Disabling the item disables its body too.
    item->SetDisabled(true);
    EXPECT_TRUE(item->GetBody().IsDisabled());
    world.Run(0.2f);
    EXPECT_EQ(MapReports(), 0);
    item->SetDisabled(false);
    EXPECT_FALSE(item->GetBody().IsDisabled());
    world.Run(0.2f);
    EXPECT_GT(MapReports(), 0);
}

TEST_F(ItemTest, WithoutHullPointsItCanNeverBePickedUp)
{
    // No hull at all, a geometry block without a hull key, and an empty hull.
    const char* cases[] = {"", "PhysicsStaticGeometry={pos=200,0;}",
                           "PhysicsStaticGeometry={hull={}pos=200,0;}"};
    for (const char* keys : cases) {
        GameWorld level;
        level.Build(std::string("Item={name=i;") + keys + "}");
        // With no hull points, nothing is added to the collision world.
        EXPECT_EQ(level.manager->GetCollisionManager()->GetObjectCount(), 0u) << keys;
        level.Build("Player={name=main_player;PhysicsCharacter={pos=200,0;radius=30;}}");
        level.Run(0.5f);
        EXPECT_FALSE(level.Find<Item>("i")->IsPickedUp()) << keys;
        EXPECT_TRUE(level.Find<Item>("i")->IsVisible()) << keys;
    }
}

TEST_F(ItemTest, APickedUpItemStaysGoneThroughPauseAndResume)
{
    Item* item = Make(Hull);
    world.Build("Player={name=main_player;}");
    Touch(item, &world.Find<Player>("main_player")->GetBody());
    world.Frame();
    world.Frame();
    ASSERT_EQ(world.log->Count("pickup 0 0"), 1);
    item->SetDisabled(true);
    item->SetDisabled(false);
    // Once picked up, the item stays disabled and hidden even after SetDisabled(false).
    EXPECT_TRUE(item->IsDisabled());
    EXPECT_TRUE(item->GetBody().IsDisabled());
    EXPECT_FALSE(item->IsVisible());
    // The log is cleared so that MapReports counts only what comes after the resume.
    world.log->Clear();
    world.Run(0.2f);
    EXPECT_EQ(MapReports(), 0);
    // Touching it again must not give a second pickup.
    Touch(item, &world.Find<Player>("main_player")->GetBody());
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.log->Count("pickup 0 0"), 0);
}

// A value that is no finite number would leave the player's health undecided:
// it is refused at load with one line and the value stays 0.
TEST_F(ItemTest, AValueThatIsNoFiniteNumberIsRefusedWithOneLine)
{
    const struct
    {
        const char* text;
        float value;
        bool refused;
    } cases[] = {
        {"25", 25.0f, false}, {"-150", -150.0f, false}, {"0", 0.0f, false},
        {"nan", 0.0f, true},  {"inf", 0.0f, true},      {"-inf", 0.0f, true},
    };
    for (const auto& c : cases) {
        GameWorld level;
        testing::internal::CaptureStdout();
        // Stdout is captured around Build because the refusal is printed while the value is
        // parsed.
        level.Build(std::string("Item={name=thing;type=HEALTH;value=") + c.text + ";}");
        const std::string out = testing::internal::GetCapturedStdout();
        Item* item = level.Find<Item>("thing");
        ASSERT_NE(item, nullptr) << c.text;
        // The comparison is exact: a refused value must read back as exactly 0.
        EXPECT_EQ(item->GetValue(), c.value) << c.text;
        const std::string line =
            std::string("Item: value '") + c.text + "' is not a finite number, keeping 0\n";
        const size_t at = out.find(line);
        EXPECT_EQ(at != std::string::npos, c.refused) << c.text << ": " << out;
        // One line only.
        const size_t after = at == std::string::npos ? 0 : at + line.size();
        // Searching again past the first refusal line, or from the start when there is none,
        // proves that no second refusal line was printed.
        EXPECT_EQ(out.find("not a finite number", after), std::string::npos) << out;
    }
}
