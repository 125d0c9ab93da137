// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's document: the shift, loading and saving, undo and redo.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_screen.h"
#include "game/check/checkandsave.h"
#include "game/edit/worldedit.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// True means that the edge is empty and the world may be shifted that way. The order is up, right,
// down, left, and Up, Right, Down and Left serve as indexes.
constexpr std::array<bool, 4> kAll = {true, true, true, true};

// Writes straight to index y * 20 + x, and cells not drawn stay 0. Nothing is checked: a row of
// more than 20 characters would run on into the next one, and more than 15 rows would write past
// the end.
WorldCodes codesOf(const std::vector<std::string>& rows)
{
    WorldCodes w{};
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            w[y * 20 + x] = static_cast<std::uint8_t>(charCode(rows[y][x]));
    return w;
}

// Row y of a world, '.' for an empty cell.
std::string row(const WorldCodes& w, int y)
{
    std::string s;
    for (int x = 0; x < kColumns; ++x) {
        const int c = w[static_cast<std::size_t>(cellIndex(x, y))];
        // Shows 0 as '.', so the empty cells of a row stand out in a failure message; other codes
        // appear as their digit.
        s += c == 0 ? '.' : static_cast<char>('0' + c);
    }
    return s;
}

// Binary mode keeps CR LF as it is in the file. A file that cannot be opened gives an empty
// string, not an error.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// ---------------------------------------------------------------- the shift

struct EdgeCase {
    const char* name;
    std::vector<std::string> rows;
    std::array<bool, 4> arrows;  // up, right, down, left
};

class ShiftEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ShiftEdges, ArrowsFollowTheEdges)
{
    EXPECT_EQ(emptyEdges(codesOf(GetParam().rows)), GetParam().arrows);
}

// A corner cell belongs to two edges: the 2 at the top right blocks up and right alike. "AllEdges"
// therefore needs only three tiles for four edges, its first one at (0, 0) blocking up and left.
INSTANTIATE_TEST_SUITE_P(
    EdgeContents, ShiftEdges,
    ::testing::Values(
        EdgeCase{"EmptyWorld", {}, kAll}, EdgeCase{"TopRow", {".....1"}, {false, true, true, true}},
        EdgeCase{"TopRightCorner", {"...................2"}, {false, false, true, true}},
        EdgeCase{"RightColumn", {"", "", "...................7"}, {true, false, true, true}},
        EdgeCase{"BottomRow",
                 {"", "", "", "", "", "", "", "", "", "", "", "", "", "", ".....3"},
                 {true, true, false, true}},
        EdgeCase{"LeftColumn", {"", "", "", "", "", "", "", "6"}, {true, true, true, false}},
        EdgeCase{"InsideOnly",
                 {"", ".4", "", "", "", "", "", "", "", "", "", "", "", "..................5"},
                 kAll},
        EdgeCase{"AllEdges",
                 {"1", "...................1", "", "", "", "", "", "", "", "", "", "", "", "", "..........1"},
                 {false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shift, RowZeroShiftedRightMovesEachTileOnce)
{
    // Visited the wrong way round, the 1 would move on into the cell the 2 just left.
    WorldCodes w = codesOf({"12"});
    // The shift works in place, so for Right the cells have to be taken from the right end: first
    // 2 into cell 2, then 1 into cell 1.
    shiftWorld(w, Right);
    EXPECT_EQ(row(w, 0), ".12.................");
    EXPECT_EQ(w, codesOf({".12"}));
}

TEST(Shift, SecondRowShiftedUpBecomesRowZero)
{
    WorldCodes w = codesOf({"", "12.4...........7...3"});
    shiftWorld(w, Up);
    EXPECT_EQ(row(w, 0), "12.4...........7...3");
    EXPECT_EQ(row(w, 1), "....................");
    const auto arrows = emptyEdges(w);
    // The tiles now lie in row 0, so another step up would push them out. The way down is still
    // free.
    EXPECT_FALSE(arrows[Up]);
    EXPECT_TRUE(arrows[Down]);
}

TEST(Shift, EveryDirectionMovesTheWholeWorldByOneCell)
{
    // No tile touches an edge, so none of the four directions is refused and each really moves the
    // world.
    const WorldCodes before = codesOf({"", "", ".....1..2", "......3", "", ".......77"});
    struct Case {
        int k, dx, dy;
    };
    for (const Case c : {Case{Up, 0, -1}, Case{Right, 1, 0}, Case{Down, 0, 1}, Case{Left, -1, 0}}) {
        WorldCodes w = before;
        shiftWorld(w, c.k);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                // Looks up where a cell's content must have come from: after a shift right, (6, 2)
                // holds the 1 that stood at (5, 2). When that source lies outside the grid, the
                // cell is on the edge that was uncovered and must be empty.
                const int sx = x - c.dx, sy = y - c.dy;
                const bool inside = sx >= 0 && sx < kColumns && sy >= 0 && sy < kRows;
                const int want = inside ? before[static_cast<std::size_t>(cellIndex(sx, sy))] : 0;
                ASSERT_EQ(w[static_cast<std::size_t>(cellIndex(x, y))], want)
                    << "k=" << c.k << " at " << x << "," << y;
            }
    }
}

TEST(Shift, AFullEdgeRefusesItsDirection)
{
    const WorldCodes all =
        codesOf({"1", "...................1", "", "", "", "", "", "", "", "", "", "", "", "", "..........1"});
    for (int k = 0; k < 4; ++k) {
        // A fresh copy for each direction, so that a wrong shift in one does not carry over into
        // the next.
        WorldCodes w = all;
        shiftWorld(w, k);
        EXPECT_EQ(w, all) << k;
    }
    // The first shift is allowed because column 0 is empty. It brings the 4 to that edge, so the
    // same call is refused the second time: the rule looks at the current world, not at past
    // shifts.
    WorldCodes w = codesOf({"", ".45"});
    shiftWorld(w, Left);
    EXPECT_EQ(w, codesOf({"", "45"}));
    EXPECT_FALSE(emptyEdges(w)[Left]);
    shiftWorld(w, Left);  // refused: the 4 would leave the grid
    EXPECT_EQ(w, codesOf({"", "45"}));
    // An index outside 0 to 3 leaves the world as it was.
    shiftWorld(w, 4);  // no such direction
    EXPECT_EQ(w, codesOf({"", "45"}));
}

// ---------------------------------------------------------------- files

TEST(EditorFiles, SaveThenLoadIsByteForByteTheSame)
{
    std::vector<WorldCodes> worlds(3);
    // i % 8 puts each tile code from 0 to 7 into the file many times over.
    for (int i = 0; i < kCells; ++i)
        worlds[0][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 8);
    worlds[1] = codesOf({"11111111111111111111", "14002000000000000051", "11111111111111111111"});
    // worlds[2] stays empty.
    const std::string bytes = encodeWorlds(worlds);
    // A saved world takes 302 bytes, 300 digits and CR LF, so world n starts at n * 302 and its
    // line end at n * 302 + 300. Three worlds make 906 bytes.
    ASSERT_EQ(bytes.size(), 3u * 302u);
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(bytes.substr(n * 302 + 300, 2), "\r\n");
        EXPECT_EQ(bytes.substr(n * 302, 300).find_first_not_of("01234567"), std::string::npos);
    }

    TempDir dir;
    const std::string path = dir.write("round.gam", bytes);
    EditorFile file;
    std::string error;
    ASSERT_TRUE(loadEditorFile(path, WorldFileReader::LineEnds::Cr, file, error)) << error;
    EXPECT_EQ(file.worlds, worlds);
    EXPECT_TRUE(file.emptiedWorlds.empty());
    EXPECT_EQ(file.loneLineFeeds, 0u);
    EXPECT_EQ(encodeWorlds(file.worlds), readBytes(path));

    // The game plays exactly what was saved.
    FakeScreen screen;
    TestGame g(screen);
    g.start();
    // The game counts worlds from 1, the vector from 0: world 2 is worlds[1].
    g.playWorld(path, 2);
    ASSERT_TRUE(screen.messages.empty());
    for (int i = 0; i < kCells; ++i)
        ASSERT_EQ(g.cell(static_cast<std::size_t>(i)).code, worlds[1][static_cast<std::size_t>(i)]);
}

TEST(EditorFiles, EightNineAndOtherCharactersBecomeEmptyAndAreReported)
{
    TempDir dir;
    std::string w2 = worldLine({"1845"});
    std::string w3 = worldLine({"", "x9 2"});
    const std::string path = dir.write("bad.gam", worldFile({worldLine({"4"}), w2, w3, worldLine({"7"})}));
    EditorFile file;
    std::string error;
    ASSERT_TRUE(loadEditorFile(path, WorldFileReader::LineEnds::Cr, file, error)) << error;
    ASSERT_EQ(file.worlds.size(), 4u);
    // The list holds world numbers from 1, each once, though world 3 has two bad characters. In
    // world 2 the 8 is emptied as well: "1845" becomes 1, 0, 4, 5. The game would refuse that
    // line.
    EXPECT_EQ(file.emptiedWorlds, (std::vector<int>{2, 3}));
    EXPECT_EQ(file.worlds[1], codesOf({"1045"}));
    EXPECT_EQ(file.worlds[2], codesOf({"", "0002"}));
}

TEST(EditorFiles, ShortAndLongLinesAreNoRepair)
{
    TempDir dir;
    // Three lines: one of 2 characters, one of 300 with "77777" behind it, and an empty one.
    // Missing cells are empty and surplus characters are dropped. Neither changes a cell the file
    // really holds, so no world is listed as emptied.
    const std::string path = dir.write("lengths.gam", "14\r\n" + worldLine({"5"}) + "77777\r\n\r\n");
    EditorFile file;
    std::string error;
    ASSERT_TRUE(loadEditorFile(path, WorldFileReader::LineEnds::Cr, file, error)) << error;
    ASSERT_EQ(file.worlds.size(), 3u);
    EXPECT_EQ(file.worlds[0], codesOf({"14"}));
    EXPECT_EQ(file.worlds[1], codesOf({"5"}));
    EXPECT_EQ(file.worlds[2], WorldCodes{});
    EXPECT_TRUE(file.emptiedWorlds.empty());
}

TEST(EditorFiles, LoneLineFeedsAreFoundAndCanBeReadLineByLine)
{
    TempDir dir;
    const std::string path = dir.write("lf.gam", worldLine({"4"}) + "\n" + worldLine({"", "5"}) + "\n");

    EditorFile asGame;
    std::string error;
    ASSERT_TRUE(loadEditorFile(path, WorldFileReader::LineEnds::Cr, asGame, error));
    EXPECT_EQ(asGame.worlds.size(), 1u);
    // Read as the game reads, both feeds are inside a single line. The count is what tells a
    // caller that the file may hold more worlds than it seems to.
    EXPECT_EQ(asGame.loneLineFeeds, 2u);

    EditorFile repaired;
    // Here an LF alone ends a line too, so no feed is left over to count, and it costs neither
    // world a cell.
    ASSERT_TRUE(loadEditorFile(path, WorldFileReader::LineEnds::CrOrLf, repaired, error));
    ASSERT_EQ(repaired.worlds.size(), 2u);
    EXPECT_EQ(repaired.loneLineFeeds, 0u);
    EXPECT_TRUE(repaired.emptiedWorlds.empty());
    EXPECT_EQ(repaired.worlds[1], codesOf({"", "5"}));

    // Saved again, the game reads two worlds.
    const std::string saved = dir.write("lf2.gam", encodeWorlds(repaired.worlds));
    std::vector<WorldLine> lines;
    // Encoding writes CR LF, so the saved copy splits into two lines even under the game's own
    // rule.
    ASSERT_TRUE(readWorldFile(saved, WorldFileReader::LineEnds::Cr, lines, error));
    EXPECT_EQ(lines.size(), 2u);
}

TEST(EditorFiles, AFolderCannotBeRead)
{
    TempDir dir;
    EditorFile file;
    std::string error;
    EXPECT_FALSE(loadEditorFile(dir.path().string(), WorldFileReader::LineEnds::Cr, file, error));
    EXPECT_FALSE(error.empty());
}

TEST(EditorFiles, AnEmptyFileEditsAsOneEmptyWorld)
{
    TempDir dir;
    EditorFile file;
    std::string error;
    ASSERT_TRUE(loadEditorFile(dir.write("empty.gam", ""), WorldFileReader::LineEnds::Cr, file, error));
    EXPECT_TRUE(file.worlds.empty());
    const WorldEdit edit(file.worlds);
    // The file gives no world at all, but the document puts in an empty one. It holds at least one
    // world throughout, which is also why the last one cannot be removed.
    EXPECT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.world(0), WorldCodes{});
}

// ---------------------------------------------------------------- undo

TEST(WorldEditUndo, AStrokeIsOneStep)
{
    WorldEdit edit;
    // Painting needs an open stroke. All cells changed until endStroke() form one undo step for
    // the world named here.
    edit.beginStroke(0);
    EXPECT_TRUE(edit.paint(1, Wall));
    EXPECT_TRUE(edit.paint(2, Wall));
    // The cell already holds a wall. The result says whether something changed, not whether the
    // call was allowed.
    EXPECT_FALSE(edit.paint(2, Wall));
    EXPECT_TRUE(edit.paint(3, Coin));
    edit.endStroke();
    const WorldCodes painted = edit.world(0);
    EXPECT_EQ(painted, codesOf({".112"}));
    EXPECT_TRUE(edit.modified());

    EXPECT_EQ(edit.undo(), 0);
    EXPECT_EQ(edit.world(0), WorldCodes{});
    EXPECT_FALSE(edit.canUndo());
    // Back at the state the document began with, it counts as unchanged again, even though a redo
    // is still waiting.
    EXPECT_FALSE(edit.modified());
    EXPECT_EQ(edit.redo(), 0);
    EXPECT_EQ(edit.world(0), painted);
    EXPECT_FALSE(edit.canRedo());
}

TEST(WorldEditUndo, AStrokeThatChangesNothingLeavesNoStep)
{
    WorldEdit edit({codesOf({"1"})});
    edit.beginStroke(0);
    // Cell 0 is a wall already, so the stroke ends with nothing to record and is dropped. An empty
    // step would make undo seem to do nothing.
    EXPECT_FALSE(edit.paint(0, Wall));
    edit.endStroke();
    EXPECT_FALSE(edit.canUndo());
    EXPECT_FALSE(edit.modified());
}

TEST(WorldEditUndo, AShiftIsOneStepAndAShiftThatMovesNothingIsNone)
{
    const WorldCodes start = codesOf({"", ".4.2", "..5"});
    const WorldCodes shifted = codesOf({"", "", ".4.2", "..5"});
    WorldEdit edit({WorldCodes{}, start});
    // An empty world may go any way, but the result would equal the old one, so no step is kept.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(edit.shift(0, k)) << k;  // the empty world
    EXPECT_FALSE(edit.shift(2, Down));                                // no such world
    EXPECT_FALSE(edit.canUndo());
    EXPECT_FALSE(edit.modified());
    ASSERT_TRUE(edit.shift(1, Down));
    EXPECT_EQ(edit.world(1), shifted);
    EXPECT_TRUE(edit.modified());
    // Undo and redo return the index of the world to show, here the second one.
    EXPECT_EQ(edit.undo(), 1);
    EXPECT_EQ(edit.world(1), start);
    EXPECT_EQ(edit.redo(), 1);
    EXPECT_EQ(edit.world(1), shifted);
    EXPECT_FALSE(edit.replaceWorld(1, shifted));  // the same world again is no change
    // This takes back the shift itself. Had replaceWorld() recorded a step, one more would be left
    // to undo.
    EXPECT_EQ(edit.undo(), 1);
    EXPECT_FALSE(edit.canUndo());
}

TEST(WorldEditUndo, InsertAndRemoveComeBackInOrder)
{
    const WorldCodes a = codesOf({"1"}), b = codesOf({"2"});
    WorldEdit edit({a, b});
    // Inserts before index 1, so b moves from 1 to 2.
    edit.insertWorld(1);
    ASSERT_EQ(edit.worlds(), (std::vector<WorldCodes>{a, WorldCodes{}, b}));
    ASSERT_TRUE(edit.removeWorld(0));
    ASSERT_EQ(edit.worlds(), (std::vector<WorldCodes>{WorldCodes{}, b}));
    edit.insertWorld(edit.count());  // appended
    ASSERT_EQ(edit.count(), 3);

    // The removed world had index 2. With two worlds left that index is gone, so undo names the
    // last one, 1.
    EXPECT_EQ(edit.undo(), 1);  // the appended world goes; the last one is shown
    // The removal is undone by putting a back at index 0, which is also the index returned.
    EXPECT_EQ(edit.undo(), 0);
    EXPECT_EQ(edit.worlds(), (std::vector<WorldCodes>{a, WorldCodes{}, b}));
    EXPECT_EQ(edit.undo(), 1);
    EXPECT_EQ(edit.worlds(), (std::vector<WorldCodes>{a, b}));
    // -1 says that nothing was left to undo.
    EXPECT_EQ(edit.undo(), -1);
    // Redo runs the three steps in their first order: insert at 1, remove 0, append. In another
    // order the same indexes would hit other worlds.
    edit.redo();
    edit.redo();
    edit.redo();
    EXPECT_EQ(edit.worlds(), (std::vector<WorldCodes>{WorldCodes{}, b, WorldCodes{}}));
}

TEST(WorldEditUndo, TheOnlyWorldCannotBeRemoved)
{
    WorldEdit edit({codesOf({"4"})});
    EXPECT_FALSE(edit.removeWorld(0));
    EXPECT_EQ(edit.count(), 1);
    EXPECT_FALSE(edit.canUndo());
}

TEST(WorldEditUndo, ANewChangeAfterUndoDropsRedoAndTheSavedState)
{
    WorldEdit edit;
    edit.beginStroke(0);
    edit.paint(0, Wall);
    edit.endStroke();
    edit.markSaved();
    EXPECT_FALSE(edit.modified());

    // Modified means different from the saved state, so stepping back from it sets the flag.
    edit.undo();
    EXPECT_TRUE(edit.modified());
    edit.beginStroke(0);
    edit.paint(5, Coin);
    edit.endStroke();
    EXPECT_FALSE(edit.canRedo());
    // The saved world (a wall in cell 0) cannot come back by undo any more.
    edit.undo();
    // The document is back at its beginning, with no step left that leads to the saved world, so
    // it must stay modified. Comparing bare step counts would go wrong here: after the second
    // stroke the count is the same as when saving.
    EXPECT_EQ(edit.world(0), WorldCodes{});
    EXPECT_TRUE(edit.modified());
}

TEST(WorldEditUndo, UndoDuringAStrokeEndsItFirst)
{
    WorldEdit edit;
    edit.beginStroke(0);
    edit.paint(7, Stone);
    // An open stroke that has changed something already counts for canUndo() and modified().
    EXPECT_TRUE(edit.canUndo());
    EXPECT_TRUE(edit.modified());
    // Undo closes the stroke, which makes it a step, and takes that step back in the same call.
    EXPECT_EQ(edit.undo(), 0);
    EXPECT_FALSE(edit.inStroke());
    EXPECT_EQ(edit.world(0), WorldCodes{});
    EXPECT_FALSE(edit.paint(8, Stone));  // outside a stroke nothing is painted
}

// The editor keeps 300 codes per world and nothing else of a line: a file of 200,000 empty
// worlds (200 KB of CR) costs about 60 MB, not the several hundred bytes more per world a
// kept line would take. Measured in a child, whose peak is its own.
TEST(EditorFile, HoldsAWorldInItsThreeHundredCodes)
{
    TempDir dir;
    constexpr long kWorlds = 200000;
    // A single CR ends an empty line, so each byte of this file is a world.
    const std::string path = dir.write("many.gam", std::string(kWorlds, '\r'));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit(), which skips destructors and exit handlers. Otherwise
    // it would delete the folder the parent still uses and carry on with the test run.
    if (child == 0) {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        EditorFile file;
        std::string error;
        if (!loadEditorFile(path, WorldFileReader::LineEnds::Cr, file, error) ||
            file.worlds.size() != static_cast<std::size_t>(kWorlds))
            ::_exit(2);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is a peak, given in KiB on Linux, so the difference is how far the load pushed
        // it up. The limit is 200,000 * 300 bytes plus a tenth, 66,000,000 bytes or 64,453 KiB,
        // which leaves about 30 bytes per world for anything else.
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        ::_exit(grownKiB <= kWorlds * kCells * 11 / 10 / 1024 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this comes before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: too much memory, 2: not loaded";
}

// The editor's save in one call: check, ask when a world is not playable, write.
TEST(EditorFiles, CheckAndSaveAsksOnlyAboutUnplayableWorlds)
{
    TempDir dir;
    // The old content shows whether a declined save has touched the file.
    const std::string path = dir.write("w.gam", "old");
    const WorldCodes good = codesOf({"4 2 5"}), noHero = codesOf({"2 5"});
    std::vector<WorldFinding> asked;
    // Keeps the findings it is asked about and declines.
    auto no = [&](const std::vector<WorldFinding>& f) {
        asked = f;
        return false;
    };
    std::string error;
    EXPECT_EQ(checkAndSave({good, noHero, good}, path, no, error), SaveResult::Declined);
    ASSERT_FALSE(asked.empty());
    // Findings carry world numbers from 1. The playable worlds on either side add nothing to the
    // question.
    for (const auto& f : asked) EXPECT_EQ(f.world, 2) << f.message;
    EXPECT_EQ(readBytes(path), "old");

    auto yes = [&](const std::vector<WorldFinding>&) { return true; };
    EXPECT_EQ(checkAndSave({good, noHero}, path, yes, error), SaveResult::Saved) << error;
    EXPECT_EQ(readBytes(path), encodeWorlds({good, noHero}));

    bool called = false;
    // Records the call and returns true, so a needless question shows up in `called` and not as a
    // declined save.
    auto never = [&](const std::vector<WorldFinding>&) { return called = true; };
    EXPECT_EQ(checkAndSave({good}, path, never, error), SaveResult::Saved) << error;
    EXPECT_FALSE(called);
    EXPECT_EQ(readBytes(path), encodeWorlds({good}));

    // The world is playable, so the save gets as far as writing, and the missing folder makes that
    // fail with a text in `error`.
    EXPECT_EQ(checkAndSave({good}, dir.path() / "missing" / "w.gam", never, error), SaveResult::Failed);
    EXPECT_FALSE(error.empty());
}

// A file of millions of empty lines is that many worlds. When they do not fit into memory,
// the editor's loading says so and nothing is held, whether the machine has too little free
// or the allocation fails (here: a child whose address space is bound).
TEST(EditorFiles, WorldsThatDoNotFitIntoMemoryAreSaidAndNotLoaded)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory needs an unbound address space";
#else
    TempDir dir;
    // 4,194,304 worlds of 300 codes need 1,258,291,200 bytes, while the file itself has only 4
    // MiB.
    constexpr std::size_t kWorlds = std::size_t{4} << 20;  // 1.2 GB in the editor
    const std::string path = dir.write("leer.gam", std::string(kWorlds, '\r'));
    const pid_t child = ::fork();
    if (child == 0) {
        // 512 MiB of address space, less than half of what the worlds need. It is set in the child
        // because it holds for the whole process and would bind the tests that follow.
        const rlimit bound{512u << 20, 512u << 20};
        // 77 tells the parent that the limit could not be set. It then skips the test, as the load
        // would prove nothing.
        if (::setrlimit(RLIMIT_AS, &bound) != 0)
            ::_exit(77);
        EditorFile file;
        std::string error;
        // The exit code tells the outcomes apart: 1 for a load that succeeded, 2 for another
        // message, 3 for worlds left behind after the failure, 0 for the expected refusal.
        const bool loaded = loadEditorFile(path, WorldFileReader::LineEnds::Cr, file, error);
        ::_exit(loaded ? 1
                : error !=
                        "Für die 4194304 Welten der Datei ist nicht genug Speicher frei; sie wurde nicht "
                        "geöffnet."
                    ? 2
                : !file.worlds.empty() ? 3
                                       : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An allocation failure that nobody catches ends the child by a signal, so this check tells a
    // crash from a wrong answer.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot bound the address space here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}
