// SPDX-License-Identifier: GPL-3.0-or-later
// Hero steps, pick-ups, the door, guards and catches, played as scripts:
// U R D L are hero steps and "." is one guard tick.
#include <gtest/gtest.h>

#include <functional>

#include "fake_screen.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// Plays short scripts on tiny worlds and compares the field, the counters and the pictures
// afterwards. A case travels from its table into the one parameterised test, which opens a session
// on world 1, applies the optional set-up, runs the script and then checks rows and further
// expectations. Last, the pictures recorded by the screen must equal those the game holds, so a
// change that is not reported fails whichever case causes it. The plain tests at the end cover
// what a table cannot express: no world loaded, calls during an open box, and two runs side by
// side.
struct PlayCase {
    const char* name;
    Worlds worlds;
    std::function<void(Game&)> setUp;  // may be empty
    const char* script;
    std::vector<std::string> area;  // expected rows of `area` (top rows only), empty: not checked
    std::function<void(const Game&, const FakeScreen&)> check;  // further expectations
};

// The index is not checked, so y must be a row that areaRows returns.
std::string row(const Game& g, int y)
{
    return areaRows(g)[static_cast<std::size_t>(y)];
}

// Reads the picture drawn, which is kept apart from the code in `area`: a guard is 6 in `area`
// whichever way his picture faces.
Picture pictureAt(const Game& g, int x, int y)
{
    return g.cell(cellIndex(x, y)).picture;
}

// One "Game Over" box, then a new game on world 1.
void expectGameOverAtWorldOne(const Game& g, const FakeScreen& s)
{
    // The assertion leaves this helper before messages[0] is read from an empty list.
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].text, "Game Over");
    EXPECT_EQ(g.world(), 1);
    EXPECT_EQ(g.lives(), 5);
    EXPECT_EQ(g.points(), 0);
}

}  // namespace

// The fixture keeps no state; each case builds its own session, so cases can run in any order or
// alone.
class Play : public ::testing::TestWithParam<PlayCase> {};

TEST_P(Play, Script)
{
    const PlayCase& c = GetParam();
    // World 1 is loaded here with 5 lives, so the set-up below changes a running game and its
    // values are not overwritten by the start.
    Session s(c.worlds);
    // Calling an empty std::function throws std::bad_function_call, so cases that pass {} must be
    // skipped here, as with the check below.
    if (c.setUp)
        c.setUp(s.game);
    s.play(c.script);
    // Only the rows a case lists are compared, from the top down; a case with one row says nothing
    // about the other fourteen.
    for (std::size_t y = 0; y < c.area.size(); ++y)
        EXPECT_EQ(row(s.game, static_cast<int>(y)), c.area[y]) << "row " << y;
    if (c.check)
        c.check(s.game, s.screen);
    // The screen was told every picture the game holds.
    for (int i = 0; i < kCells; ++i)
        ASSERT_EQ(s.screen.cells[static_cast<std::size_t>(i)], s.game.cell(i).picture) << "cell " << i;
}

// Rows are written with blanks for empty cells; `area` rows print as digits.
INSTANTIATE_TEST_SUITE_P(
    Hero, Play,
    ::testing::Values(
        PlayCase{"WallBlocksWithoutTurningTheHero",
                 {{"41"}},
                 {},
                 "R",
                 {"41000000000000000000"},
                 [](const Game& g, const FakeScreen& s) {
                     // The starting picture is still there, not heroPicture(Right): a blocked step
                     // does not even turn him.
                     EXPECT_EQ(pictureAt(g, 0, 0), block(Hero));
                     EXPECT_EQ(s.repaints, 0);
                 }},
        PlayCase{"ClosedDoorBlocks", {{"45"}}, {}, "R", {"45000000000000000000"}, {}},
        PlayCase{"BorderStopsTheHeroAtTheEdge",
                 {{"4"}},
                 {},
                 "UL",
                 {"40000000000000000000"},
                 [](const Game& g, const FakeScreen&) { EXPECT_EQ(g.hero().x, 0); }},
        PlayCase{"StepMovesHeroAndTurnsHisPicture",
                 {{" 4"}},
                 {},
                 "L",
                 {"40000000000000000000"},
                 [](const Game& g, const FakeScreen& s) {
                     EXPECT_EQ(pictureAt(g, 0, 0), heroPicture(Left));
                     EXPECT_EQ(pictureAt(g, 1, 0), block(Empty));
                     // One successful step asks for exactly one repaint, while the blocked step in
                     // the first case asks for none.
                     EXPECT_EQ(s.repaints, 1);
                 }},
        PlayCase{"StonePushedOntoEmpty",
                 {{"47"}},
                 {},
                 "R",
                 {"04700000000000000000"},
                 [](const Game& g, const FakeScreen&) {
                     // Hero and stone both move one cell to the right, from 0 and 1 to 1 and 2.
                     EXPECT_EQ(pictureAt(g, 2, 0), block(Stone));
                     EXPECT_EQ(pictureAt(g, 1, 0), heroPicture(Right));
                     EXPECT_EQ(g.cell(1).code, Stone);  // the codes keep the world as loaded
                 }},
        PlayCase{"StoneBehindCoin", {{"472"}}, {}, "R", {"47200000000000000000"}, {}},
        PlayCase{"StoneBehindForest", {{"473"}}, {}, "R", {"47300000000000000000"}, {}},
        PlayCase{"StoneBehindGuard", {{"476", "1111"}}, {}, "R", {"47600000000000000000"}, {}},
        PlayCase{"StoneBehindDoor", {{"475"}}, {}, "R", {"47500000000000000000"}, {}},
        PlayCase{"StoneBehindWall", {{"471"}}, {}, "R", {"47100000000000000000"}, {}},
        PlayCase{"TwoStonesInARow", {{"477"}}, {}, "R", {"47700000000000000000"}, {}},
        PlayCase{"StoneAtTheEdge", {{"                  47"}}, {}, "R", {"00000000000000000047"}, {}},
        PlayCase{"ForestIsTrampled",
                 {{"43"}},
                 {},
                 "RL",
                 {"40000000000000000000"},
                 [](const Game& g, const FakeScreen&) { EXPECT_EQ(pictureAt(g, 1, 0), block(Empty)); }},
        PlayCase{"CoinWhileOthersRemain",
                 {{"422 5"}},
                 {},
                 "R",
                 {"04205000000000000000"},
                 [](const Game& g, const FakeScreen&) {
                     // The step takes the coin at x 1, and the one at x 2 keeps the door shut, so
                     // `area` still holds 5 at x 4.
                     EXPECT_EQ(g.points(), 1);
                     EXPECT_EQ(g.coinsTaken(), 1);
                     EXPECT_EQ(pictureAt(g, 4, 0), block(Door));
                 }},
        PlayCase{"LastCoinOpensTheDoor",
                 {{"42 5"}},
                 {},
                 "R",
                 {"04080000000000000000"},
                 [](const Game& g, const FakeScreen&) {
                     // Taking the only coin turns the door's 5 in `area` into 8 and changes its
                     // picture in the same step.
                     EXPECT_EQ(g.points(), 1);
                     EXPECT_EQ(pictureAt(g, 3, 0), Picture::DoorOpen);
                 }},
        PlayCase{"WorldWithoutCoinsNeverOpens", {{"4 5"}}, {}, "RRRL", {"40500000000000000000"}, {}},
        PlayCase{"OpenDoorLeadsToTheNextWorld",
                 {{"42 5"}, {"", " 4 2", "     5"}},
                 {},
                 "RRR",
                 {"00000000000000000000", "04020000000000000000"},
                 [](const Game& g, const FakeScreen&) {
                     EXPECT_EQ(g.world(), 2);
                     // The coin gives 1 point and the open door 10, and the points are carried
                     // into world 2.
                     EXPECT_EQ(g.points(), 11);
                     // Coins are counted per world; a count carried over from world 1 would make
                     // the single coin here come out wrong.
                     EXPECT_EQ(g.coinsTaken(), 0);
                     // The start comes from the 4 in world 2 at (1, 1), not from the door at (3,
                     // 0) through which he left.
                     EXPECT_EQ(g.hero().x, 1);
                     EXPECT_EQ(g.hero().y, 1);
                     EXPECT_FALSE(GameProbe::reloaded(g));
                 }},
        PlayCase{"LastWorldsDoorIsTheVictory",
                 {{"42 5"}},
                 {},
                 "RRR",
                 {"42050000000000000000"},
                 [](const Game& g, const FakeScreen& s) {
                     // The file has a single world, so its door ends the game: a new one begins on
                     // world 1, with the coin back and the points for coin and door gone.
                     EXPECT_EQ(s.victories, 1);
                     EXPECT_EQ(g.world(), 1);
                     EXPECT_EQ(g.lives(), 5);
                     EXPECT_EQ(g.points(), 0);
                 }},
        PlayCase{"WalkingOntoAGuardCostsALife",
                 {{"42 6", "    1"}},
                 [](Game& g) { GameProbe::setLives(g, 3); },
                 "RRR",
                 {"42060000000000000000"},
                 [](const Game& g, const FakeScreen& s) {
                     // The third step enters the guard's cell at x 3, which costs one of the 3
                     // lives and loads the same world again.
                     EXPECT_EQ(g.lives(), 2);
                     EXPECT_EQ(g.points(), 1);  // points of the failed attempt stay
                     // The digit cell holds 3 while lives() is 2, so the two must not be taken for
                     // the same number. GameProbe::setLives draws nothing itself.
                     EXPECT_EQ(s.lnum[0], 3);
                     EXPECT_TRUE(s.messages.empty());
                     EXPECT_EQ(g.hero().x, 0);
                 }},
        PlayCase{"WalkingOntoAGuardWithoutLivesIsGameOver",
                 {{"42 5"}, {"46 2 5", "1"}},
                 [](Game& g) { GameProbe::setLives(g, 0); },
                 "RRRR",
                 {"42050000000000000000"},
                 expectGameOverAtWorldOne},
        PlayCase{"CoinBringsTheExtraLifeAtOneHundred",
                 {{"422 5"}},
                 [](Game& g) { GameProbe::setPoints(g, 98); },
                 "RR",
                 {},
                 [](const Game& g, const FakeScreen&) {
                     // Two coins take the points from 98 through 99 to 100; reaching 100 raises
                     // the lives from 5 to 6 and the bonus count from 0 to 1.
                     EXPECT_EQ(g.points(), 100);
                     EXPECT_EQ(g.lives(), 6);
                     EXPECT_EQ(g.bonus(), 1);
                 }},
        // A world without a hero takes no steps, and the door does not test a stale hero cell.
        PlayCase{"WorldWithoutHeroTakesNoSteps",
                 {{"   2 5"}},
                 {},
                 "RRDD",
                 {"00020500000000000000"},
                 [](const Game& g, const FakeScreen& s) {
                     // Without a 4 in the rows there is no hero, and the coin at x 3 stays
                     // although the script would walk towards it.
                     EXPECT_FALSE(g.hasHero());
                     EXPECT_EQ(s.repaints, 0);
                 }},
        PlayCase{"NoStaleHeroAfterTheDoor",
                 {{"42 5"}, {"   6", "1111", "2 5"}},
                 {},
                 "RRR",
                 {"00060000000000000000"},
                 [](const Game& g, const FakeScreen& s) {
                     // World 2 has no hero and a guard at (3, 0), the very cell of world 1's door.
                     // A hero position left over from there would meet that guard.
                     EXPECT_EQ(g.world(), 2);
                     EXPECT_EQ(g.lives(), 5);  // the guard stands where the hero entered the door
                     EXPECT_TRUE(s.messages.empty());
                 }},
        PlayCase{"NoStaleDoorInAWorldWithoutDoor",
                 {{"   5", "4 2", "1111"}, {"4 2", "", "", "1111"}},
                 {},
                 "RRRUUURR",  // world 1 is won through its door at (3, 0)
                 {"00400000000000000000"},
                 [](const Game& g, const FakeScreen&) {
                     // Three steps right take the coin at (2, 1) and reach (3, 1), and the first U
                     // enters the door. In world 2 the other two U stop at the border and RR takes
                     // the only coin.
                     ASSERT_EQ(g.world(), 2);
                     EXPECT_EQ(g.door().x, 3);  // kept from world 1
                     // Taking the last coin must not write an open door at the remembered place,
                     // since this world has none.
                     EXPECT_EQ(g.area(3, 0), Empty);
                     EXPECT_EQ(pictureAt(g, 3, 0), block(Empty));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A guard starts facing right, and one that is blocked spends its tick on a clockwise turn without
// moving. Guards act in the order they are found, row by row from the left, which decides the
// cases where two of them meet.
INSTANTIATE_TEST_SUITE_P(
    Guards, Play,
    ::testing::Values(PlayCase{"GuardWalksRightFirst",
                               {{"6", "", "", "4 2 5"}},
                               {},
                               ".",
                               {"06000000000000000000"},
                               [](const Game& g, const FakeScreen& s) {
                                   // The picture takes the heading with the first move; until then
                                   // the guard shows block(Guard).
                                   EXPECT_EQ(pictureAt(g, 1, 0), guardPicture(Right));
                                   EXPECT_EQ(pictureAt(g, 0, 0), block(Empty));
                                   // Start-up, walls, the world: then only the two cells the guard changed.
                                   ASSERT_EQ(s.changedCells.size(), 300u * 3 + 2);
                                   // The new cell is reported before the one left behind, and that
                                   // order is part of what is checked.
                                   EXPECT_EQ(s.changedCells[900], 1);
                                   EXPECT_EQ(s.changedCells[901], 0);
                               }},
                      PlayCase{"BlockedGuardTurnsAndKeepsItsPicture",
                               {{"61", "", "", "4 2 5"}},
                               {},
                               ".",
                               {"61000000000000000000"},
                               [](const Game& g, const FakeScreen&) {
                                   EXPECT_EQ(g.guard(0).heading, Down);
                                   // Turning changes the heading only; the picture follows with
                                   // the next move, as the case after this one shows.
                                   EXPECT_EQ(pictureAt(g, 0, 0), block(Guard));
                               }},
                      PlayCase{"TurnedGuardMovesDownNextTick",
                               {{"61", "", "", "4 2 5"}},
                               {},
                               "..",
                               {"01000000000000000000", "60000000000000000000"},
                               [](const Game& g, const FakeScreen&) {
                                   EXPECT_EQ(pictureAt(g, 0, 1), guardPicture(Down));
                               }},
                      PlayCase{"GuardAtTheEdgeTurns",
                               {{"                   6", "", "", "4 2 5"}},
                               {},
                               ".",
                               {},
                               [](const Game& g, const FakeScreen&) {
                                   // Column 19 is the last one. The edge blocks like a wall, so
                                   // the guard must not run on into the next row.
                                   EXPECT_EQ(g.guard(0).heading, Down);
                                   EXPECT_EQ(g.guard(0).x, 19);
                               }},
                      PlayCase{"EnclosedGuardTurnsForEver",
                               {{"161", "111", "", "4 2 5"}},
                               {},
                               ".....",
                               {},
                               [](const Game& g, const FakeScreen&) {
                                   // Four turns bring the heading back to Right, and the fifth
                                   // makes it Down again.
                                   EXPECT_EQ(g.guard(0).heading, Down);  // 1, 2, 3, 0, 1, 2
                                   EXPECT_EQ(g.guard(0).x, 1);
                               }},
                      PlayCase{"GuardsKeepOutOfForestCoinsStonesAndDoors",
                               {{"63", "2", "", "4 2 5"}},
                               {},
                               "....",
                               {},
                               [](const Game& g, const FakeScreen&) {
                                   // Forest lies to the right, a coin below, and the edge closes
                                   // the other two sides. Four ticks try all four headings once,
                                   // so the guard is still at (0, 0).
                                   EXPECT_EQ(g.area(1, 0), Forest);
                                   EXPECT_EQ(g.area(0, 1), Coin);
                                   EXPECT_EQ(g.area(0, 0), Guard);
                               }},
                      // Guard 0 sits behind guard 1: it finds a guard ahead and turns, guard 1 walks on.
                      PlayCase{"EarlierGuardSeesALaterOneAsBlocking",
                               {{"66", "1", "", "4 2 5"}},
                               {},
                               ".",
                               {"60600000000000000000"},
                               [](const Game& g, const FakeScreen&) { EXPECT_EQ(g.guard(0).heading, Down); }},
                      // A cell left by an earlier guard in the same tick is empty for a later one.
                      PlayCase{"LaterGuardEntersACellLeftThisTick",
                               {
                                   {"     6", "     6", "", "4 2 5"},
                               },
                               [](Game& g) { turnGuard(g, 1, Up); },
                               ".",
                               {"00000660000000000000", "00000000000000000000"},
                               {}},
                      PlayCase{"FacingGuardsWithAGap",
                               {{"6 6", "111", "", "4 2 5"}},
                               [](Game& g) { turnGuard(g, 1, Left); },
                               ".",
                               {"06600000000000000000"},
                               [](const Game& g, const FakeScreen&) {
                                   // Guard 0 moves first and fills the gap, so guard 1 finds the
                                   // cell ahead taken within the same tick.
                                   EXPECT_EQ(g.guard(0).x, 1);
                                   EXPECT_EQ(g.guard(1).heading, Up);  // found guard 0 ahead and turned
                               }},
                      PlayCase{"NeighboursFacingEachOtherBothTurn",
                               {{"66", "11", "", "4 2 5"}},
                               [](Game& g) { turnGuard(g, 1, Left); },
                               ".",
                               {"66000000000000000000"},
                               [](const Game& g, const FakeScreen&) {
                                   // Guard 0 only turns, so its cell stays occupied and guard 1 is
                                   // blocked as well: Right becomes Down and Left becomes Up.
                                   EXPECT_EQ(g.guard(0).heading, Down);
                                   EXPECT_EQ(g.guard(1).heading, Up);
                               }},
                      PlayCase{"HeroBesideAGuardIsSafe",
                               {{"6", "4", "2 5"}},
                               {},
                               ".",
                               {"06000000000000000000"},
                               [](const Game& g, const FakeScreen&) { EXPECT_EQ(g.lives(), 5); }},
                      PlayCase{"CatchWithThreeLives",
                               {{"64 2 5"}},
                               [](Game& g) {
                                   GameProbe::setLives(g, 3);
                                   // A value other than zero shows that a catch keeps the points.
                                   GameProbe::setPoints(g, 8);
                               },
                               ".",
                               {"64020500000000000000"},
                               [](const Game& g, const FakeScreen& s) {
                                   EXPECT_EQ(g.lives(), 2);
                                   EXPECT_EQ(g.points(), 8);
                                   EXPECT_EQ(g.world(), 1);
                                   EXPECT_TRUE(s.messages.empty());
                               }},
                      PlayCase{"CatchWithNoLifeLeftIsGameOver",
                               {{"4 2 5"}, {"64 2 5"}},
                               [](Game& g) {
                                   // setWorld changes just the number, so the load must follow to
                                   // bring world 2 onto the field. The lives are set last, so that
                                   // the next catch finds none left.
                                   GameProbe::setWorld(g, 2);
                                   GameProbe::loadWorld(g);
                                   GameProbe::setLives(g, 0);
                               },
                               ".",
                               {"40205000000000000000"},
                               expectGameOverAtWorldOne},
                      // Guard 0 catches; guard 1, also facing the hero, does not act before the reload.
                      PlayCase{"CatchStopsTheTickAtOnce",
                               {{"64 2 5", "", "  6"}},
                               [](Game& g) { turnGuard(g, 1, Up); },
                               ".",
                               {"64020500000000000000"},
                               [](const Game& g, const FakeScreen&) { EXPECT_EQ(g.lives(), 4); }},
                      PlayCase{"EitherHeroCellIsCaught",
                               {{"64", "", "4 2 5"}},
                               {},
                               ".",
                               {},
                               [](const Game& g, const FakeScreen&) { EXPECT_EQ(g.lives(), 4); }},
                      PlayCase{"HeroStepsWrite4ForTheGuards",
                               {{"6  ", " 4 ", "   ", "2 5"}},
                               {},
                               "U.",
                               {},
                               [](const Game& g, const FakeScreen&) { EXPECT_EQ(g.lives(), 4); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A game that was started but given no world has no hero or guards to move, so ticks and steps
// must pass without touching the screen.
TEST(Guards, TicksBeforeAnyWorldDoNothing)
{
    FakeScreen screen;
    TestGame g(screen);
    g.start();
    // start() itself reports cells, so the record is emptied to leave only what the tick and steps
    // would add.
    screen.changedCells.clear();
    g.tick();
    g.step(Right);
    g.step(Down);
    EXPECT_TRUE(screen.changedCells.empty());
    EXPECT_EQ(screen.repaints, 0);
    // Had the two steps counted, the position would be (1, 1).
    EXPECT_EQ(g.hero().x, 0);
    EXPECT_EQ(g.hero().y, 0);
}

// While "Game Over" waits for the player, ticks and steps that arrive are dropped:
// a catch never costs two lives.
TEST(Guards, NothingRunsWhileAMessageIsOpen)
{
    // A guard stands beside the hero, and with no life left the first tick opens the box. The
    // second guard has free cells to its right, so a tick that slipped through would move it.
    Session s(Worlds{{"64 2 5", "6"}});
    GameProbe::setLives(s.game, 0);
    int ticksDuringBox = 0;
    // Runs inside s.play, while the box is open and the game still waits for its answer.
    s.screen.duringMessage = [&] {
        for (int i = 0; i < 5; ++i) {
            s.game.tick();
            s.game.step(Right);
            ++ticksDuringBox;
        }
    };
    s.play(".");
    // Five means the callback ran exactly once; zero would mean that the checks below prove
    // nothing about an open box.
    ASSERT_EQ(ticksDuringBox, 5);
    ASSERT_EQ(s.screen.messages.size(), 1u);
    // These are the full lives of the new game that follows the box.
    EXPECT_EQ(s.game.lives(), 5);
    EXPECT_EQ(s.game.hero().x, 1);
    // The reloaded world is untouched: no guard moved.
    EXPECT_EQ(areaRows(s.game)[0], "64020500000000000000");
    EXPECT_EQ(areaRows(s.game)[1], "60000000000000000000");
}

TEST(Guards, TheSameScriptPlaysTheSameGame)
{
    const Worlds worlds{{"11111111111111111111", "14   6   2  6     21", "1 7 3333   1  6   51",
                         "1  6  2  7  3  2   1", "11111111111111111111"}};
    const char* script = "R.R..D.R.RR..U.R.R...DD.R..";
    // Each session has its own folder, screen and game, so the two share nothing but the rows and
    // the script.
    Session a(worlds), b(worlds);
    a.play(script);
    b.play(script);
    EXPECT_EQ(areaRows(a.game), areaRows(b.game));
    EXPECT_EQ(a.game.lives(), b.game.lives());
    EXPECT_EQ(a.game.points(), b.game.points());
    // The strictest comparison: two games could end with equal fields after different moves, but
    // here the cells must also have changed in the same order.
    EXPECT_EQ(a.screen.changedCells, b.screen.changedCells);
}
