// SPDX-License-Identifier: GPL-3.0-or-later
// The world the benchmarks play: 41 guards spread over an open field, the hero walled into
// a corner so that no catch (and no reload) ever interrupts the ticks.
#pragma once

#include "game/rules/worldcodec.h"

namespace kemuret::bench {

inline WorldCodes guardField()
{
    WorldCodes w{};
    int placed = 0;
    for (int i = 20; i < 270 && placed < kMaxGuards; i += 6) {
        w[static_cast<std::size_t>(i)] = Guard;
        ++placed;
    }
    w[299] = Hero;
    w[298] = Wall;
    w[279] = Wall;
    w[0] = Door;
    w[1] = Coin;
    return w;
}

}  // namespace kemuret::bench
