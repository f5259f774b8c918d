#include "gui/GameGuiLayer.h"

#include "game/Item.h"
#include "game/Player.h"

// The enemy class is not part of the game yet; until it is, no symbol is
// drawn as an enemy.
MiniMapSenders GameGuiLayer::GameSenders()
{
    return MiniMapSenders{Player::StaticTypeId(), -1, Item::StaticTypeId()};
}
