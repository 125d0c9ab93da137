// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's hold on the real game: one Game on a screen that shows nothing, started from a
// world line, put into any state taken from it, and driven one key or tick at a time.
#pragma once

#include <string_view>

#include "game/rules/game.h"
#include "game/rules/nullscreen.h"

namespace kemuret::solver {

using WorldState = PlayState;

class Engine {
public:
    Engine() : game_(screen_) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Starts the world; false when the game does not load it.
    bool start(std::string_view line);

    const WorldState& state() const { return game_.snapshot(); }
    void put(const WorldState& s) { game_.restore(s); }

    // What one character did to the world.
    enum class Played { Going, Blocked, Lost, Won };
    // 'U', 'R', 'D', 'L' a hero step, '.' a guard tick. After Lost or Won the game holds
    // whatever it loaded next; put() a state before going on.
    Played act(char c);

    // The game itself, for the recording module.
    Game& game() { return game_; }

private:
    NullScreen screen_;
    Game game_;
};

}  // namespace kemuret::solver
