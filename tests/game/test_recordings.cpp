// Every shipped world has a recorded win in worlds/game.wins (line n for world n), replayed
// here through the real rules, one case per world: a changed world or a changed rule that
// breaks a win names the world that broke.
#include <gtest/gtest.h>

#include "fake_screen.h"
#include "game/recording.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

std::vector<std::string> recordings()
{
    std::vector<std::string> recs;
    std::string error;
    EXPECT_TRUE(readRecordings(kShippedWins, recs, error)) << error;
    return recs;
}

}  // namespace

TEST(Recordings, OneForEveryShippedWorld)
{
    ASSERT_GE(shippedWorldCount(), 20) << kShippedWorlds;
    EXPECT_EQ(recordings().size(), static_cast<std::size_t>(shippedWorldCount())) << kShippedWins;
}

class ShippedWin : public ::testing::TestWithParam<int> {};

TEST_P(ShippedWin, IsWonWithEveryCoinAndNoLifeLost)
{
    const int n = GetParam();
    const std::vector<std::string> recs = recordings();
    ASSERT_LE(static_cast<std::size_t>(n), recs.size()) << "no recording for world " << n;
    const std::string& rec = recs[static_cast<std::size_t>(n - 1)];
    FakeScreen screen;
    Game g(screen);
    g.Form_Load();
    g.playWorld(kShippedWorlds, n);
    ASSERT_TRUE(screen.messages.empty()) << "the world did not load";
    const int coins = g.coins();
    ASSERT_GT(coins, 0);
    const ReplayOutcome r = replay(g, rec);
    ASSERT_EQ(r.result, ReplayResult::Won) << replayResultText(r.result) << " at character " << r.at + 1;
    EXPECT_EQ(r.at + 1, rec.size()) << "the recording goes on after the win";
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(g.lives(), 5);
    if (n < shippedWorldCount()) {
        // The next world is on screen, scored with every coin and the door.
        EXPECT_EQ(g.world(), n + 1);
        EXPECT_EQ(g.points(), coins + 10);
        EXPECT_EQ(screen.victories, 0);
    } else {
        // Past the last world: the victory window and a new game at world 1.
        EXPECT_EQ(screen.victories, 1);
        EXPECT_EQ(g.world(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedWorlds, ShippedWin, ::testing::Range(1, std::max(shippedWorldCount(), 1) + 1),
                         worldCaseName);

// The replay itself must catch a broken recording, or the tests above prove nothing.
TEST(Replay, TellsHowARecordingEnds)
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
        ReplayResult result;
        std::size_t at;
    };
    const std::vector<Case> cases = {
        {"a win", 1, "RR.R.RR.R", ReplayResult::Won, 8},
        {"three steps in one tick", 1, "RR.RRR.R", ReplayResult::TooManySteps, 5},
        {"three steps before the first tick", 1, "RRR", ReplayResult::TooManySteps, 2},
        {"cut short", 1, "RR.R.RR.", ReplayResult::Unfinished, 8},
        {"steps after the win stay unplayed", 1, "RR.R.RR.RL", ReplayResult::Won, 8},
        {"unknown character", 1, "RR.x", ReplayResult::BadCharacter, 3},
        {"a lower-case step", 1, "r", ReplayResult::BadCharacter, 0},
        {"walking into a guard", 2, "R", ReplayResult::Lost, 0},
        {"caught by a guard", 3, ".", ReplayResult::Lost, 0},
        {"empty", 1, "", ReplayResult::Unfinished, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreen screen;
        Game g(screen);
        g.Form_Load();
        g.playWorld(path, c.world);
        const ReplayOutcome r = replay(g, c.rec);
        EXPECT_EQ(r.result, c.result) << replayResultText(r.result);
        EXPECT_EQ(r.at, c.at);
    }
}

TEST(Replay, AGameOverIsALoss)
{
    Session s({{"64 2 5"}});
    GameProbe::setLives(s.game, 0);
    const ReplayOutcome r = replay(s.game, "..");
    EXPECT_EQ(r.result, ReplayResult::Lost);
    EXPECT_EQ(r.at, 0u);
    EXPECT_EQ(s.game.lives(), 5);  // a new game began
}

TEST(Recordings, FileLinesEndWithLfCrLfOrCr)
{
    TempDir dir;
    std::vector<std::string> recs;
    std::string error;
    ASSERT_TRUE(readRecordings(dir.write("a.wins", "R.\nL.\r\nU\rD"), recs, error)) << error;
    EXPECT_EQ(recs, (std::vector<std::string>{"R.", "L.", "U", "D"}));
}

TEST(Recordings, UnreadableFilesAndOverlongLinesFail)
{
    TempDir dir;
    std::vector<std::string> recs;
    std::string error;
    EXPECT_FALSE(readRecordings(dir.path() / "missing.wins", recs, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(readRecordings(dir.path(), recs, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    ASSERT_TRUE(readRecordings(dir.write("max.wins", std::string(kMaxRecording, '.') + "\n"), recs, error));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].size(), kMaxRecording);
    EXPECT_FALSE(
        readRecordings(dir.write("long.wins", "R\n" + std::string(kMaxRecording + 1, '.')), recs, error));
    EXPECT_NE(error.find("2"), std::string::npos) << error;  // names the line
}
