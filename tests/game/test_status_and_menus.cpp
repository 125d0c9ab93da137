// SPDX-License-Identifier: GPL-3.0-or-later
// The digit display, extra lives, the game values and the menu commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "fake_screen.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// Digits of a field as text, leftmost cell first: "-" blank, else the digit shown.
std::string shown(const FakeScreen& g, StatusField f)
{
    // The screen keeps the rightmost cell first, so the walk runs backwards. A cell holds 0 for
    // blank and the digit plus one otherwise: a 7 is stored as 8, and a 0 as 1, which tells a
    // shown zero from a blank.
    auto render = [](auto cells) {
        std::string s;
        for (auto it = cells.rbegin(); it != cells.rend(); ++it)
            s += *it == 0 ? '-' : static_cast<char>('0' + *it - 1);
        return s;
    };
    // The lambda takes its cells as auto because the points field has five cells and the other two
    // fields have two each.
    switch (f) {
        case StatusField::Points: return render(g.pnum);
        case StatusField::Lives: return render(g.lnum);
        case StatusField::World: return render(g.wnum);
    }
    return {};
}

// Runs `body` with the current directory set to `dir`.
template <typename F>
void inDirectory(const std::filesystem::path& dir, F body)
{
    // The current folder belongs to the whole process, so it must be put back for later tests. An
    // ASSERT inside a lambda passed as body leaves that lambda alone, and the old folder is still
    // restored.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    body();
    std::filesystem::current_path(old);
}

}  // namespace

struct DigitCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // "Punkte" or "Leben"; any other text selects the world field.
    const char* field;
    int before;  // value shown first (-1: nothing shown yet)
    int value;
    // In the form shown() returns: one character for each cell of the field, blanks included.
    const char* expected;
};

// Its cases run under the suite name FieldsAndValues/Digits, apart from the plain Digits tests
// further down.
class Digits : public ::testing::TestWithParam<DigitCase> {};

// Drawing writes the digits and one blank to their left, no more. In the shrinking case 1234 gives
// "-1234"; then 7 replaces the 4, the blank replaces the 3, and the old 1 and 2 stay: "-12-7". A
// two-cell field has nothing left of that blank, so lives going from 10 to 5 show "-5".
TEST_P(Digits, ShowTheValueWithoutLeadingZeros)
{
    const DigitCase& c = GetParam();
    FakeScreen screen;
    TestGame g(screen);
    GameProbe::setPoints(g, 0);
    const std::string name = c.field;
    const StatusField f = name == "Punkte"  ? StatusField::Points
                          : name == "Leben" ? StatusField::Lives
                                            : StatusField::World;
    auto show = [&](int value) {
        switch (f) {
            case StatusField::Points: GameProbe::setPoints(g, value); break;
            case StatusField::Lives: GameProbe::setLives(g, value); break;
            case StatusField::World: GameProbe::setWorld(g, value); break;
        }
        // The bonus counts the hundreds already paid with a life. The highest score, 32767, holds
        // 327 of them, so at 400 none is due and the lives under test stay as set.
        GameProbe::setBonus(g, 400);  // no extra life in the way
        GameProbe::showStatus(g, f);
    };
    if (c.before >= 0)
        show(c.before);
    show(c.value);
    EXPECT_EQ(shown(screen, f), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    FieldsAndValues, Digits,
    ::testing::Values(DigitCase{"PointsZero", "Punkte", -1, 0, "----0"},
                      DigitCase{"Points1234", "Punkte", -1, 1234, "-1234"},
                      DigitCase{"Points12345", "Punkte", -1, 12345, "12345"},
                      DigitCase{"Points32767", "Punkte", -1, 32767, "32767"},
                      // Cells left of the blank are not touched when a field loses digits.
                      DigitCase{"PointsShrinkKeepsOldLeftCells", "Punkte", 1234, 7, "-12-7"},
                      DigitCase{"LivesFiveAfterTen", "Leben", 10, 5, "-5"},
                      DigitCase{"LivesZero", "Leben", -1, 0, "-0"},
                      DigitCase{"World123ShowsLastTwoDigits", "Welt", -1, 123, "23"},
                      DigitCase{"World7", "Welt", -1, 7, "-7"}),
    [](const auto& info) { return std::string(info.param.name); });

// The check for an extra life is part of drawing any field, not just the points. Here 100 points
// with no bonus paid are waiting, and drawing the world pays them: lives go from 2 to 3 and are
// drawn before the world.
TEST(Digits, AnyFieldDrawnGrantsTheLifeFirst)
{
    FakeScreen screen;
    TestGame g(screen);
    GameProbe::setPoints(g, 100);
    GameProbe::setLives(g, 2);
    GameProbe::setWorld(g, 5);
    GameProbe::showStatus(g, StatusField::World);
    EXPECT_EQ(g.lives(), 3);
    EXPECT_EQ(g.bonus(), 1);
    ASSERT_FALSE(screen.changedDigits.empty());
    EXPECT_EQ(screen.changedDigits.front().first, StatusField::Lives);
    EXPECT_EQ(screen.changedDigits.back().first, StatusField::World);
}

// A plain redraw of 0 over 12345 would leave "123-0", as a shrinking number keeps its old left
// cells. The expected "----0" therefore needs the reset to clear the whole field first.
TEST(Digits, ResetBlanksAllPointCells)
{
    FakeScreen screen;
    TestGame g(screen);
    GameProbe::setPoints(g, 12345);
    GameProbe::setBonus(g, 400);
    GameProbe::showStatus(g, StatusField::Points);
    GameProbe::resetGame(g);
    EXPECT_EQ(shown(screen, StatusField::Points), "----0");
    EXPECT_EQ(shown(screen, StatusField::Lives), "-5");
    EXPECT_EQ(shown(screen, StatusField::World), "-1");
    EXPECT_EQ(g.world(), 1);
    EXPECT_EQ(g.lives(), 5);
    EXPECT_EQ(g.points(), 0);
}

// 345 points hold three full hundreds, so one call raises the lives from 1 to 4 and the bonus to
// 3. The second call finds the bonus level with the points and adds nothing.
TEST(ExtraLife, SeveralHundredsAtOnceGiveOneLifeEach)
{
    FakeScreen screen;
    TestGame g(screen);
    GameProbe::setLives(g, 1);
    GameProbe::setPoints(g, 345);
    GameProbe::showStatus(g, StatusField::Points);
    EXPECT_EQ(g.bonus(), 3);
    EXPECT_EQ(g.lives(), 4);
    GameProbe::showStatus(g, StatusField::Points);
    EXPECT_EQ(g.lives(), 4) << "no second life for the same hundred";
}

TEST(ExtraLife, LivesFieldIsDrawnBeforeThePointsField)
{
    // 95 points, then the open door: +10 during the "Welt" call.
    Session s(Worlds{{"42 5"}, {"4 2 5"}});
    GameProbe::setPoints(s.game, 94);
    s.play("R");  // the last coin: 95, door open
    ASSERT_EQ(s.game.points(), 95);
    const int livesBefore = s.game.lives();
    // Forget what the coin drew, so that front() and back() below speak of the door alone.
    s.screen.changedDigits.clear();
    s.play("RR");  // into the open door
    EXPECT_EQ(s.game.points(), 105);
    EXPECT_EQ(s.game.lives(), livesBefore + 1);
    ASSERT_FALSE(s.screen.changedDigits.empty());
    // Order: the world field's call grants the life first (lives drawn), then world, then points.
    EXPECT_EQ(s.screen.changedDigits.front().first, StatusField::Lives);
    EXPECT_EQ(s.screen.changedDigits.back().first, StatusField::Points);
}

// The bonus has to fall back to 0 with the points. If it stayed at 1, the first hundred of the
// next game would count as paid and the lives would stay at 5.
TEST(ExtraLife, EveryNewGameEarnsItsFirstAtOneHundred)
{
    Session s(Worlds{{"42 5"}});
    GameProbe::setPoints(s.game, 99);
    s.play("R");
    EXPECT_EQ(s.game.bonus(), 1);
    EXPECT_EQ(s.game.lives(), 6);
    GameProbe::resetGame(s.game);
    EXPECT_EQ(s.game.bonus(), 0);
    // Puts the hero back at the start and the coin beside him, so that the second R earns the
    // hundredth point again.
    s.game.loadWorld();
    GameProbe::setPoints(s.game, 99);
    s.play("R");
    EXPECT_EQ(s.game.lives(), 6);
}

TEST(Limits, NumbersStopAt32767)
{
    Session s(Worlds{{"42 5"}});
    GameProbe::setPoints(s.game, 32760);
    GameProbe::setBonus(s.game, 400);  // no extra lives in the way
    // This changes the number alone; the board of world 1 stays in play, with its coin and door
    // where the moves below expect them.
    GameProbe::setWorld(s.game, 32767);
    s.play("R");  // a coin
    EXPECT_EQ(s.game.points(), 32761);
    // The door's ten points would make 32771, and the next world would be 32768.
    s.play("RR");  // the door: world and points stop at the limit instead of wrapping
    EXPECT_EQ(s.game.world(), 32767);
    EXPECT_EQ(s.game.points(), 32767);
    EXPECT_EQ(shown(s.screen, StatusField::Points), "32767");
    EXPECT_EQ(shown(s.screen, StatusField::World), "67");
    // World 32767 is not in the one-line file: a load failure, not a crash.
    ASSERT_EQ(s.screen.messages.size(), 1u);

    // Now the lives are at the limit while 327 hundreds are still unpaid. The bonus must advance
    // all the same, past 300, with the lives held at 32767.
    FakeScreen screen;
    TestGame g(screen);
    GameProbe::setPoints(g, 32767);
    GameProbe::setBonus(g, 0);
    GameProbe::setLives(g, 32767);
    GameProbe::showStatus(g, StatusField::Points);
    EXPECT_EQ(g.lives(), 32767);
    EXPECT_GT(g.bonus(), 300);
}

// ------------------------------------------------------------------ menu commands

TEST(Menu, NewLoadsWorldOneOfGameDatInTheCurrentFolder)
{
    TempDir dir;
    // The hero, code 4, stands in cell 0 of the first world and in cell 1 of the second, so his
    // cell tells which one was loaded.
    dir.write("game.dat", worldFile({worldLine({"4 2 5"}), worldLine({" 4 2 5"})}));
    FakeScreen screen;
    TestGame g(screen);
    inDirectory(dir.path(), [&] {
        g.start();
        g.newGame();
    });
    EXPECT_EQ(g.worldFile(), (dir.path() / "game.dat").string());
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(g.world(), 1);
    EXPECT_EQ(g.lives(), 5);
    EXPECT_EQ(g.points(), 0);
    EXPECT_EQ(g.cell(0).code, 4);
    EXPECT_EQ(shown(screen, StatusField::Points), "----0");
    EXPECT_EQ(shown(screen, StatusField::Lives), "-5");
    EXPECT_EQ(shown(screen, StatusField::World), "-1");
}

// The game is started in one folder and the new game asked for in another. The hero stands in cell
// 2 only in the second folder's file, so a path fixed by start() would fail here.
TEST(Menu, NewLooksInTheFolderThatIsCurrentAtThatMoment)
{
    TempDir a, b;
    a.write("game.dat", worldFile({worldLine({"4 5 2"})}));
    b.write("game.dat", worldFile({worldLine({"5 4 2"})}));
    FakeScreen screen;
    TestGame g(screen);
    inDirectory(a.path(), [&] { g.start(); });
    inDirectory(b.path(), [&] { g.newGame(); });
    EXPECT_EQ(g.worldFile(), (b.path() / "game.dat").string());
    EXPECT_EQ(g.cell(2).code, 4);
}

TEST(Menu, MissingGameDatShowsWallsAndThePathTried)
{
    TempDir dir;
    FakeScreen screen;
    TestGame g(screen);
    inDirectory(dir.path(), [&] {
        g.start();
        g.newGame();
    });
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].text, "Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\r" +
                                           (dir.path() / "game.dat").string());
    // With no file to read, the board is filled with walls; one cell from its middle is taken as a
    // sample.
    EXPECT_EQ(g.cell(150).picture, block(Wall));
}

// The reload takes one of the five lives and sets the hero and the coin back, while the point
// already earned for that coin stays.
TEST(Menu, ReloadCostsALifeAndKeepsPoints)
{
    Session s(Worlds{{"42 2 5"}});
    s.play("R");
    ASSERT_EQ(s.game.points(), 1);
    s.game.restartWorld();
    EXPECT_EQ(s.game.lives(), 4);
    EXPECT_EQ(s.game.points(), 1);
    EXPECT_EQ(s.game.hero().x, 0);
    EXPECT_EQ(s.game.cell(1).picture, block(Coin));
    EXPECT_EQ(shown(s.screen, StatusField::Lives), "-4");
    EXPECT_TRUE(s.screen.messages.empty());
}

TEST(Menu, ReloadWithNoLifeLeftIsGameOverOnTheSameFile)
{
    Session s(Worlds{{"4 2 5"}, {" 4 2 5"}});
    GameProbe::setWorld(s.game, 2);
    // Setting the number does not load the board, so this call really brings world 2 up before the
    // game over has to lead back to world 1.
    s.game.loadWorld();
    GameProbe::setPoints(s.game, 40);
    GameProbe::setLives(s.game, 0);
    s.game.restartWorld();
    ASSERT_EQ(s.screen.messages.size(), 1u);
    EXPECT_EQ(s.screen.messages[0].text, "Game Over");
    EXPECT_EQ(s.screen.messages[0].kind, MessageKind::Ok);
    EXPECT_EQ(s.game.world(), 1);
    EXPECT_EQ(s.game.lives(), 5);
    EXPECT_EQ(s.game.points(), 0);
    EXPECT_EQ(s.game.cell(0).code, 4);
    EXPECT_TRUE(s.game.worldFile().ends_with("test.gam"));
}

// No game has begun, so there is no life to pay for the reload and it ends in "Game Over". The new
// game that follows has no chosen file to return to and takes game.dat from the current folder.
TEST(Menu, ReloadBeforeAnyGameLeadsThroughGameOverToGameDat)
{
    TempDir dir;
    dir.write("game.dat", worldFile({worldLine({"4 2 5"})}));
    FakeScreen screen;
    TestGame g(screen);
    inDirectory(dir.path(), [&] {
        g.start();
        g.restartWorld();
    });
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].text, "Game Over");
    EXPECT_EQ(g.lives(), 5);
    EXPECT_EQ(g.cell(0).code, 4);
}

TEST(Menu, ChosenFileStartsANewGameAtWorldOne)
{
    Session s(Worlds{{"4 2 5"}, {" 4 2 5"}});
    GameProbe::setWorld(s.game, 2);
    s.game.loadWorld();
    GameProbe::setPoints(s.game, 12);
    // Proves that world 2 is on the board first; otherwise the check of cell 0 below could pass
    // without any reload.
    EXPECT_EQ(s.game.cell(1).code, 4);

    // The same file chosen again starts at world 1 of a new game.
    const Outcome o = s.game.playFile(s.game.worldFile());
    EXPECT_TRUE(o.has(Outcome::WorldLoaded));
    EXPECT_EQ(s.game.world(), 1);
    EXPECT_EQ(s.game.points(), 0);
    EXPECT_EQ(s.game.cell(0).code, 4);
}

// The hero stands in cell 4 in game.dat and in cell 0 in the other file, which shows whose world
// is loaded. A game over keeps the chosen file; a new game drops it.
TEST(Menu, GameOverRestartsTheChosenFileWhileNewGoesBackToGameDat)
{
    TempDir dir;
    dir.write("game.dat", worldFile({worldLine({"5 2 4"})}));
    const std::string other = dir.write("other.gam", worldFile({worldLine({"4 2 5"})}));
    FakeScreen screen;
    TestGame g(screen);
    inDirectory(dir.path(), [&] {
        g.start();
        g.playFile(other);
        GameProbe::setLives(g, 0);
        g.restartWorld();
        EXPECT_EQ(g.worldFile(), other);
        EXPECT_EQ(g.cell(0).code, 4);
        g.newGame();
        EXPECT_EQ(g.cell(4).code, 4);
    });
}
