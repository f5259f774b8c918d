// expect: deleted
// A Player's animation player points at the Player's own animations, so a
// copy would pose itself from the original's. Copying one must not compile.
#include "game/Player.h"

Player* Copy(const Player& player)
{
    return new Player(player);
}
