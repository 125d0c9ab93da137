// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver/solver_engine.h"

#include "game/rules/recording.h"

namespace kemuret::solver {

bool Engine::start(std::string_view line)
{
    // A game of its own on this one world: 5 lives, 0 points, whatever came before.
    return !game_.playLines({std::string(line)}).has(kemuret::Outcome::LoadFailed);
}

Engine::Outcome Engine::act(char c)
{
    const std::optional<kemuret::Outcome> played = playCharacter(game_, c);
    if (!played)
        return Outcome::Blocked;
    if (played->has(kemuret::Outcome::WorldWon))
        return Outcome::Won;
    if (played->has(kemuret::Outcome::LifeLost)) {
        // Nobody answers a box here: after Game Over the game starts again at once.
        if (played->has(kemuret::Outcome::GameOver))
            game_.continueAfterGameOver();
        return Outcome::Lost;
    }
    return played->has(kemuret::Outcome::Blocked) ? Outcome::Blocked : Outcome::Going;
}

}  // namespace kemuret::solver
