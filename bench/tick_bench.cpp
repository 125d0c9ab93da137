// SPDX-License-Identifier: GPL-3.0-or-later
// One guard tick of 41 guards, timed the same way natively and as WebAssembly under node
// (bench/web-tick.sh runs both and prints the ratio). Prints "tick_ns <best of the rounds>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/guard_field.h"
#include "game/rules/game.h"
#include "game/rules/nullscreen.h"

int main()
{
    using namespace kemuret;
    using Clock = std::chrono::steady_clock;
    NullScreen screen;
    Game game(screen);
    game.start();
    game.playLines({encodeWorld(bench::guardField())});
    if (game.guardCount() != kMaxGuards) {
        std::fprintf(stderr, "tick_bench: the field has %d guards, not %d\n", game.guardCount(), kMaxGuards);
        return 1;
    }
    constexpr int kTicks = 20000, kRounds = 15;
    double best = 1e18;
    unsigned checksum = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kTicks; ++i) checksum += game.tick().events();
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        best = std::min(best, took.count() / kTicks);
    }
    // The hero is walled in: no tick may have ended in a catch.
    if (game.lives() != 5) {
        std::fprintf(stderr, "tick_bench: a guard reached the hero\n");
        return 1;
    }
    std::printf("tick_ns %.1f\nchecksum %u\n", best, checksum);
    return 0;
}
