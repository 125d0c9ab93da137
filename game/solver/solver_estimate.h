// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's estimate: the fewest steps any win can still take, from walks on the field.
#pragma once

#include <array>
#include <vector>

#include "game/solver/solver_engine.h"

namespace kemuret::solver::detail {

constexpr int kFar = 1 << 20;

// Shortest walks on the field as loaded, through anything but walls and closed doors (stones
// may be pushed away, forest trampled, guards walk off): no win can take fewer steps, and a
// coin or door that no such walk reaches is never reached at all.
class Estimate {
public:
    // `stuck`: also count stones and guards that can never move as walls.
    explicit Estimate(const WorldState& s, bool stuck = true);

    // The stones and guards that stay where they are whatever the hero does, found as the
    // largest set that holds: a guard whose four neighbours are walls, doors or members never
    // finds an empty cell ahead; a stone with a wall, door or member on at least one side of
    // each axis can never be pushed (the hero cannot stand there, or the stone cannot go there).
    // The hero can never enter such a cell: a stone he cannot push, a guard that costs a life.
    static std::array<bool, kCells> neverMoving(const WorldState& s);

    // Steps the hero needs at least from `s` to the open door; kFar when he never gets there.
    int steps(const WorldState& s) const;

    int coinsLeft(const WorldState& s) const
    {
        int n = 0;
        for (int c : coins_) n += s.area(c % kColumns, c / kColumns) == Coin;
        return n;
    }

private:
    // Up to this many coins the bound is the shortest tour itself (a table over the sets of
    // coins left); above, the shortest tree that joins them.
    static constexpr std::size_t kTourCoins = 12;

    std::array<int, kCells> flood(const WorldState& s, int target) const;
    int tree(const WorldState& s, int hero) const;
    void tours();

    std::vector<int> coins_;
    std::array<bool, kCells> stuck_{};
    std::vector<std::array<int, kCells>> fromCoin_;
    std::array<int, kCells> toDoor_{};
    int door_ = -1;
    // tour_[set * n + i]: the fewest steps from coin i through every coin of `set` (i among
    // them) to the door.
    std::vector<int> tour_;
};

}  // namespace kemuret::solver::detail
