// SPDX-License-Identifier: GPL-3.0-or-later
// Every world of every shipped world file (worlds/shipped.txt: game.dat and the chapters) has a
// recorded win in the file of the same name ending in ".wins" (line n for world n),
// replayed here through the real rules, one case per world: a changed world or a changed
// rule that breaks a win names the file and the world that broke.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "fake_screen.h"
#include "game/rules/recording.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

std::vector<std::string> recordingsOf(const std::filesystem::path& worldFile)
{
    std::vector<std::string> recs;
    std::string error;
    EXPECT_TRUE(readRecordings(winsOf(worldFile), recs, error)) << error;
    return recs;
}

int worldsIn(const std::filesystem::path& file)
{
    std::string error;
    return static_cast<int>(countWorlds(file, WorldFileReader::LineEnds::Cr, error));
}

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ShippedWorld {
    std::filesystem::path file;
    int world;
    int worlds;  // in that file
};

std::vector<ShippedWorld> everyShippedWorld()
{
    std::vector<ShippedWorld> all;
    for (const auto& file : shippedWorldFiles()) {
        const int worlds = worldsIn(file);
        for (int n = 1; n <= worlds; ++n) all.push_back({file, n, worlds});
    }
    return all;
}

std::string shippedCaseName(const ::testing::TestParamInfo<ShippedWorld>& info)
{
    std::string stem = info.param.file.stem().string();
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    const std::string n = std::to_string(info.param.world);
    return stem + "_World" + std::string(n.size() < 2 ? 2 - n.size() : 0, '0') + n;
}

}  // namespace

// worlds/shipped.txt is the one list of the shipped worlds (the tests, CI, the web edition
// and the package read it): game.dat first, plain names of files that are there, each once,
// and every world file in worlds/ with recorded wins beside it is on it. A world a player
// saved there has none and stays off it.
TEST(ShippedList, NamesTheShippedWorldsOnce)
{
    const std::vector<std::filesystem::path> files = shippedWorldFiles();
    ASSERT_FALSE(files.empty()) << "worlds/shipped.txt lists nothing";
    EXPECT_EQ(files.front(), std::filesystem::path(kShippedWorlds));
    const std::filesystem::path folder = files.front().parent_path();
    std::set<std::filesystem::path> listed;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(file.parent_path(), folder);
        EXPECT_TRUE(file.extension() == ".gam" || file.extension() == ".dat");
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_TRUE(listed.insert(file).second) << "listed twice";
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".wins") {
            const std::filesystem::path stem = std::filesystem::path(entry.path()).replace_extension();
            EXPECT_TRUE(listed.count(std::filesystem::path(stem).replace_extension(".gam")) ||
                        listed.count(std::filesystem::path(stem).replace_extension(".dat")))
                << entry.path() << " has no world on worlds/shipped.txt";
        }
}

TEST(Recordings, OneForEveryWorldOfEveryShippedFile)
{
    ASSERT_GE(shippedWorldCount(), 20) << kShippedWorlds;
    for (const auto& file : shippedWorldFiles()) {
        SCOPED_TRACE(file.string());
        EXPECT_GE(worldsIn(file), 1);
        EXPECT_EQ(recordingsOf(file).size(), static_cast<std::size_t>(worldsIn(file))) << winsOf(file);
    }
}

// A chapter lets a player start later in the set: it is game.dat from one of its later
// worlds to its end, byte for byte, so that a world mended in game.dat cannot be left
// unmended in a chapter.
TEST(Chapters, AreTheMainSetFromALaterWorldOn)
{
    const std::vector<std::filesystem::path> files = shippedWorldFiles();
    ASSERT_GE(files.size(), 2u) << "no chapter file (*.gam) in worlds/";
    const std::string main = bytesOf(kShippedWorlds);
    std::vector<std::size_t> starts;  // where each world of game.dat begins
    for (std::size_t at = 0; at < main.size();) {
        starts.push_back(at);
        const std::size_t cr = main.find('\r', at);
        if (cr == std::string::npos)
            break;
        at = cr + 1 + (cr + 1 < main.size() && main[cr + 1] == '\n' ? 1 : 0);
    }
    for (std::size_t i = 1; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        const std::string chapter = bytesOf(files[i]);
        int from = 0;
        for (std::size_t w = 1; w < starts.size() && from == 0; ++w)
            if (main.compare(starts[w], std::string::npos, chapter) == 0)
                from = static_cast<int>(w) + 1;
        EXPECT_GT(from, 1) << "not the end of game.dat from a later world on";
    }
}

class ShippedWin : public ::testing::TestWithParam<ShippedWorld> {};

TEST_P(ShippedWin, IsWonWithEveryCoinAndNoLifeLost)
{
    const ShippedWorld& w = GetParam();
    const std::vector<std::string> recs = recordingsOf(w.file);
    ASSERT_LE(static_cast<std::size_t>(w.world), recs.size()) << "no recording for world " << w.world;
    const std::string& rec = recs[static_cast<std::size_t>(w.world - 1)];
    FakeScreen screen;
    TestGame g(screen);
    g.start();
    g.playWorld(w.file.string(), w.world);
    ASSERT_TRUE(screen.messages.empty()) << "the world did not load";
    const int coins = g.coins();
    ASSERT_GT(coins, 0);
    const ReplayOutcome r = replay(g, rec);
    ASSERT_TRUE(r.won()) << replayResultText(r.result) << " at character " << r.at + 1;
    EXPECT_EQ(r.result, ReplayResult::WonExactly) << "the recording goes on after the win";
    EXPECT_EQ(r.at + 1, rec.size());
    screen.settle(g, r.last);
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(g.lives(), 5);
    if (w.world < w.worlds) {
        // The next world is on screen, scored with every coin and the door.
        EXPECT_EQ(g.world(), w.world + 1);
        EXPECT_EQ(g.points(), coins + 10);
        EXPECT_EQ(screen.victories, 0);
    } else {
        // Past the last world: the victory window and a new game at world 1.
        EXPECT_EQ(screen.victories, 1);
        EXPECT_EQ(g.world(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedWorlds, ShippedWin, ::testing::ValuesIn(everyShippedWorld()),
                         shippedCaseName);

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
        {"a win", 1, "RR.R.RR.R", ReplayResult::WonExactly, 8},
        {"three steps in one tick", 1, "RR.RRR.R", ReplayResult::TooManySteps, 5},
        {"three steps before the first tick", 1, "RRR", ReplayResult::TooManySteps, 2},
        {"cut short", 1, "RR.R.RR.", ReplayResult::Unfinished, 8},
        {"steps after the win stay unplayed", 1, "RR.R.RR.RL", ReplayResult::WonEarly, 8},
        {"unknown character", 1, "RR.x", ReplayResult::BadCharacter, 3},
        {"a lower-case step", 1, "r", ReplayResult::BadCharacter, 0},
        {"walking into a guard", 2, "R", ReplayResult::Lost, 0},
        {"caught by a guard", 3, ".", ReplayResult::Lost, 0},
        {"empty", 1, "", ReplayResult::Unfinished, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreen screen;
        TestGame g(screen);
        g.start();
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
    EXPECT_TRUE(r.last.has(Outcome::GameOver));
    // The game waits for its box; answered, a new game begins.
    EXPECT_TRUE(s.game.step(Right).has(Outcome::Held));
    s.screen.settle(s.game, r.last);
    EXPECT_EQ(s.game.lives(), 5);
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
