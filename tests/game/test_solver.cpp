// SPDX-License-Identifier: GPL-3.0-or-later
// The solver plays the real rules through snapshots of the game: its verdicts, its player model
// and its limits, and wins that a fresh game replays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "drawn_worlds.h"
#include "game/files/worldfile.h"
#include "game/rules/recording.h"
#include "game/solver/solver.h"
#include "game/solver/solver_engine.h"
#include "game/solver/solver_field.h"
#include "game/solver/solver_search.h"

using namespace kemuret;
using namespace kemuret::solver;
using kemuret::testing::drawn;

namespace {

std::vector<std::string> shippedWorlds()
{
    std::vector<WorldLine> lines;
    std::string error;
    readWorldFile(std::string(KEMURET_SOURCE_DIR) + "/worlds/game.dat", WorldFileReader::LineEnds::Cr, lines,
                  error);
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

// Ticks before the first step, and the most steps between two ticks, of a recording.
struct Shape {
    int leadingTicks = 0;
    int mostSteps = 0;
    int fewestTicksBetweenSteps = 1 << 20;
};
Shape shape(const std::string& rec)
{
    Shape s;
    while (s.leadingTicks < static_cast<int>(rec.size()) &&
           rec[static_cast<std::size_t>(s.leadingTicks)] == '.')
        ++s.leadingTicks;
    int steps = 0, ticksSince = -1;
    for (char c : rec) {
        if (c == '.') {
            steps = 0;
            if (ticksSince >= 0)
                ++ticksSince;
        } else {
            s.mostSteps = std::max(s.mostSteps, ++steps);
            if (ticksSince >= 0)
                s.fewestTicksBetweenSteps = std::min(s.fewestTicksBetweenSteps, ticksSince);
            ticksSince = 0;
        }
    }
    return s;
}

}  // namespace

TEST(Solver, EachVerdictWithItsReason)
{
    std::string eight = kemuret::testing::trivialWorld();
    eight[25] = '8';
    struct Case {
        std::string name;
        std::string line;
        Verdict verdict;
        Reason::Kind reason;
        std::string why;  // a part of the reason's sentence
    };
    const std::vector<Case> cases = {
        {"trivially won", kemuret::testing::trivialWorld(), Verdict::Won, Reason::None, ""},
        {"41 guards load", kemuret::testing::manyGuards(false), Verdict::Won, Reason::None, ""},
        {"42 guards do not", kemuret::testing::manyGuards(true), Verdict::DoesNotLoad, Reason::NotLoaded,
         "mehr als 41 Wächter"},
        {"an 8 does not", eight, Verdict::DoesNotLoad, Reason::NotLoaded, "An Stelle 26 steht \"8\""},
        {"a guard faces the hero at the start", kemuret::testing::unfairStart(), Verdict::NoWin,
         Reason::CaughtBeforeFirstStep, "im 1. Tick"},
        {"a stone pushed against the coin", kemuret::testing::stoneDeadEnd(), Verdict::NoWin,
         Reason::AllSearched, "Alle erreichbaren Zustände"},
        {"a guard blocks the only way", kemuret::testing::guardPlug(), Verdict::NoWin, Reason::AllSearched,
         "die Wächter versperren den Weg"},
        {"no coin", drawn({"####", "#@.D"}), Verdict::NoWin, Reason::NoCoin, "keine Münze"},
        {"no hero", drawn({"####", "#.$D"}), Verdict::NoWin, Reason::NoHero, "keinen Helden"},
        {"the coin walled in", drawn({"#####", "#@.D#$#"}), Verdict::NoWin, Reason::WallsCutOff,
         "Wände und geschlossene Türen"},
        // The stone cannot be pushed into the guard, the guard never finds an empty cell: the
        // door behind it is as good as walled in, without a search.
        {"a guard and a stone locked in for good", drawn({"#######", "#@$.OG#", "#####D#"}), Verdict::NoWin,
         Reason::StuckPiecesCutOff, "Steine und Wächter, die sich nie bewegen können"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = solve(c.line, {});
        EXPECT_EQ(r.verdict, c.verdict) << describe(r);
        EXPECT_EQ(r.reason.kind, c.reason) << r.why();
        EXPECT_NE(r.why().find(c.why), std::string::npos) << r.why();
        if (c.verdict == Verdict::Won) {
            EXPECT_EQ(replayWorld(c.line, r.recording).result, ReplayResult::WonExactly) << r.recording;
        } else {
            EXPECT_EQ(r.recording, "");
        }
    }
}

TEST(Solver, FindsWinsOfShippedWorldsThatAFreshGameReplays)
{
    const std::vector<std::string> worlds = shippedWorlds();
    ASSERT_GE(worlds.size(), 20u);
    for (std::size_t n = 1; n <= worlds.size(); ++n) {
        SCOPED_TRACE("world " + std::to_string(n));
        const std::string& line = worlds[n - 1];
        const Result r = solve(line, {});
        ASSERT_EQ(r.verdict, Verdict::Won) << describe(r);
        const ReplayOutcome played = replayWorld(line, r.recording);
        EXPECT_EQ(played.result, ReplayResult::WonExactly);
        EXPECT_EQ(played.at + 1, r.recording.size());
        const Shape s = shape(r.recording);
        EXPECT_GE(s.leadingTicks, PlayerModel{}.reaction);
        EXPECT_LE(s.mostSteps, 2);
        EXPECT_LT(r.bytes, std::size_t{100} << 20);
    }
}

TEST(Solver, PlaysAsThePlayerModelAllows)
{
    struct Case {
        std::string name;
        PlayerModel player;
        bool guard;
    };
    const std::vector<Case> cases = {
        {"slow to react", {10, 2, 1}, true},
        {"one step a tick", {3, 1, 1}, true},
        {"a step every third tick", {3, 2, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = kemuret::testing::openRoom(c.guard);
        Options o;
        o.player = c.player;
        const Result r = solve(line, o);
        ASSERT_EQ(r.verdict, Verdict::Won) << describe(r);
        EXPECT_EQ(replayWorld(line, r.recording).result, ReplayResult::WonExactly);
        const Shape s = shape(r.recording);
        EXPECT_GE(s.leadingTicks, c.player.reaction);
        EXPECT_LE(s.mostSteps, c.player.pace > 1 ? 1 : c.player.perTick);
        if (c.player.pace > 1) {
            EXPECT_GE(s.fewestTicksBetweenSteps, c.player.pace);
        }
    }
}

TEST(Solver, TheReactionTimeDecidesAnUnfairStart)
{
    // The guard faces the hero from the start and catches him at the first tick: a player who
    // could step at once would get away, a person cannot.
    const std::string line = kemuret::testing::unfairStart();
    Options instant;
    instant.player.reaction = 0;
    EXPECT_EQ(solve(line, instant).verdict, Verdict::Won);
    EXPECT_EQ(solve(line, {}).verdict, Verdict::NoWin);
}

TEST(Solver, FewestTicksAreProvedOrNotClaimed)
{
    const std::string line = kemuret::testing::trivialWorld();
    Options fewest;
    fewest.goal = Goal::Fewest;
    Result r = solve(line, fewest);
    ASSERT_EQ(r.verdict, Verdict::Won);
    EXPECT_TRUE(r.fewest);
    EXPECT_EQ(r.recording, "...RR");
    EXPECT_EQ(r.ticks, 3);
    fewest.player.perTick = 1;
    r = solve(line, fewest);
    EXPECT_EQ(r.recording, "...R.R");
    EXPECT_EQ(r.ticks, 4);
    EXPECT_FALSE(solve(line, {}).fewest);  // any win is not a proof of the shortest
}

TEST(Solver, ALimitGivesTheWinInHandNeverAProof)
{
    // World 15 of the shipped set: three rings, five soldiers; proved in a few thousand states.
    std::vector<kemuret::WorldLine> lines;
    std::string error;
    ASSERT_TRUE(kemuret::readWorldFile(KEMURET_SOURCE_DIR "/worlds/game.dat",
                                       kemuret::WorldFileReader::LineEnds::Cr, lines, error))
        << error;
    ASSERT_GE(lines.size(), 15u);
    const std::string line = lines[14].text;
    Options tight;
    tight.goal = Goal::Fewest;
    tight.limits.memoryBytes = 160 << 10;
    Result r = solve(line, tight);
    ASSERT_EQ(r.verdict, Verdict::Won) << describe(r);
    EXPECT_FALSE(r.fewest);
    EXPECT_NE(r.why().find("Speichergrenze von 160 kB"), std::string::npos) << r.why();
    EXPECT_NE(describe(r).find("nicht bewiesen, dass kein Sieg kürzer ist"), std::string::npos)
        << describe(r);
    EXPECT_EQ(replayWorld(line, r.recording).result, ReplayResult::WonExactly);
    EXPECT_LT(r.bytes, std::size_t{320} << 10);
    // The bound it names holds: the proved fewest is no lower, and the win in hand no shorter.
    Options roomy;
    roomy.goal = Goal::Fewest;
    const Result best = solve(line, roomy);
    ASSERT_TRUE(best.fewest) << describe(best);
    EXPECT_GT(r.lowerBound, 0);
    EXPECT_LE(r.lowerBound, best.ticks);
    EXPECT_GE(r.ticks, best.ticks);
    EXPECT_EQ(best.lowerBound, best.ticks);
    EXPECT_TRUE(best.why().empty()) << best.why();

    std::atomic<bool> cancel{true};
    Options cancelled;
    cancelled.goal = Goal::Fewest;
    cancelled.limits.cancel = &cancel;
    r = solve(line, cancelled);
    EXPECT_EQ(r.verdict, Verdict::Unknown);
    EXPECT_NE(r.why().find("abgebrochen"), std::string::npos) << r.why();

    // The dead end stays a proof however small the room, as long as it fits.
    tight.goal = Goal::AnyWin;
    EXPECT_EQ(solve(kemuret::testing::stoneDeadEnd(), tight).verdict, Verdict::NoWin);
}

TEST(Solver, CountsTheFirstStepsThatLose)
{
    // Pushing the stone left first seals the coin in its pocket; going round does not.
    const std::string line = drawn({
        "########",
        "#$.O@..D",
        "##.....#",
    });
    const FirstMoves f = firstMoves(line, {});
    EXPECT_EQ(f.possible, 3);  // left, right, down
    EXPECT_EQ(f.lost, 1);
    EXPECT_EQ(f.open, 0);
    EXPECT_EQ(solve(line, {}).verdict, Verdict::Won);

    // A first step into a dead end loses nothing: the way back leads through the start (at
    // one step a tick the hero stands there again at a tick).
    Options oneStep;
    oneStep.player.perTick = 1;
    const FirstMoves back = firstMoves(drawn({"#####", "#$@.#", "#D###"}), oneStep);
    EXPECT_EQ(back.possible, 2);
    EXPECT_EQ(back.lost, 0);
}

TEST(Solver, ReplaySaysHowARecordingEnds)
{
    const std::string line = drawn({"#####", "#@.$D", "#####", "#G...."});
    struct Case {
        std::string rec;
        ReplayResult result;
        std::size_t at;
    };
    const std::vector<Case> cases = {
        {"R.RR", ReplayResult::WonExactly, 3},  {"R.R", ReplayResult::Unfinished, 3},
        {"RRR", ReplayResult::TooManySteps, 2}, {"R.x", ReplayResult::BadCharacter, 2},
        {"L", ReplayResult::Unfinished, 1},  // a blocked step is no mistake
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rec);
        const ReplayOutcome r = replayWorld(line, c.rec);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.at, c.at);
    }
    EXPECT_EQ(replayWorld(kemuret::testing::unfairStart(), ".").result, ReplayResult::Lost);
    EXPECT_EQ(replayWorld(std::string(5, '8'), "").result, ReplayResult::DoesNotLoad);
}

TEST(Solver, GuardsCloseToTheWinAreCounted)
{
    // The hero waits in the guard's row while it walks towards him, then steps out of its way.
    const std::string line = drawn({
        "#######",
        "#G...@#",
        "#####.#",
        "#D$...#",
    });
    // After tick 1 the guard is 3 cells from the hero, after tick 2 two cells, then he leaves.
    const Closeness c = closeness(line, "..D.D.LL.LL");
    EXPECT_EQ(c.ticks[0], 0);
    EXPECT_EQ(c.ticks[1], 1);
    EXPECT_EQ(c.ticks[2], 2);
}

TEST(Solver, APatrolIsTheCellsAGuardVisits)
{
    const std::vector<std::vector<int>> p = patrols(drawn({
        "######",
        "#G..#",
        "####",
        "#@$D",
    }));
    ASSERT_EQ(p.size(), 1u);
    // Right to the wall, turns, back to the left wall, turns: round and round.
    EXPECT_EQ(p[0], (std::vector<int>{21, 22, 23}));
    EXPECT_TRUE(patrols(std::string(5, '9')).empty());
}

TEST(Solver, AnExhaustiveSearchSeesTheSameStatesWhateverItsGoal)
{
    // The guard walks up to the forest and back, for ever between the hero and the coin. With
    // guards and forest the quick first look runs before the exact search, whatever the goal;
    // the exact search then sees every reachable state, as the one for the fewest ticks does.
    const std::string line = drawn({"#############", "#@.%.....G$D#"});
    Options fewest;
    fewest.goal = Goal::Fewest;
    const Result exact = solve(line, fewest);
    const Result any = solve(line, {});
    ASSERT_EQ(exact.verdict, Verdict::NoWin) << describe(exact);
    ASSERT_EQ(any.verdict, Verdict::NoWin) << describe(any);
    EXPECT_EQ(any.why(), exact.why());    // "Alle erreichbaren Zustände sind durchsucht (N). ..."
    EXPECT_EQ(any.states, exact.states);  // the same quick look comes before either
}

namespace {

// The memory the process holds now, from /proc/self/statm.
std::size_t residentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return got == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

TEST(Solver, TheTimeLimitBoundsTheWholeAnswer)
{
    // The hero's pocket opens only past a guard that turns on the spot until he tramples the
    // forest before it, and then comes for him: no win, and a quick proof. Without the guards
    // the pocket opens into the room whose corner coin no one can take, a search without end.
    std::string line = kemuret::testing::sealedCoinRoom();
    const std::string pocket = "400362";  // x 1 to 6 of row 1: hero, empty, empty, forest, guard, coin
    for (std::size_t x = 1; x <= 6; ++x) line[20 + x] = pocket[x - 1];
    for (std::size_t x = 1; x <= 5; ++x) line[40 + x] = '1';  // under the pocket
    line[7 * 20 + 9] = '0';                                   // the room's own guard
    Options o;
    o.limits.seconds = 1;
    // The first report of the search comes late, so that its proof takes most of the second.
    bool slept = false;
    o.limits.progress = [&slept](const Progress&) {
        if (!slept)
            std::this_thread::sleep_for(std::chrono::milliseconds(880));
        slept = true;
    };
    const auto begun = std::chrono::steady_clock::now();
    const Result r = solve(line, o);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    ASSERT_EQ(r.verdict, Verdict::NoWin) << describe(r);
    // A few percent over, and room for a busy machine's scheduling; a search that gave the
    // question without guards a time of its own would take nearly two seconds.
    EXPECT_LE(took, 1.10) << describe(r);
}

TEST(Solver, MemoryGoesBackBetweenWorlds)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    const std::string line = kemuret::testing::sealedCoinRoom();
    Options o;
    o.goal = Goal::Fewest;
    o.limits.memoryBytes = std::size_t{12} << 20;
    const std::size_t before = residentBytes();
    ASSERT_GT(before, 0u);
    for (int world = 0; world < 2; ++world) {
        const Result r = solve(line, o);
        ASSERT_EQ(r.verdict, Verdict::Unknown) << describe(r);
        EXPECT_GT(r.bytes, std::size_t{8} << 20);
        // What the search took is back with the system, not kept for the next world.
        EXPECT_LT(residentBytes(), before + (std::size_t{4} << 20)) << "world " << world;
    }
}

TEST(Solver, ForgivenessCountsEverySlipOfOneStepByOneTick)
{
    // No guard: every slip still wins. The last two steps have no later tick; the first two
    // would come a tick earlier only within the reaction time.
    const std::string corridor = drawn({"########", "#@....$D"});
    Forgiveness f = forgiveness(corridor, "...RR.RR.RR", {});
    EXPECT_EQ(f.late, 4);
    EXPECT_EQ(f.lateWins, 4);
    EXPECT_EQ(f.early, 4);
    EXPECT_EQ(f.earlyWins, 4);
    EXPECT_EQ(f.saved(), 8);
    EXPECT_EQ(percent(f.lateWins, f.late), "100 %");
    EXPECT_EQ(percent(0, 0), "-");

    // A guard paces the shaft that crosses the corridor; the slow player's win steps into the
    // crossing just behind it. One of its steps a tick later meets the guard there, and then
    // nothing saves the hero; every step a tick earlier still gets through.
    const std::string crossing =
        drawn({"#########", "###G#####", "#@.....$D", "###.#####", "###.#####", "#########"});
    f = forgiveness(crossing, "...R..R..R..R..R..R..R", {});
    EXPECT_EQ(f.late, 6);
    EXPECT_EQ(f.lateWins, 5);
    EXPECT_EQ(f.lateSaved, 5);
    EXPECT_EQ(f.early, 6);
    EXPECT_EQ(f.earlyWins, 6);
    EXPECT_EQ(f.earlySaved, 6);
}

TEST(Solver, ForestMattersOnlyWhereAGuardOrAStoneCanMeetIt)
{
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        std::vector<int> matters;  // cells
    };
    const std::vector<Case> cases = {
        // The guard goes round the ring and never faces the forest inside it.
        {"a ring round forest", {"########", "#G....##", "#.%%%.##", "#@....$D"}, {}},
        // It walks into the forest ahead once that is trampled, and faces the next cell.
        {"a lane that ends in forest", {"#######", "#G..%%#", "#@$D###"}, {24, 25}},
        // A stone may be pushed onto trampled forest.
        {"a stone before forest", {"######", "#@O.%#", "#$D###"}, {24}},
        {"forest alone", {"######", "#@%%$D"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = drawn(c.rows);
        std::array<int, kCells> codes{};
        for (int i = 0; i < kCells; ++i)
            codes[static_cast<std::size_t>(i)] = line[static_cast<std::size_t>(i)] - '0';
        const auto matters = forestThatMatters(codes);
        std::vector<int> found;
        for (int i = 0; i < kCells; ++i)
            if (matters[static_cast<std::size_t>(i)])
                found.push_back(i);
        EXPECT_EQ(found, c.matters);
        // The search on keys that leave the rest out still proves its fewest ticks.
        Options o;
        o.goal = Goal::Fewest;
        EXPECT_TRUE(solve(line, o).fewest) << describe(solve(line, o));
    }
}

TEST(Solver, TheFewestTicksOfTheShippedWorldsAreProvedAtTheDefaultLimits)
{
    const std::vector<std::string> worlds = shippedWorlds();
    ASSERT_GE(worlds.size(), 20u);
    Options o;
    o.goal = Goal::Fewest;
#if defined(__SANITIZE_ADDRESS__)
    const std::size_t count = 19;  // the temple takes two minutes with the sanitizer
#else
    const std::size_t count = 20;
#endif
    for (std::size_t n = 0; n < count; ++n) {
        SCOPED_TRACE("world " + std::to_string(n + 1));
        const Result r = solve(worlds[n], o);
        EXPECT_TRUE(r.fewest) << describe(r);
        if (n < 19)
            EXPECT_LT(r.seconds, 10.0);  // the temple's seconds are measured in make bench-solver
    }
}

namespace {

// A small room of forest, empty cells and walls, with the hero, the door, two coins, two or
// three guards and maybe a stone on cells of their own.
std::string randomRoom(std::mt19937& rng)
{
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::string> rows(7, std::string(10, '#'));
    for (std::size_t y = 1; y < 6; ++y)
        for (std::size_t x = 1; x < 9; ++x) {
            const int r = pick(100);
            rows[y][x] = r < 30 ? '.' : r < 80 ? '%' : '#';
        }
    std::string pieces = "@D$$GG";
    if (pick(2))
        pieces += 'G';
    if (pick(2))
        pieces += 'O';
    std::vector<bool> taken(70, false);
    for (char c : pieces) {
        int x = 0, y = 0;
        do {
            x = 1 + pick(8);
            y = 1 + pick(5);
        } while (taken[static_cast<std::size_t>(y * 10 + x)]);
        taken[static_cast<std::size_t>(y * 10 + x)] = true;
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
    }
    return drawn(rows);
}

}  // namespace

TEST(Solver, TheMergedForestProvesTheFewestTicksTheExactSearchProves)
{
    // Rooms where guards may walk into trampled forest: the merged search leaves forest open
    // where two ways differ. Whatever it proves, the search that tells every way apart proves
    // too, and its wins play through.
    std::mt19937 rng(20261225);
    Options o;
    o.goal = Goal::Fewest;
    o.limits.memoryBytes = std::size_t{4} << 20;
    int compared = 0, merged = 0;
    for (int n = 0; n < 150; ++n) {
        const std::string line = randomRoom(rng);
        Engine engine;
        int caught = 0;
        if (!engine.start(line) || !detail::react(engine, o.player.reaction, caught))
            continue;
        const WorldState start = engine.state();
        const Result fast = detail::searchFrom(engine, start, o.player.reaction, o, -1, 1.0);
        if (fast.verdict != Verdict::Won)
            continue;  // without a win in hand both are the same search
        const Result exact = detail::searchFrom(engine, start, o.player.reaction, o, -1, 1.0, false);
        SCOPED_TRACE(line);
        EXPECT_EQ(replayWorld(line, fast.recording).result, ReplayResult::WonExactly) << fast.recording;
        // A limit may stop either; a proof of one then bounds the other.
        if (fast.fewest) {
            EXPECT_LE(exact.lowerBound, fast.ticks) << describe(exact);
            EXPECT_LE(fast.ticks, exact.ticks);
        }
        if (exact.fewest) {
            EXPECT_LE(fast.lowerBound, exact.ticks) << describe(fast);
            EXPECT_LE(exact.ticks, fast.ticks);
        }
        if (!fast.fewest || !exact.fewest)
            continue;
        EXPECT_EQ(fast.ticks, exact.ticks);
        ++compared;
        merged += fast.states != exact.states;
    }
    EXPECT_GE(compared, 75);
    EXPECT_GE(merged, 75);  // rooms where the merged search went its own way
}
