// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a test reaches past Game's interface: game values that only a long
// play could bring about (a last life, 98 points, world 32767).
#pragma once

#include "game/rules/game.h"

namespace kemuret::testing {

struct GameProbe {
    static void setWorld(Game& g, int v) { g.world_ = sat16(v); }
    static void setLives(Game& g, int v) { g.lives_ = sat16(v); }
    static void setPoints(Game& g, int v) { g.points_ = sat16(v); }
    static void setBonus(Game& g, int v) { g.bonus_ = sat16(v); }
};

}  // namespace kemuret::testing
