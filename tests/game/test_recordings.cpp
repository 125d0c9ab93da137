// Every shipped world has a recorded win in worlds/game.wins (line n for world n): hero
// steps U R D L and guard ticks ".", at most two steps between two ticks, as a player can
// press keys. Replayed here through the real rules, so that a changed world or a changed
// rule that breaks a win fails.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fake_screen.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

const std::string kWorlds = std::string(KEMURET_SOURCE_DIR) + "/worlds/game.dat";
const std::string kWins = std::string(KEMURET_SOURCE_DIR) + "/worlds/game.wins";

std::vector<std::string> readRecordings()
{
    std::ifstream in(kWins, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::size_t worldCount()
{
    std::vector<WorldLine> lines;
    std::string error;
    if (!readWorldFile(kWorlds, WorldFileReader::LineEnds::Cr, lines, error))
        return 0;
    return lines.size();
}

struct Replay {
    bool won = false;       // the hero stepped onto the open door
    std::size_t wonAt = 0;  // index of that step in the recording
    std::string failure;    // what went wrong, empty when nothing did
};

// Plays `rec` on world `n` of `path` from its start and stops at the first thing that
// goes wrong.
Replay play(Game& g, FakeScreen& screen, const std::string& path, int n, const std::string& rec)
{
    Replay r;
    g.playWorld(path, n);
    if (!screen.messages.empty()) {
        r.failure = "the world did not load";
        return r;
    }
    const int lives = g.lives();
    const int coins = g.coins();
    int stepsSinceTick = 0;
    for (std::size_t i = 0; i < rec.size(); ++i) {
        const char c = rec[i];
        const std::string where = " at character " + std::to_string(i + 1);
        if (r.won) {
            r.failure = "the recording goes on after the win" + where;
            return r;
        }
        if (c == '.') {
            stepsSinceTick = 0;
            g.Timer1_Timer();
        } else {
            int heading;
            switch (c) {
                case 'U': heading = Up; break;
                case 'R': heading = Right; break;
                case 'D': heading = Down; break;
                case 'L': heading = Left; break;
                default: r.failure = std::string("unknown character '") + c + "'" + where; return r;
            }
            if (++stepsSinceTick > 2) {
                r.failure = "more than two steps between two ticks" + where;
                return r;
            }
            const int tx = g.herox() + headingDx(heading), ty = g.heroy() + headingDy(heading);
            const bool ontoOpenDoor = g.area(tx, ty) == OpenDoor;
            const int taken = g.gotcoins();
            const int doorx = g.doorx(), doory = g.doory();
            g.step(heading);
            if (g.world() != n || screen.victories > 0) {
                if (!ontoOpenDoor || tx != doorx || ty != doory) {
                    r.failure = "the world ended without the hero entering its door" + where;
                    return r;
                }
                if (taken != coins) {
                    r.failure = "left with " + std::to_string(taken) + " of " + std::to_string(coins) +
                                " coins" + where;
                    return r;
                }
                r.won = true;
                r.wonAt = i;
            }
        }
        if (g.lives() < lives) {
            r.failure = "a life was lost" + where;
            return r;
        }
        if (!screen.messages.empty()) {
            r.failure = "a message box appeared" + where;
            return r;
        }
    }
    if (!r.won)
        r.failure = "the recording ends before the door (" + std::to_string(g.gotcoins()) + " of " +
                    std::to_string(coins) + " coins taken)";
    return r;
}

}  // namespace

TEST(Recordings, OneForEveryShippedWorld)
{
    const std::size_t worlds = worldCount();
    ASSERT_GE(worlds, 20u) << kWorlds;
    EXPECT_EQ(readRecordings().size(), worlds) << kWins;
}

TEST(Recordings, EveryWorldIsWonWithAllCoinsAndNoLifeLost)
{
    const std::size_t worlds = worldCount();
    const std::vector<std::string> recs = readRecordings();
    ASSERT_GE(worlds, 1u);
    for (std::size_t n = 1; n <= worlds && n <= recs.size(); ++n) {
        SCOPED_TRACE("world " + std::to_string(n));
        FakeScreen screen;
        Game g(screen);
        g.Form_Load();
        const Replay r = play(g, screen, kWorlds, static_cast<int>(n), recs[n - 1]);
        EXPECT_TRUE(r.failure.empty()) << r.failure;
        if (!r.failure.empty())
            continue;
        EXPECT_EQ(r.wonAt + 1, recs[n - 1].size());
        EXPECT_EQ(g.lives(), 5);
        if (n < worlds) {
            // The next world is on screen, scored with every coin and the door.
            EXPECT_EQ(g.world(), static_cast<int>(n + 1));
            EXPECT_EQ(screen.victories, 0);
        } else {
            // Past the last world: the victory window and a new game at world 1.
            EXPECT_EQ(screen.victories, 1);
            EXPECT_EQ(g.world(), 1);
        }
    }
}

TEST(Recordings, ScoreIsEveryCoinAndTheDoor)
{
    const std::vector<std::string> recs = readRecordings();
    const std::size_t worlds = std::min(worldCount(), recs.size());
    for (std::size_t n = 1; n < worlds; ++n) {  // the last win starts a new game at 0 points
        SCOPED_TRACE("world " + std::to_string(n));
        FakeScreen screen;
        Game g(screen);
        g.Form_Load();
        g.playWorld(kWorlds, static_cast<int>(n));
        const int coins = g.coins();
        ASSERT_GT(coins, 0);
        if (!play(g, screen, kWorlds, static_cast<int>(n), recs[n - 1]).failure.empty())
            continue;  // reported by the test above
        EXPECT_EQ(g.points(), coins + 10);
    }
}

// The replay itself must catch a broken recording, or the tests above prove nothing.
TEST(Recordings, ReplayRejectsBrokenRecordings)
{
    // Hero, coin and door in the top row; then a guard beside the hero, then a guard
    // facing him.
    TempDir dir;
    const std::string path = dir.write(
        "w.dat", worldFile({worldLine({"4..2..5"}), worldLine({"46.2..5"}), worldLine({"64.2..5"})}));
    struct Case {
        std::string name;
        int world;
        std::string rec;
        std::string expected;  // a part of the failure text; empty for a win
    };
    const std::vector<Case> cases = {
        {"a win", 1, "RR.R.RR.R", ""},
        {"three steps in one tick", 1, "RR.RRR.R", "more than two steps"},
        {"cut short", 1, "RR.R.RR.", "ends before the door"},
        {"steps after the win", 1, "RR.R.RR.RL", "goes on after the win"},
        {"unknown character", 1, "RR.x", "unknown character"},
        {"walking into a guard", 2, "R", "a life was lost"},
        {"caught by a guard", 3, ".", "a life was lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreen screen;
        Game g(screen);
        g.Form_Load();
        const Replay r = play(g, screen, path, c.world, c.rec);
        if (c.expected.empty()) {
            EXPECT_TRUE(r.won);
            EXPECT_EQ(r.failure, "");
        } else {
            EXPECT_NE(r.failure.find(c.expected), std::string::npos) << r.failure;
        }
    }
}
