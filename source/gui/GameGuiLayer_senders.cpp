#include "gui/GameGuiLayer.h"

// The player, enemy and item classes are not part of the game yet; until they
// are, no symbol is taken for theirs.
MiniMapSenders GameGuiLayer::GameSenders()
{
    return MiniMapSenders{-1, -1, -1};
}
