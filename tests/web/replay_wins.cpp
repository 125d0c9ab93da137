// SPDX-License-Identifier: GPL-3.0-or-later
// The engine as the page runs it, compiled to WebAssembly and run by node on the host's files:
// every shipped recorded win must still win its world, on its last character.
//
//   node kemuret-replay-wins.js WORLDS WINS [WORLDS WINS ...]
#include <cstdio>
#include <string>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/game.h"
#include "game/rules/nullscreen.h"
#include "game/rules/recording.h"

// Takes the arguments in pairs: it counts the worlds in the first file, reads the recordings in
// the second and replays recording n on world n, each in a fresh game. A world that does not load
// or is not won exactly is reported and counted, and the run goes on. A pair that cannot be read,
// or has fewer recordings than worlds, ends the run at once with status 1, leaving later pairs
// unplayed.
int main(int argc, char** argv)
{
    using namespace kemuret;
    // The program's own name counts too, so whole pairs make argc odd: one pair gives 3, two give
    // 5, and 4 means a file without its partner.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: kemuret-replay-wins WORLDS WINS [WORLDS WINS ...]\n");
        return 2;
    }
    int failures = 0;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string worlds = argv[a], wins = argv[a + 1];
        std::string error;
        const long long count = countWorlds(worlds, WorldFileReader::LineEnds::Cr, error);
        std::vector<std::string> recordings;
        if (count < 1 || !readRecordings(wins, recordings, error)) {
            std::fprintf(stderr, "%s: %s\n", worlds.c_str(), error.c_str());
            return 1;
        }
        // Checked before any replay, because world n takes recordings[n - 1] below without a
        // bounds check. Surplus recordings are ignored.
        if (static_cast<long long>(recordings.size()) < count) {
            std::fprintf(stderr, "%s: %lld worlds, %zu recordings\n", worlds.c_str(), count,
                         recordings.size());
            return 1;
        }
        int won = 0;
        for (int n = 1; n <= count; ++n) {
            NullScreen screen;
            Game game(screen);
            game.start();
            if (game.playWorld(worlds, n).has(Outcome::LoadFailed)) {
                std::fprintf(stderr, "%s: world %d does not load\n", worlds.c_str(), n);
                ++failures;
                continue;
            }
            const std::string& r = recordings[static_cast<std::size_t>(n - 1)];
            const ReplayOutcome o = replay(game, r);
            if (o.result != ReplayResult::WonExactly) {
                std::fprintf(stderr, "%s: world %d: %s at character %zu of %zu\n", worlds.c_str(), n,
                             replayResultText(o.result).c_str(), o.at + 1, r.size());
                ++failures;
                continue;
            }
            ++won;
        }
        std::printf("%s: %d of %lld worlds won\n", worlds.c_str(), won, count);
    }
    return failures == 0 ? 0 : 1;
}
