// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver/solver_engine.h"

#include "game/rules/recording.h"

namespace kemuret::solver {

bool Engine::start(std::string_view line)
{
    game_.cleardata();
    return game_.startWorld(line);
}

Engine::Outcome Engine::act(char c)
{
    const int hx = game_.herox(), hy = game_.heroy();
    const auto won = game_.wonWorlds();
    const auto lost = game_.lostLives();
    if (!playCharacter(game_, c))
        return Outcome::Blocked;
    // Either way a new game is set up, so that no Game Over or extra life ever comes of it.
    if (game_.wonWorlds() != won) {
        game_.cleardata();
        return Outcome::Won;
    }
    if (game_.lostLives() != lost) {
        game_.cleardata();
        return Outcome::Lost;
    }
    if (c != '.' && game_.herox() == hx && game_.heroy() == hy)
        return Outcome::Blocked;
    return Outcome::Going;
}

}  // namespace kemuret::solver
