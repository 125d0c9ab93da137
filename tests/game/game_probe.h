// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a test reaches past Game's interface: game values that only a long
// play could bring about (a last life, 98 points, world 32767), and the status display alone.
#pragma once

#include "game/rules/game.h"

namespace kemuret::testing {

struct GameProbe {
    static void setWorld(Game& g, int v) { g.world_ = sat16(v); }
    static void setLives(Game& g, int v) { g.lives_ = sat16(v); }
    static void setPoints(Game& g, int v) { g.points_ = sat16(v); }
    static void setBonus(Game& g, int v) { g.bonus_ = sat16(v); }
    // Draws a status field from the game's value, as every change of it does.
    static void showStatus(Game& g, StatusField f) { g.showStatus(f); }
    static void resetGame(Game& g) { g.resetGame(); }
    // Loads the current world again with the values as they stand.
    static Outcome loadWorld(Game& g)
    {
        g.begin();
        g.loadWorld();
        return g.finish();
    }
    static bool reloaded(const Game& g) { return g.reloaded_; }
    // The world file the next load reads, with nothing else changed.
    static void useFile(Game& g, std::string path) { g.useFile(std::move(path)); }
};

}  // namespace kemuret::testing
