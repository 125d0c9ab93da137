// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's search: one best-first search for a win from a world state, and its moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/solver/solver.h"
#include "game/solver/solver_engine.h"

namespace kemuret::solver::detail {

// A hero move between two ticks: up to two steps, packed as count | first << 2 | second << 4.
constexpr std::uint8_t packMove(int count, int first, int second)
{
    return static_cast<std::uint8_t>(count | (first << 2) | (second << 4));
}
constexpr char kStepChar[4] = {'U', 'R', 'D', 'L'};

// Appends the steps of a packed move to a recording.
void appendMove(std::string& out, std::uint8_t m);

// What stands in the way before any search: a world without hero, door or coin cannot be won.
Reason::Kind missingPiece(const WorldState& s);

// The reaction time: the guards tick before the hero can move. False when they catch him.
bool react(Engine& engine, int ticks, int& caughtAt);

// A search from `start`, `startTicks` ticks after the world began, within `share` of the limits
// in `o`; `forcedFirst` 0..3 makes the first move begin with that step, -1 leaves it free.
// `mergeForest` false: the proof of the fewest ticks tells every way through the forest apart,
// as it did before the merged search (slow where trampled forest matters, and the measure the
// merged one is held against).
Result searchFrom(Engine& engine, WorldState start, int startTicks, const Options& o, int forcedFirst,
                  double share, bool mergeForest = true);

}  // namespace kemuret::solver::detail
