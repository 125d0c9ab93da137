// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/followup.h"

#include "game/rules/texts.h"

namespace kemuret {

std::vector<FollowUp> followUps(const Outcome& outcome)
{
    std::vector<FollowUp> out;
    if (outcome.has(Outcome::AllWorldsWon))
        out.push_back({FollowUp::Kind::VictoryWindow, {}, false});
    // Game Over waits for its box before anything loads, so a failure can only follow it.
    if (outcome.has(Outcome::GameOver))
        out.push_back({FollowUp::Kind::Box, std::string(texts::kGameOver), true});
    else if (outcome.has(Outcome::LoadFailed))
        out.push_back({FollowUp::Kind::Box, outcome.loadFailure(), false});
    return out;
}

}  // namespace kemuret
