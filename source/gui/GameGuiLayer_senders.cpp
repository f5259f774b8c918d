/*
 * Supplies the type ids of the game's player, enemy and item classes for the minimap.
 */
#include "gui/GameGuiLayer.h"

#include "game/EnemyPoliceDude.h"
#include "game/Item.h"
#include "game/Player.h"

MiniMapSenders GameGuiLayer::GameSenders()
{
    return MiniMapSenders{Player::StaticTypeId(), EnemyPoliceDude::StaticTypeId(),
                          Item::StaticTypeId()};
}
