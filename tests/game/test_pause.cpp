// SPDX-License-Identifier: GPL-3.0-or-later
// The pause is the game's: while it lasts steps and ticks are held and nothing changes;
// "Neu", "Level neuladen", a file or world chosen and any world loaded end it. And what a
// front end shows after an outcome, in order.
#include <gtest/gtest.h>

#include <functional>

#include "fake_screen.h"
#include "game/rules/followup.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// The hero free to walk right, a guard walking its round further down.
const Worlds kGuardWorld = {{"4   2 5", "", "", "", "          6"}};

}  // namespace

TEST(Pause, HoldsStepsAndTicksAndChangesNothing)
{
    Session s(kGuardWorld);
    s.game.setPaused(true);
    const PlayState before = s.game.snapshot();
    s.screen.changedCells.clear();
    s.screen.changedDigits.clear();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(s.game.tick().has(Outcome::Held));
        EXPECT_TRUE(s.game.step(Right).has(Outcome::Held));
    }
    EXPECT_TRUE(s.game.snapshot() == before);
    EXPECT_TRUE(s.screen.changedCells.empty());
    EXPECT_TRUE(s.screen.changedDigits.empty());
    EXPECT_TRUE(s.game.paused());

    // Ended, the same calls play again.
    s.game.setPaused(false);
    const Outcome step = s.game.step(Right);
    EXPECT_FALSE(step.has(Outcome::Held));
    EXPECT_TRUE(step.has(Outcome::Moved));
    EXPECT_EQ(s.game.hero().x, 1);
    const GuardState guard = s.game.guard(0);
    s.game.tick();
    const GuardState after = s.game.guard(0);
    EXPECT_FALSE(after.x == guard.x && after.y == guard.y && after.heading == guard.heading);
}

struct EndCase {
    const char* name;
    std::function<Outcome(TestGame&, const TempDir&)> command;
    bool loads;  // a world stands on the field afterwards
};

class PauseEndedBy : public ::testing::TestWithParam<EndCase> {};

TEST_P(PauseEndedBy, Command)
{
    Session s(kGuardWorld);
    s.game.setPaused(true);
    const Outcome o = GetParam().command(s.game, s.dir);
    EXPECT_FALSE(s.game.paused());
    EXPECT_EQ(o.has(Outcome::WorldLoaded), GetParam().loads);
    EXPECT_FALSE(s.game.tick().has(Outcome::Held));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PauseEndedBy,
    ::testing::Values(
        // No game.dat in the current folder: the failure ends the pause as well.
        EndCase{"NewGameThatFails", [](TestGame& g, const TempDir&) { return g.newGame(); }, false},
        EndCase{"RestartWorld", [](TestGame& g, const TempDir&) { return g.restartWorld(); }, true},
        EndCase{"PlayFile",
                [](TestGame& g, const TempDir& d) { return g.playFile((d.path() / "test.gam").string()); },
                true},
        EndCase{"PlayMissingFile",
                [](TestGame& g, const TempDir& d) { return g.playFile((d.path() / "nicht.gam").string()); },
                false},
        EndCase{
            "PlayWorld",
            [](TestGame& g, const TempDir& d) { return g.playWorld((d.path() / "test.gam").string(), 1); },
            true},
        EndCase{"PlayLines", [](TestGame& g, const TempDir&) { return g.playLines({worldLine({"4 2 5"})}); },
                true},
        EndCase{"WorldLoaded", [](TestGame& g, const TempDir&) { return g.loadWorld(); }, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(Pause, LastLifeLostByRestartEndsItAndWaitsForTheBox)
{
    Session s(kGuardWorld);
    GameProbe::setLives(s.game, 0);
    s.game.setPaused(true);
    const Outcome o = s.game.Game::restartWorld();  // not settled: the box stays unanswered
    EXPECT_TRUE(o.has(Outcome::GameOver));
    EXPECT_FALSE(s.game.paused());
    EXPECT_TRUE(s.game.held());
    EXPECT_TRUE(s.game.Game::tick().has(Outcome::Held));
}

// ---------------------------------------------------------------- what follows an outcome

namespace {

Outcome outcomeOf(std::initializer_list<Outcome::Event> events, const char* failure = nullptr)
{
    Outcome o;
    for (Outcome::Event e : events) o.add(e);
    if (failure)
        o.failLoad(failure);
    return o;
}

using K = FollowUp::Kind;

}  // namespace

TEST(FollowUps, InTheOrderTheyAreShown)
{
    struct Case {
        const char* name;
        Outcome outcome;
        std::vector<FollowUp> expected;
    };
    const std::vector<Case> cases = {
        {"a step", outcomeOf({Outcome::Moved, Outcome::CoinTaken}), {}},
        {"held", outcomeOf({Outcome::Held}), {}},
        {"caught with lives left", outcomeOf({Outcome::Caught, Outcome::LifeLost, Outcome::WorldLoaded}), {}},
        {"the last world won",
         outcomeOf({Outcome::WorldWon, Outcome::AllWorldsWon, Outcome::WorldLoaded}),
         {{K::VictoryWindow, "", false}}},
        {"game over",
         outcomeOf({Outcome::Caught, Outcome::LifeLost, Outcome::GameOver}),
         {{K::Box, "Game Over", true}}},
        {"a failed load", outcomeOf({}, "Die Datei\rweg"), {{K::Box, "Die Datei\rweg", false}}},
        // The victory window opens first; the failure to load world 1 behind it follows.
        {"won, then world 1 missing",
         outcomeOf({Outcome::WorldWon, Outcome::AllWorldsWon}, "fehlt"),
         {{K::VictoryWindow, "", false}, {K::Box, "fehlt", false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(followUps(c.outcome), c.expected) << c.name;
}

TEST(FollowUps, GameOverThenContinuingShowsTheBoxesOfTheGameThatFollows)
{
    // The world file vanishes while the box is open: "Game Over", then the load failure.
    Session s(kGuardWorld);
    GameProbe::setLives(s.game, 0);
    const Outcome over = s.game.Game::restartWorld();
    const std::vector<FollowUp> first = followUps(over);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].continuesGame);
    std::filesystem::remove(s.dir.path() / "test.gam");
    const std::vector<FollowUp> then = followUps(s.game.continueAfterGameOver());
    ASSERT_EQ(then.size(), 1u);
    EXPECT_EQ(then[0].kind, K::Box);
    EXPECT_EQ(then[0].text, texts::loadFailure((s.dir.path() / "test.gam").string()));
    EXPECT_FALSE(then[0].continuesGame);
}
