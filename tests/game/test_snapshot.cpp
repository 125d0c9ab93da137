// SPDX-License-Identifier: GPL-3.0-or-later
// The played world as one value: what snapshot() takes must be all that play depends on,
// and restore() must bring it back, on the same game or another one.
#include <gtest/gtest.h>

#include "fake_screen.h"
#include "game/rules/recording.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// Guards, stones, forest, coins and the door: every tile, none of them in a symmetric place.
const std::vector<std::string> kBusy = {
    "1111111111111111111", "14 3 2  7     6   1", "1 111 1 1 11 1 11 1", "1 6   2   3   7   5",
    "11 1 1 1 1 1 1 1 11", "  2  6   3    2    ", "7             6   3",
};

}  // namespace

TEST(Snapshot, RestoreBringsBackTheStateAndPlayRepeatsItself)
{
    Session s({kBusy});
    const PlayState start = s.game.snapshot();
    s.play("..R.D..");
    const PlayState later = s.game.snapshot();
    ASSERT_NE(later, start);
    s.game.restore(start);
    EXPECT_EQ(s.game.snapshot(), start);
    s.play("..R.D..");
    EXPECT_EQ(s.game.snapshot(), later);
}

TEST(Snapshot, RestorePushesExactlyTheCellsThatLookDifferent)
{
    Session s({kBusy});
    const PlayState start = s.game.snapshot();
    s.play("...");
    int differing = 0;
    for (int i = 0; i < kCells; ++i)
        differing += s.game.cell(i).picture != start.pictures[static_cast<std::size_t>(i)];
    ASSERT_GT(differing, 0);
    s.screen.changedCells.clear();
    s.game.restore(start);
    EXPECT_EQ(static_cast<int>(s.screen.changedCells.size()), differing);
    for (int i = 0; i < kCells; ++i)
        ASSERT_EQ(s.screen.cells[static_cast<std::size_t>(i)], start.pictures[static_cast<std::size_t>(i)])
            << i;
}

// Every cell of `area`, the border included, is its own: a slip in how the value keeps its
// cells makes two of them one, and a world moved to another game comes out changed.
TEST(Snapshot, EveryAreaCellSurvivesTheMoveToAnotherGame)
{
    Session from({kBusy});
    FakeScreen screen;
    TestGame to(screen);
    to.start();
    to.restore(from.game.snapshot());
    const WorldCodes codes = decodeWorld(worldLine(kBusy));
    for (int y = -1; y <= kRows + 1; ++y) {
        for (int x = -1; x <= kColumns + 1; ++x) {
            const bool inside = x >= 0 && x < kColumns && y >= 0 && y < kRows;
            const int want = inside ? codes[static_cast<std::size_t>(cellIndex(x, y))] : Wall;
            ASSERT_EQ(to.area(x, y), want) << "(" << x << ", " << y << ")";
        }
    }
    // Writes land in their own cell only.
    PlayState p = from.game.snapshot();
    p.area(-1, -1) = Empty;
    p.area(kColumns + 1, kRows + 1) = Coin;
    p.area(3, 0) = Forest;
    to.restore(p);
    EXPECT_EQ(to.area(-1, -1), Empty);
    EXPECT_EQ(to.area(kColumns + 1, kRows + 1), Coin);
    EXPECT_EQ(to.area(3, 0), Forest);
    EXPECT_EQ(to.area(0, -1), Wall);
    EXPECT_EQ(to.area(-1, 0), Wall);
    EXPECT_EQ(to.area(3, 1), Forest);  // from the world
    EXPECT_EQ(to.area(4, 0), Wall);
    EXPECT_EQ(to.area(2, 0), Wall);
    EXPECT_EQ(to.area(kColumns + 1, kRows), Wall);
    EXPECT_EQ(to.area(kColumns, kRows + 1), Wall);
}

// Each shipped win played by two games taking turns, the state handed over at every tick:
// a win that needs anything the value does not carry falls apart.
class HandedOverWin : public ::testing::TestWithParam<int> {};

TEST_P(HandedOverWin, StillWins)
{
    const int n = GetParam();
    std::vector<std::string> recs;
    std::string error;
    ASSERT_TRUE(readRecordings(kShippedWins, recs, error)) << error;
    ASSERT_LE(static_cast<std::size_t>(n), recs.size());
    const std::string& rec = recs[static_cast<std::size_t>(n - 1)];
    FakeScreen screens[2];
    Game a(screens[0]), b(screens[1]);
    Game* games[2] = {&a, &b};
    for (Game* g : games) g->playWorld(kShippedWorlds, n);
    int turn = 0;
    std::size_t from = 0;
    while (from < rec.size()) {
        const std::size_t tick = rec.find('.', from);
        const std::size_t end = tick == std::string::npos ? rec.size() : tick + 1;
        const ReplayOutcome r = replay(*games[turn], std::string_view(rec).substr(from, end - from));
        if (r.won()) {
            EXPECT_EQ(from + r.at + 1, rec.size());
            EXPECT_EQ(games[turn]->world(), n < shippedWorldCount() ? n + 1 : 1);
            return;
        }
        ASSERT_EQ(r.result, ReplayResult::Unfinished)
            << replayResultText(r.result) << " at " << from + r.at + 1;
        games[1 - turn]->restore(games[turn]->snapshot());
        turn = 1 - turn;
        for (int i = 0; i < kCells; ++i)
            ASSERT_EQ(screens[turn].cells[static_cast<std::size_t>(i)], games[turn]->cell(i).picture) << i;
        from = end;
    }
    FAIL() << "the recording ends before the door";
}

INSTANTIATE_TEST_SUITE_P(ShippedWorlds, HandedOverWin,
                         ::testing::Range(1, std::max(shippedWorldCount(), 1) + 1), worldCaseName);
