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

using Cells = std::array<bool, kCells>;

// What the rules read of a world state, packed into a few bytes: the hero's cell, the stones'
// cells (stones are alike, so sorted), every guard's cell and heading in table order, and one
// bit per coin, forest or spare hero cell telling whether it is still there. Everything else
// follows: a cell is a wall or door for ever, the door is open once every coin is taken, the
// hero and the guards leave empty cells behind. Forest bits come last, from a byte boundary,
// so that a coarse search can leave them out of its comparisons. A key that may leave forest
// open has a second row of forest bits behind the first: a set bit there says that the state
// stands for both, trampled and standing, and the bit of the first row is then 0.
class KeyCodec {
public:
    // `forest`: the forest cells whose trampling is told apart (forestThatMatters);
    // `openForest`: keys may leave forest open.
    KeyCodec(const WorldState& start, int pace, const Cells& forest, bool openForest = false);

    std::size_t bytes() const { return bytes_; }
    std::size_t coarseBytes() const { return std::max<std::size_t>(coarseBytes_, 1); }
    // The bytes of one row of forest bits.
    std::size_t forestBytes() const { return (forest_.size() + 7) / 8; }

    // `open`: the forest cells left open (with openForest only).
    void encode(const WorldState& s, int cooldown, std::uint8_t* out, const Cells* open = nullptr) const;

    // The world state a key stands for; `cooldown` gets the player's wait. A forest cell left
    // open comes back as standing forest and is set in `open`.
    void decode(const std::uint8_t* in, WorldState& s, int& cooldown, Cells* open = nullptr) const;

private:
    struct Bits {
        std::uint8_t* p;
        int pos = 0;
        // Lowest bit first, as many at a time as fit into the byte at hand.
        void put(int v, int n)
        {
            auto u = static_cast<unsigned>(v);
            while (n > 0) {
                const int at = pos & 7, take = std::min(8 - at, n);
                p[pos >> 3] = static_cast<std::uint8_t>(p[pos >> 3] | ((u & ((1u << take) - 1)) << at));
                u >>= take;
                pos += take;
                n -= take;
            }
        }
        int get(int n)
        {
            unsigned v = 0;
            for (int done = 0; done < n;) {
                const int at = pos & 7, take = std::min(8 - at, n - done);
                v |= ((static_cast<unsigned>(p[pos >> 3]) >> at) & ((1u << take) - 1)) << done;
                pos += take;
                done += take;
            }
            return static_cast<int>(v);
        }
    };

    struct Place {
        std::int8_t x, y;
    };
    WorldState start_;
    std::vector<int> marks_, forest_;
    std::vector<Place> open_;  // the cells that are no wall or door, in scan order
    std::vector<Place> stoneStarts_, markPlaces_, forestPlaces_;
    int stones_ = 0;
    mutable std::vector<Place> lastStones_;  // where the last key found the stones
    int cooldownBits_ = 0;
    bool openForest_ = false;
    std::size_t coarseBytes_ = 0, bytes_ = 0;
};

}  // namespace kemuret::solver::detail
