// SPDX-License-Identifier: GPL-3.0-or-later
// What a front end shows after a command, in order: the one reading of an Outcome that the
// desktop window and the web page share.
#pragma once

#include <string>
#include <vector>

#include "game/rules/outcome.h"

namespace kemuret {

struct FollowUp {
    enum class Kind {
        VictoryWindow,  // opened beside the game, which goes on at once
        Box,            // a message box with `text`; the game waits until it is answered
    };
    Kind kind = Kind::Box;
    std::string text;
    // The box is "Game Over": once it is answered, call Game::continueAfterGameOver() and
    // show what follows that outcome in turn.
    bool continuesGame = false;

    bool operator==(const FollowUp&) const = default;
};

// The victory window first (the next game already stands behind it), then "Game Over" or
// the load failure.
std::vector<FollowUp> followUps(const Outcome& outcome);

}  // namespace kemuret
