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

// Cells as the editor window holds them, recording every change in order.
class RecordingCells : public ShiftCells {
public:
    std::array<std::string, kCells> tags;
    std::array<int, kCells> pictures;
    std::vector<std::string> changes;

    RecordingCells()
    {
        tags.fill("0");
        pictures.fill(0);
    }
    // Rows of up to 20 characters; each character is a cell's Tag ('.' is "0").
    explicit RecordingCells(const std::vector<std::string>& rows) : RecordingCells()
    {
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                const char c = rows[y][x];
                const auto i = y * 20 + x;
                tags[i] = c == '.' ? "0" : std::string(1, c);
                pictures[i] = charCode(c);
            }
    }
    std::string tag(int i) const override { return tags[static_cast<std::size_t>(i)]; }
    void setTag(int i, const std::string& text) override
    {
        tags[static_cast<std::size_t>(i)] = text;
        changes.push_back("tag " + std::to_string(i) + "=" + text);
    }
    void setPicture(int i, int code) override
    {
        pictures[static_cast<std::size_t>(i)] = code;
        changes.push_back("pic " + std::to_string(i) + "=" + std::to_string(code));
    }
    std::string row(int y) const
    {
        std::string s;
        for (int x = 0; x < 20; ++x) {
            const std::string& t = tags[static_cast<std::size_t>(y * 20 + x)];
            s += t == "0" ? "." : t;
        }
        return s;
    }
};

constexpr std::array<bool, 4> kAll = {true, true, true, true};

WorldCodes codesOf(const std::vector<std::string>& rows)
{
    WorldCodes w{};
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            w[y * 20 + x] = static_cast<std::uint8_t>(charCode(rows[y][x]));
    return w;
}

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
    const RecordingCells cells(GetParam().rows);
    EXPECT_EQ(emptyEdges(cells), GetParam().arrows);
}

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
                 {false, false, false, false}},
        EdgeCase{"NonNumericTag", {"x...a", "", "", "", "", "", "", "", "", "", "", "", "", "", "?"}, kAll}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shift, EdgeSumsAre16BitGameNumbers)
{
    // Sixteen cells of 4096 add up to 65536: wrapped to 16 bits that would be 0 and
    // show the arrow although the edge is full.
    RecordingCells cells;
    for (int x = 0; x < 16; ++x) cells.tags[static_cast<std::size_t>(x)] = "4096";
    EXPECT_FALSE(emptyEdges(cells)[Up]);
}

TEST(Shift, EmptyWorldChangesNothing)
{
    for (int k = 0; k < 4; ++k) {
        RecordingCells cells;
        shiftCells(cells, k);
        EXPECT_TRUE(cells.changes.empty()) << k;
    }
}

TEST(Shift, RowZeroShiftedRightMovesEachTileOnceWithFourChanges)
{
    RecordingCells cells({"12"});
    shiftCells(cells, Right);
    EXPECT_EQ(cells.row(0), ".12.................");
    EXPECT_EQ(cells.tags[0], "0");
    EXPECT_EQ(cells.tags[1], "1");
    EXPECT_EQ(cells.tags[2], "2");
    EXPECT_EQ(cells.pictures[0], 0);
    EXPECT_EQ(cells.pictures[1], 1);
    EXPECT_EQ(cells.pictures[2], 2);
    // Descending order: the 2 leaves first, then the 1 takes its old cell.
    const std::vector<std::string> expected = {"tag 2=2", "pic 2=2", "pic 1=0", "tag 1=0",
                                               "tag 1=1", "pic 1=1", "pic 0=0", "tag 0=0"};
    EXPECT_EQ(cells.changes, expected);
}

TEST(Shift, SecondRowShiftedUpBecomesRowZero)
{
    RecordingCells cells({"", "12.4...........7...3"});
    shiftCells(cells, Up);
    EXPECT_EQ(cells.row(0), "12.4...........7...3");
    EXPECT_EQ(cells.row(1), "....................");
    const auto arrows = emptyEdges(cells);
    EXPECT_FALSE(arrows[Up]);
    EXPECT_TRUE(arrows[Down]);
    // Ascending order: the first tile moved is cell 20.
    ASSERT_FALSE(cells.changes.empty());
    EXPECT_EQ(cells.changes.front(), "tag 0=1");
}

TEST(Shift, EveryDirectionMovesTheWholeWorldByOneCell)
{
    const std::vector<std::string> rows = {"", "", ".....1..2", "......3", "", ".......77"};
    struct Case {
        int k, dx, dy;
    };
    for (const Case c : {Case{Up, 0, -1}, Case{Right, 1, 0}, Case{Down, 0, 1}, Case{Left, -1, 0}}) {
        RecordingCells cells(rows);
        const RecordingCells before = cells;
        shiftCells(cells, c.k);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                const int sx = x - c.dx, sy = y - c.dy;
                const bool inside = sx >= 0 && sx < kColumns && sy >= 0 && sy < kRows;
                const std::string want =
                    inside ? before.tags[static_cast<std::size_t>(cellIndex(sx, sy))] : "0";
                ASSERT_EQ(cells.tags[static_cast<std::size_t>(cellIndex(x, y))], want)
                    << "k=" << c.k << " at " << x << "," << y;
                ASSERT_EQ(cells.pictures[static_cast<std::size_t>(cellIndex(x, y))], charCode(want[0]));
            }
    }
}

TEST(Shift, AllEdgesOccupiedRefusesEveryDirection)
{
    RecordingCells cells(
        {"1", "...................1", "", "", "", "", "", "", "", "", "", "", "", "", "..........1"});
    for (int k = 0; k < 4; ++k) {
        shiftCells(cells, k);
        EXPECT_TRUE(cells.changes.empty()) << k;
    }
}

TEST(Shift, NonNumericTagIsNeitherMovedNorCounted)
{
    RecordingCells cells({"x", ".2"});
    EXPECT_EQ(emptyEdges(cells), kAll);
    shiftCells(cells, Down);
    EXPECT_EQ(cells.tags[0], "x");
    EXPECT_EQ(cells.row(1), "....................");
    EXPECT_EQ(cells.row(2), ".2..................");
}

TEST(Shift, BareCodesMoveTheSameWay)
{
    WorldCodes w = codesOf({"", ".45"});
    EXPECT_EQ(emptyEdges(w), kAll);
    shiftWorld(w, Left);
    EXPECT_EQ(w, codesOf({"", "45"}));
    EXPECT_FALSE(emptyEdges(w)[Left]);
    shiftWorld(w, Left);  // refused: the 4 would leave the grid
    EXPECT_EQ(w, codesOf({"", "45"}));
}

// ---------------------------------------------------------------- files

TEST(EditorFiles, SaveThenLoadIsByteForByteTheSame)
{
    std::vector<WorldCodes> worlds(3);
    for (int i = 0; i < kCells; ++i)
        worlds[0][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 8);
    worlds[1] = codesOf({"11111111111111111111", "14002000000000000051", "11111111111111111111"});
    // worlds[2] stays empty.
    const std::string bytes = encodeWorlds(worlds);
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
    g.playWorld(path, 2);
    ASSERT_TRUE(screen.messages.empty());
    for (int i = 0; i < kCells; ++i)
        ASSERT_EQ(g.cell(static_cast<std::size_t>(i)).tag,
                  std::to_string(worlds[1][static_cast<std::size_t>(i)]));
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
    EXPECT_EQ(file.emptiedWorlds, (std::vector<int>{2, 3}));
    EXPECT_EQ(file.worlds[1], codesOf({"1045"}));
    EXPECT_EQ(file.worlds[2], codesOf({"", "0002"}));
}

TEST(EditorFiles, ShortAndLongLinesAreNoRepair)
{
    TempDir dir;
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
    EXPECT_EQ(asGame.loneLineFeeds, 2u);

    EditorFile repaired;
    ASSERT_TRUE(loadEditorFile(path, WorldFileReader::LineEnds::CrOrLf, repaired, error));
    ASSERT_EQ(repaired.worlds.size(), 2u);
    EXPECT_EQ(repaired.loneLineFeeds, 0u);
    EXPECT_TRUE(repaired.emptiedWorlds.empty());
    EXPECT_EQ(repaired.worlds[1], codesOf({"", "5"}));

    // Saved again, the game reads two worlds.
    const std::string saved = dir.write("lf2.gam", encodeWorlds(repaired.worlds));
    std::vector<WorldLine> lines;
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
    EXPECT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.world(0), WorldCodes{});
}

// ---------------------------------------------------------------- undo

TEST(WorldEditUndo, AStrokeIsOneStep)
{
    WorldEdit edit;
    edit.beginStroke(0);
    EXPECT_TRUE(edit.paint(1, Wall));
    EXPECT_TRUE(edit.paint(2, Wall));
    EXPECT_FALSE(edit.paint(2, Wall));
    EXPECT_TRUE(edit.paint(3, Coin));
    edit.endStroke();
    const WorldCodes painted = edit.world(0);
    EXPECT_EQ(painted, codesOf({".112"}));
    EXPECT_TRUE(edit.modified());

    EXPECT_EQ(edit.undo(), 0);
    EXPECT_EQ(edit.world(0), WorldCodes{});
    EXPECT_FALSE(edit.canUndo());
    EXPECT_FALSE(edit.modified());
    EXPECT_EQ(edit.redo(), 0);
    EXPECT_EQ(edit.world(0), painted);
    EXPECT_FALSE(edit.canRedo());
}

TEST(WorldEditUndo, AStrokeThatChangesNothingLeavesNoStep)
{
    WorldEdit edit({codesOf({"1"})});
    edit.beginStroke(0);
    EXPECT_FALSE(edit.paint(0, Wall));
    edit.endStroke();
    EXPECT_FALSE(edit.canUndo());
    EXPECT_FALSE(edit.modified());
}

TEST(WorldEditUndo, AShiftIsOneStep)
{
    const WorldCodes start = codesOf({"", ".4.2", "..5"});
    WorldEdit edit({WorldCodes{}, start});
    WorldCodes shifted = edit.world(1);
    shiftWorld(shifted, Down);
    ASSERT_TRUE(edit.replaceWorld(1, shifted));
    EXPECT_EQ(edit.world(1), codesOf({"", "", ".4.2", "..5"}));
    EXPECT_EQ(edit.undo(), 1);
    EXPECT_EQ(edit.world(1), start);
    EXPECT_EQ(edit.redo(), 1);
    EXPECT_EQ(edit.world(1), shifted);
    EXPECT_FALSE(edit.replaceWorld(1, shifted));  // the same world again is no change
    EXPECT_EQ(edit.undo(), 1);
    EXPECT_FALSE(edit.canUndo());
}

TEST(WorldEditUndo, InsertAndRemoveComeBackInOrder)
{
    const WorldCodes a = codesOf({"1"}), b = codesOf({"2"});
    WorldEdit edit({a, b});
    edit.insertWorld(1);
    ASSERT_EQ(edit.worlds(), (std::vector<WorldCodes>{a, WorldCodes{}, b}));
    ASSERT_TRUE(edit.removeWorld(0));
    ASSERT_EQ(edit.worlds(), (std::vector<WorldCodes>{WorldCodes{}, b}));
    edit.insertWorld(edit.count());  // appended
    ASSERT_EQ(edit.count(), 3);

    EXPECT_EQ(edit.undo(), 1);  // the appended world goes; the last one is shown
    EXPECT_EQ(edit.undo(), 0);
    EXPECT_EQ(edit.worlds(), (std::vector<WorldCodes>{a, WorldCodes{}, b}));
    EXPECT_EQ(edit.undo(), 1);
    EXPECT_EQ(edit.worlds(), (std::vector<WorldCodes>{a, b}));
    EXPECT_EQ(edit.undo(), -1);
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

    edit.undo();
    EXPECT_TRUE(edit.modified());
    edit.beginStroke(0);
    edit.paint(5, Coin);
    edit.endStroke();
    EXPECT_FALSE(edit.canRedo());
    // The saved world (a wall in cell 0) cannot come back by undo any more.
    edit.undo();
    EXPECT_EQ(edit.world(0), WorldCodes{});
    EXPECT_TRUE(edit.modified());
}

TEST(WorldEditUndo, UndoDuringAStrokeEndsItFirst)
{
    WorldEdit edit;
    edit.beginStroke(0);
    edit.paint(7, Stone);
    EXPECT_TRUE(edit.canUndo());
    EXPECT_TRUE(edit.modified());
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
    const std::string path = dir.write("many.gam", std::string(kWorlds, '\r'));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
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
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        ::_exit(grownKiB <= kWorlds * kCells * 11 / 10 / 1024 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: too much memory, 2: not loaded";
}

// The editor's save in one call: check, ask when a world is not playable, write.
TEST(EditorFiles, CheckAndSaveAsksOnlyAboutUnplayableWorlds)
{
    TempDir dir;
    const std::string path = dir.write("w.gam", "old");
    const WorldCodes good = codesOf({"4 2 5"}), noHero = codesOf({"2 5"});
    std::vector<WorldFinding> asked;
    auto no = [&](const std::vector<WorldFinding>& f) {
        asked = f;
        return false;
    };
    std::string error;
    EXPECT_EQ(checkAndSave({good, noHero, good}, path, no, error), SaveResult::Declined);
    ASSERT_FALSE(asked.empty());
    for (const auto& f : asked) EXPECT_EQ(f.world, 2) << f.message;
    EXPECT_EQ(readBytes(path), "old");

    auto yes = [&](const std::vector<WorldFinding>&) { return true; };
    EXPECT_EQ(checkAndSave({good, noHero}, path, yes, error), SaveResult::Saved) << error;
    EXPECT_EQ(readBytes(path), encodeWorlds({good, noHero}));

    bool called = false;
    auto never = [&](const std::vector<WorldFinding>&) { return called = true; };
    EXPECT_EQ(checkAndSave({good}, path, never, error), SaveResult::Saved) << error;
    EXPECT_FALSE(called);
    EXPECT_EQ(readBytes(path), encodeWorlds({good}));

    EXPECT_EQ(checkAndSave({good}, dir.path() / "missing" / "w.gam", never, error), SaveResult::Failed);
    EXPECT_FALSE(error.empty());
}
