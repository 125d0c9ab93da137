// The solver's hold on the real game: one Game on a screen that shows nothing, started from a
// world line, put into any state taken from it, and driven one key or tick at a time.
#pragma once

#include <string>
#include <string_view>

#include "game/game.h"

namespace kemuret::solver {

// INTERIM until the game owns its state: a copy of what the rules read.
struct WorldState {
    struct AreaView {
        std::array<std::array<std::int16_t, kRows + 3>, kColumns + 3> a{};
        std::int16_t operator()(int x, int y) const { return a[x + 1][y + 1]; }
        std::int16_t& operator()(int x, int y) { return a[x + 1][y + 1]; }
    } area;
    std::int16_t herox = 0, heroy = 0, coins = 0, gotcoins = 0, doorx = 0, doory = 0, guards = 0;
    std::array<std::int16_t, kMaxGuards> guardx{}, guardy{}, guarddir{};
    bool hasHero = false, hasDoor = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Starts the world; false when the game does not load it.
    bool start(std::string_view line);

    const WorldState& state();
    void put(const WorldState& s);

    enum class Outcome { Going, Blocked, Lost, Won };
    // 'U', 'R', 'D', 'L' a hero step, '.' a guard tick.
    Outcome act(char c);

private:
    class Quiet : public Screen {
    public:
        void cellChanged(int) override {}
        void digitChanged(StatusField, int) override {}
        void repaintNow() override {}
        MessageResult message(std::string_view, MessageKind kind) override
        {
            return kind == MessageKind::Ok ? MessageResult::Ok : MessageResult::Yes;
        }
        void showVictory() override {}
        std::string chooseFile(std::string_view, std::string_view, std::string_view) override { return {}; }
    };
    Quiet screen_;
    Game game_;
    std::string tmp_;
    WorldState state_;
    bool dirty_ = false;
};

}  // namespace kemuret::solver
