// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver/solver_engine.h"

#include "game/rules/recording.h"

namespace kemuret::solver {

bool Engine::start(std::string_view line)
{
    // A game of its own on this one world: 5 lives, 0 points, whatever came before.
    return !game_.playLines({std::string(line)}).has(Outcome::LoadFailed);
}

Engine::Played Engine::act(char c)
{
    const std::optional<Outcome> played = playCharacter(game_, c);
    if (!played)
        return Played::Blocked;
    if (played->has(Outcome::WorldWon))
        return Played::Won;
    if (played->has(Outcome::LifeLost)) {
        // Nobody answers a box here: after Game Over the game starts again at once.
        if (played->has(Outcome::GameOver))
            game_.continueAfterGameOver();
        return Played::Lost;
    }
    return played->has(Outcome::Blocked) ? Played::Blocked : Played::Going;
}

}  // namespace kemuret::solver
