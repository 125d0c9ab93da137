// SPDX-License-Identifier: GPL-3.0-or-later
// Loading worlds from files and the scan that builds `area`.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fake_screen.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// The failure test compares the whole message with this text plus worldFile(), so the closing
// carriage return, with no line feed after it, has to match too.
const std::string kFailurePrefix = "Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\r";

// Counts the entries of /proc/self/fd, so it works on Linux only. The directory iterator holds a
// descriptor of its own while it runs, which adds to the result; only the difference between two
// calls means anything.
int openFileCount()
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

// Writes one digit per cell by adding the code to '0', so codes above 9 would not come out as
// digits. The caller keeps from + count within the 300 cells.
std::string cellCodes(const Game& g, int from, int count)
{
    std::string s;
    for (int i = from; i < from + count; ++i) s += static_cast<char>('0' + g.cell(i).code);
    return s;
}

// Looks past the 20 x 15 field as well: one column to the left, two to the right, one row above
// and two below. That makes 23 x 18 = 414 positions, so a gap in the border fails the check just
// like a gap in the field.
bool allWalls(const Game& g)
{
    for (int x = -1; x <= 21; ++x)
        for (int y = -1; y <= 16; ++y)
            if (g.area(x, y) != Wall)
                return false;
    return true;
}

}  // namespace

TEST(StartUp, FieldIsEmptyAndAreaZeroBeforeTheFirstLoad)
{
    FakeScreen screen;
    TestGame g(screen);
    g.start();
    for (int i = 0; i < kCells; ++i) {
        EXPECT_EQ(g.cell(i).code, 0);
        EXPECT_EQ(g.cell(i).picture, block(Empty));
    }
    // Before the first load even the border is 0, not Wall. The walls around the field come only
    // with a load, as the Border test shows.
    for (int x = -1; x <= 21; ++x)
        for (int y = -1; y <= 16; ++y) ASSERT_EQ(g.area(x, y), 0) << x << "," << y;
    EXPECT_EQ(g.world(), 0);
    EXPECT_EQ(g.lives(), 0);
    EXPECT_EQ(g.points(), 0);
    EXPECT_EQ(screen.changedCells.size(), 300u);
    EXPECT_TRUE(g.worldFile().ends_with("/game.dat"));
}

// Cells are numbered row by row, 20 to a row: index = y * 20 + x, so (19, 14) gives 14 * 20 + 19 =
// 299, the last cell.
TEST(StartUp, CellNumbering)
{
    EXPECT_EQ(cellIndex(0, 0), 0);
    EXPECT_EQ(cellIndex(19, 0), 19);
    EXPECT_EQ(cellIndex(0, 1), 20);
    EXPECT_EQ(cellIndex(19, 14), 299);
}

// How one world line turns into cells: each case names the line and what the cells hold then.
struct LineCase {
    const char* name;
    std::string file;  // whole file
    // Counted from 1: world 2 is reached by skipping one line.
    int world;
    std::string tags;  // expected Tag texts of cells 0.. (the rest must be "0")
};

class LineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReading, CellsHoldTheLine)
{
    const LineCase& c = GetParam();
    // Building the session already loads world 1. The load below therefore runs over a field that
    // is in use, and the cells the chosen line does not cover must be cleared, not merely left
    // alone.
    Session s(Session::Raw::Bytes, c.file);
    GameProbe::setWorld(s.game, static_cast<std::int16_t>(c.world));
    s.game.loadWorld();
    ASSERT_TRUE(s.screen.messages.empty()) << s.screen.messages[0].text;
    EXPECT_EQ(cellCodes(s.game, 0, static_cast<int>(c.tags.size())), c.tags);
    for (int i = static_cast<int>(c.tags.size()); i < kCells; ++i)
        ASSERT_EQ(s.game.cell(i).code, 0) << "cell " << i;
    for (int i = 0; i < kCells; ++i) {
        // Code, picture and `area` are three views of one cell and must agree after a good load.
        // Index i maps back to column i % 20 and row i / 20, so cell 25 is (5, 1).
        const int code = s.game.cell(i).code;
        ASSERT_EQ(s.game.cell(i).picture, block(code)) << "cell " << i;
        ASSERT_EQ(s.game.area(i % 20, i / 20), code) << "cell " << i;
    }
}

// A line ends at CR, and an LF right after it belongs to that end. An LF without CR takes a cell:
// "12\n34" gives 1, 2, 0, 3, 4. In the last case the NUL is added as a separate string because a
// plain literal would end there, and the "3" stands in its own literal because \xff3 would be read
// as one escape. Its 5 + 1 + 7 + 1 bytes give the 14 codes expected.
INSTANTIATE_TEST_SUITE_P(
    LineShapes, LineReading,
    ::testing::Values(LineCase{"ShortLineFillsOnlyTheTopRow", "11111111111111111111\r\n", 1,
                               "11111111111111111111"},
                      LineCase{"LettersAreEmptyFields", "ab0c7\r\n", 1, "00007"},
                      LineCase{"LoneLineFeedIsAnOrdinaryCharacter", "12\n34\r\n", 1, "12034"},
                      LineCase{"CarriageReturnAloneEndsALine", "111\r222\r", 2, "222"},
                      LineCase{"CrLfEndsALine", "111\r\n222\r\n", 2, "222"},
                      LineCase{"LastLineWithoutEnd", "111\r\n222", 2, "222"},
                      LineCase{"CharactersAfterThe300thAreIgnored", std::string(300, '0') + "777\r\n", 1, ""},
                      LineCase{"EmptyLineAfterTheLastIsOneMoreWorld", "111\r\n\r\n", 2, ""},
                      // What the checker calls no world file at all still plays: a byte that is
                      // no digit is an empty field, NUL and bytes above 0x7F too.
                      LineCase{"BytesOfAnotherKindOfFileAreEmptyFields",
                               "4.2.5" + std::string(1, '\0') +
                                   "\x89PNG\x01\x02\xff"
                                   "3\r\n",
                               1, "40205000000003"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way a load can fail ends in the same message, with walls where nothing was read.
struct FailureCase {
    const char* name;
    // Called with the session's own folder, after the session has loaded its good world, so
    // whatever it creates there lasts as long as the test does.
    std::function<std::string(const TempDir&)> makeFile;  // returns the path to load
    int world;
};

class LoadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoadFailure, ShowsTheMessageAndLeavesWalls)
{
    const FailureCase& c = GetParam();
    // A good world comes first, so the walls and the kept points checked below are the work of the
    // failed load and not left from the start.
    Session s(Worlds{{"4 2 5"}});
    GameProbe::setPoints(s.game, 7);
    s.screen.messages.clear();
    GameProbe::useFile(s.game, c.makeFile(s.dir));
    GameProbe::setWorld(s.game, static_cast<std::int16_t>(c.world));
    // Taken after makeFile has run, so only descriptors opened by the load itself can change the
    // second count.
    const int filesBefore = openFileCount();
    s.game.loadWorld();
    ASSERT_EQ(s.screen.messages.size(), 1u);
    EXPECT_EQ(s.screen.messages[0].text, kFailurePrefix + s.game.worldFile());
    EXPECT_EQ(s.screen.messages[0].kind, MessageKind::Ok);
    EXPECT_EQ(s.screen.victories, 0);
    EXPECT_TRUE(allWalls(s.game));
    EXPECT_EQ(s.game.cell(0).picture, block(Wall));
    // A failed load keeps the number that was asked for and the points. Only a victory sets them
    // back.
    EXPECT_EQ(s.game.world(), c.world);
    EXPECT_EQ(s.game.points(), 7);
    EXPECT_EQ(openFileCount(), filesBefore) << "the world file stayed open";
    // Nothing can move in a field of walls.
    s.play("RRDL.");
    EXPECT_TRUE(allWalls(s.game));
}

// World 5 of a file with three lines fails because four lines must be skipped first. World 4 of
// three worlds would skip all three and then meet the end, which counts as a victory. An empty
// file fails even for world 1, where nothing has to be skipped.
INSTANTIATE_TEST_SUITE_P(
    Causes, LoadFailure,
    ::testing::Values(
        FailureCase{"MissingFile", [](const TempDir& d) { return (d.path() / "nope.gam").string(); }, 1},
        FailureCase{"FewerLinesThanWorldsToSkip",
                    [](const TempDir& d) { return d.write("three.gam", "1\r\n2\r\n3\r\n"); }, 5},
        FailureCase{"FileWithoutAnyLine", [](const TempDir& d) { return d.write("empty.gam", ""); }, 1},
        FailureCase{"Directory", [](const TempDir& d) { return d.path().string(); }, 1},
        FailureCase{"Fifo",
                    [](const TempDir& d) {
                        // A plain blocking open of a FIFO waits for a writer, and /dev/zero never
                        // ends or yields a CR. A loader that treated these as ordinary files would
                        // hang the test or run on, not fail it.
                        const auto p = (d.path() / "fifo.gam").string();
                        ::mkfifo(p.c_str(), 0600);
                        return p;
                    },
                    1},
        FailureCase{"Device", [](const TempDir&) { return std::string("/dev/zero"); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST may share the name: the parameterised suite is registered as Causes/LoadFailure, so
// gtest does not see two fixtures in one suite.
TEST(LoadFailure, DigitEightOrNineLoadsTheCellsBeforeIt)
{
    for (const char bad : {'8', '9'}) {
        Session s(Session::Raw::Bytes, std::string("1234") + bad + "567\r\n");
        ASSERT_EQ(s.screen.messages.size(), 1u) << bad;
        // Cells 0 to 3 are stored, the bad digit in cell 4 stops the load, and "567" is never
        // read, so those cells keep code 0.
        EXPECT_EQ(cellCodes(s.game, 0, 8), "12340000") << bad;
        EXPECT_EQ(s.game.cell(3).picture, block(Hero));
        // After a failed load code and picture part ways: these cells have code 0 but show a wall.
        for (int i = 4; i < kCells; ++i)
            ASSERT_EQ(s.game.cell(i).picture, block(Wall)) << bad << " cell " << i;
        // The scan never ran: `area` is walls everywhere.
        EXPECT_TRUE(allWalls(s.game));
    }
}

TEST(Victory, EndOfFileShowsVictoryAndStartsAgainAtWorldOne)
{
    Session s(Session::Raw::Bytes,
              worldFile({worldLine({"4 2 5"}), worldLine({"42 5"}), worldLine({"5 2 4"})}));
    // One past the last of three worlds: all three lines can be skipped, and the read after them
    // finds the end of the file.
    GameProbe::setWorld(s.game, 4);
    GameProbe::setPoints(s.game, 57);
    GameProbe::setLives(s.game, 2);
    s.game.loadWorld();
    EXPECT_EQ(s.screen.victories, 1);
    EXPECT_TRUE(s.screen.messages.empty());
    EXPECT_EQ(s.game.world(), 1);
    // Victory overwrites the 2 lives and 57 points set above and then loads world 1 in the same
    // call, so no second loadWorld() is needed.
    EXPECT_EQ(s.game.lives(), 5);
    EXPECT_EQ(s.game.points(), 0);
    EXPECT_EQ(s.game.hero().x, 0);
    EXPECT_EQ(s.game.cell(0).code, 4);
}

TEST(Victory, FileWithLoneLineFeedsIsOneWorld)
{
    // Without a CR the whole file is one line. World 2 skips it and meets the end. The first "4 5
    // 2" fills cells 0 to 4, the line feed takes cell 5 as an empty field, and the second 4 lands
    // in cell 6.
    Session s(Session::Raw::Bytes, "4 5 2\n4 5 2\n");
    GameProbe::setWorld(s.game, 2);
    s.game.loadWorld();
    EXPECT_EQ(s.screen.victories, 1);
    EXPECT_EQ(s.game.world(), 1);
    EXPECT_EQ(s.game.cell(6).code, 4);  // the second "line" is part of world 1
}

TEST(Reader, LongLineIsSkippedWithoutBeingKept)
{
    WorldFileReader reader;
    TempDir dir;
    const std::string path = dir.write("long.gam", std::string(1 << 20, '1') + "\r\n" + "7\r\n");
    ASSERT_TRUE(reader.open(path));
    WorldLine line;
    ASSERT_TRUE(reader.readLine(line));
    // Only the first 300 characters are stored, while length still counts all 1,048,576. That lets
    // a caller report the true length without the memory growing with the line.
    EXPECT_EQ(line.text.size(), 300u);
    EXPECT_EQ(line.length, std::size_t{1} << 20);
    EXPECT_TRUE(line.endedByCr);
    ASSERT_TRUE(reader.readLine(line));
    // The LF after the first CR must be swallowed, or it would stand at the front of this text.
    EXPECT_EQ(line.text, "7");
    // The closing CR LF ends the last line and does not start another. A further world needs a
    // line end of its own.
    EXPECT_FALSE(reader.readLine(line));
}

TEST(Border, AreaOutsideTheFieldIsWallAfterAnyLoad)
{
    Session s(Worlds{{}});  // an empty world
    for (int y = -1; y <= 16; ++y) {
        EXPECT_EQ(s.game.area(-1, y), Wall);
        EXPECT_EQ(s.game.area(20, y), Wall);
        EXPECT_EQ(s.game.area(21, y), Wall);
    }
    for (int x = -1; x <= 21; ++x) {
        EXPECT_EQ(s.game.area(x, -1), Wall);
        EXPECT_EQ(s.game.area(x, 15), Wall);
        EXPECT_EQ(s.game.area(x, 16), Wall);
    }
    EXPECT_EQ(s.game.area(0, 0), Empty);
}

// ------------------------------------------------------------------ the scan

TEST(Scan, FindsHeroCoinsDoorAndGuardsInScanOrder)
{
    std::vector<std::string> rows(15, std::string(20, '0'));
    rows[0][0] = '2';
    rows[14][19] = '2';
    // Coins in the first and last cell, 0 and 299, show that the scan covers both ends of the
    // field.
    rows[2][3] = '4';
    rows[1][5] = '6';
    rows[3][2] = '6';
    rows[7][9] = '5';
    Session s(Worlds{rows});
    EXPECT_EQ(s.game.hero().x, 3);
    EXPECT_EQ(s.game.hero().y, 2);
    EXPECT_EQ(s.game.area(3, 2), Hero);
    EXPECT_EQ(s.game.coins(), 2);
    EXPECT_EQ(s.game.coinsTaken(), 0);
    EXPECT_EQ(s.game.door().x, 9);
    EXPECT_EQ(s.game.door().y, 7);
    ASSERT_EQ(s.game.guardCount(), 2);
    // The scan goes row by row: (5, 1) is cell 25 and comes before (2, 3), cell 62. Going column
    // by column would swap the two guards.
    EXPECT_EQ(s.game.guard(0).x, 5);
    EXPECT_EQ(s.game.guard(0).y, 1);
    EXPECT_EQ(s.game.guard(1).x, 2);
    EXPECT_EQ(s.game.guard(1).y, 3);
    EXPECT_EQ(s.game.guard(0).heading, Right);
    EXPECT_EQ(s.game.guard(1).heading, Right);
}

TEST(Scan, LastHeroAndLastDoorWin)
{
    Session s(Worlds{{"4  5", "", "  4 5"}});
    EXPECT_EQ(s.game.hero().x, 2);
    EXPECT_EQ(s.game.hero().y, 2);
    EXPECT_EQ(s.game.door().x, 4);
    EXPECT_EQ(s.game.door().y, 2);
    EXPECT_EQ(s.game.area(0, 0), Hero);  // the other hero cell keeps its code
}

TEST(Scan, WorldWithoutGuardsHasNone)
{
    // World 2 must bring the count down from 3 to 0, so a successful scan sets it anew and does
    // not add to the last world's guards.
    Session s(Session::Raw::Bytes, worldFile({worldLine({"4 6 6 6 5 2"}), worldLine({"4 5 2"})}));
    EXPECT_EQ(s.game.guardCount(), 3);
    GameProbe::setWorld(s.game, 2);
    s.game.loadWorld();
    EXPECT_EQ(s.game.guardCount(), 0);
}

TEST(Scan, FortyOneGuardsLoadFortyTwoFail)
{
    auto world = [](int guards) {
        std::string line(300, '0');
        line[0] = '4';
        line[1] = '5';
        line[2] = '2';
        // Guards fill the cells from 40 on, clear of the hero, door and coin. The 41st stands in
        // cell 80 and the 42nd in cell 81.
        for (int i = 0; i < guards; ++i) line[40 + i] = '6';
        return line;
    };
    Session ok(Session::Raw::Bytes, worldFile({world(41)}));
    EXPECT_TRUE(ok.screen.messages.empty());
    EXPECT_EQ(ok.game.guardCount(), 41);

    // The first world's 3 guards give the count a known value, which tells "not written" apart
    // from 0, 41 or 42.
    Session s(Session::Raw::Bytes, worldFile({world(3), world(42)}));
    ASSERT_EQ(s.game.guardCount(), 3);
    GameProbe::setWorld(s.game, 2);
    s.game.loadWorld();
    ASSERT_EQ(s.screen.messages.size(), 1u);
    EXPECT_EQ(s.game.guardCount(), 3);  // not written
    // The 42nd guard (cell 81) is in `area`; the cells after it stay wall.
    EXPECT_EQ(s.game.area(81 % 20, 81 / 20), Guard);
    // Cell 82 is (2, 4), right after the 42nd guard at (1, 4). The scan stops there, so `area` is
    // left partly filled: the real field before, walls after.
    EXPECT_EQ(s.game.area(82 % 20, 82 / 20), Wall);
    EXPECT_EQ(s.game.area(0, 0), Hero);
}

TEST(Scan, TagIsTheWorldAsStoredAndPlayLeavesItAlone)
{
    Session s(Worlds{{"4237 0", "3"}});
    s.play("RDRR");
    // The cell codes stay those of the line after the keys have been played: the space counts as
    // 0, and the 3 of the second row is cell 20.
    EXPECT_EQ(cellCodes(s.game, 0, 6), "423700");
    EXPECT_EQ(s.game.cell(20).code, 3);
}
