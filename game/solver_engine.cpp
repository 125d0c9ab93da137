/*
 * Drives one game without a visible screen for a search. start writes the world line to a
 * temporary file and loads it, act performs one key or tick and tells how it ended, and state and
 * put copy the position out of the game and back in. start has to come first, since put may reload
 * from the file it wrote. dirty_ links act to put: it marks a game whose world was won or lost.
 */
#include "game/solver_engine.h"

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <fstream>

namespace kemuret::solver {

Engine::Engine() : game_(screen_)
{
    static std::atomic<int> n{0};
    tmp_ = "/tmp/kemuret-interim-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".dat";
}

Engine::~Engine() { std::remove(tmp_.c_str()); }

bool Engine::start(std::string_view line)
{
    {
        std::ofstream out(tmp_, std::ios::binary);
        out << line << "\r\n" << line << "\r\n";
    }
    game_.gamefile = tmp_;
    game_.cleardata();
    game_.loadnewgame();
    if (!game_.hasHero() && game_.guards == 0) {
    }
    (void)state();
    return true;
}

// Returns a reference to the one buffer state_, which the next act ending in Going overwrites, so
// a caller that wants to come back to a position has to copy it.
const WorldState& Engine::state()
{
    for (int x = -1; x <= kColumns; ++x)
        for (int y = -1; y <= kRows; ++y)
            state_.area(x, y) = game_.area(x, y);
    state_.herox = game_.herox;
    state_.heroy = game_.heroy;
    state_.coins = game_.coins;
    state_.gotcoins = game_.gotcoins;
    state_.doorx = game_.doorx;
    state_.doory = game_.doory;
    state_.guards = game_.guards;
    state_.guardx = game_.guardx;
    state_.guardy = game_.guardy;
    state_.guarddir = game_.guarddir;
    state_.hasHero = game_.hasHero();
    state_.hasDoor = game_.hasDoor();
    return state_;
}

void Engine::put(const WorldState& s)
{
    // After a win or a loss the world is loaded afresh before the given fields go over it.
    if (dirty_) {
        game_.world = 1;
        game_.cleardata();
        game_.loadnewgame();
        dirty_ = false;
    }
    for (int x = -1; x <= kColumns; ++x)
        for (int y = -1; y <= kRows; ++y)
            game_.area(x, y) = s.area(x, y);
    game_.herox = s.herox;
    game_.heroy = s.heroy;
    game_.gotcoins = s.gotcoins;
    game_.guards = s.guards;
    game_.guardx = s.guardx;
    game_.guardy = s.guardy;
    game_.guarddir = s.guarddir;
}

Engine::Outcome Engine::act(char c)
{
    const int hx = game_.herox, hy = game_.heroy;
    switch (c) {
        case '.': game_.Timer1_Timer(); break;
        case 'U': game_.keyup(); break;
        case 'R': game_.keyright(); break;
        case 'D': game_.keydown(); break;
        case 'L': game_.keyleft(); break;
        default: return Outcome::Blocked;
    }
    if (game_.world != 1) {
        dirty_ = true;
        return Outcome::Won;
    }
    if (game_.lives != 5) {
        dirty_ = true;
        return Outcome::Lost;
    }
    // A tick need not move the hero, so only a key without movement counts as blocked.
    if (c != '.' && game_.herox == hx && game_.heroy == hy)
        return Outcome::Blocked;
    (void)state();
    return Outcome::Going;
}

}  // namespace kemuret::solver
