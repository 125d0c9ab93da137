// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's state key: what the rules read of a world state, packed into a few bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/solver/solver_engine.h"

namespace kemuret::solver::detail {

// What the rules read of a world state, packed into a few bytes: the hero's cell, the stones'
// cells (stones are alike, so sorted), every guard's cell and heading in table order, and one
// bit per coin, forest or spare hero cell telling whether it is still there. Everything else
// follows: a cell is a wall or door for ever, the door is open once every coin is taken, the
// hero and the guards leave empty cells behind. Forest bits come last, from a byte boundary,
// so that a coarse search can leave them out of its comparisons.
class KeyCodec {
public:
    // `forest`: the forest cells whose trampling is told apart (forestThatMatters).
    KeyCodec(const WorldState& start, int pace, const std::array<bool, kCells>& forest);

    std::size_t bytes() const { return bytes_; }
    std::size_t coarseBytes() const { return std::max<std::size_t>(coarseBytes_, 1); }

    void encode(const WorldState& s, int cooldown, std::uint8_t* out) const;

    // The world state a key stands for; `cooldown` gets the player's wait.
    void decode(const std::uint8_t* in, WorldState& s, int& cooldown) const;

private:
    struct Bits {
        std::uint8_t* p;
        int pos = 0;
        void put(int v, int n)
        {
            for (int k = 0; k < n; ++k, ++pos)
                if ((v >> k) & 1)
                    p[pos >> 3] = static_cast<std::uint8_t>(p[pos >> 3] | (1u << (pos & 7)));
        }
        int get(int n)
        {
            int v = 0;
            for (int k = 0; k < n; ++k, ++pos) v |= ((p[pos >> 3] >> (pos & 7)) & 1) << k;
            return v;
        }
    };

    struct Place {
        std::int8_t x, y;
    };
    WorldState start_;
    std::vector<int> marks_, forest_;
    std::vector<Place> open_;  // the cells that are no wall or door, in scan order
    int stones_ = 0;
    int cooldownBits_ = 0;
    std::size_t coarseBytes_ = 0, bytes_ = 0;
};

}  // namespace kemuret::solver::detail
