// SPDX-License-Identifier: GPL-3.0-or-later
// A game on world lines held in memory (the editor's test-play): every load reads them as it
// would read the lines of a file, and no file is looked at.
#include <gtest/gtest.h>

#include "fake_screen.h"

namespace kemuret::testing {
namespace {

// World 1: the hero, a coin and the door in a row; world 2: a guard beside the hero, facing him.
const std::string kCoinAndDoor = worldLine({"11111", "14251", "11111"});
const std::string kCaught = worldLine({"", " 64"});  // guards start facing right

TEST(MemoryWorlds, PlaysTheLinesAndGoesOnThroughTheDoor)
{
    FakeScreen screen;
    TestGame g(screen);
    g.start();
    const std::string gamefile = g.worldFile();
    g.playLines({kCoinAndDoor, kCaught});
    EXPECT_EQ(g.world(), 1);
    EXPECT_EQ(g.lives(), 5);
    EXPECT_EQ(g.hero().x, 1);
    EXPECT_EQ(screen.picture(2, 1), block(Coin));
    g.step(Right);  // the coin opens the door
    g.step(Right);  // through the door: world 2 from memory
    EXPECT_EQ(g.world(), 2);
    EXPECT_EQ(g.points(), 11);
    EXPECT_EQ(screen.picture(1, 1), block(Guard));
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(g.worldFile(), gamefile);  // the file of the game is not touched
}

TEST(MemoryWorlds, ACatchReloadsTheLineAndGameOverStartsAgainAtTheFirst)
{
    FakeScreen screen;
    TestGame g(screen);
    g.playLines({kCoinAndDoor, kCaught});
    g.step(Right);
    g.step(Right);
    ASSERT_EQ(g.world(), 2);
    for (int lives = 4; lives >= 0; --lives) {
        g.tick();  // the guard beside the hero catches him
        EXPECT_EQ(g.lives(), lives);
        EXPECT_EQ(g.world(), 2);
        EXPECT_EQ(g.hero().x, 2);
    }
    g.tick();
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].text, "Game Over");
    EXPECT_EQ(g.world(), 1);
    EXPECT_EQ(g.lives(), 5);
    EXPECT_EQ(screen.picture(2, 1), block(Coin));
}

TEST(MemoryWorlds, AfterTheLastLineVictoryAndTheFirstAgain)
{
    FakeScreen screen;
    TestGame g(screen);
    g.playLines({kCoinAndDoor});
    g.step(Right);
    g.step(Right);
    EXPECT_EQ(screen.victories, 1);
    EXPECT_EQ(g.world(), 1);
    EXPECT_EQ(g.points(), 0);
    EXPECT_EQ(screen.picture(2, 1), block(Coin));
}

TEST(MemoryWorlds, NoLinesIsAFailedLoadAndAFileGoesBackToFiles)
{
    TempDir dir;
    FakeScreen screen;
    TestGame g(screen);
    g.playLines({});
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.victories, 0);
    EXPECT_FALSE(g.hasHero());

    g.playLines({kCaught});
    GameProbe::useFile(g, dir.write("file.gam", worldFile({kCoinAndDoor})));
    g.loadWorld();
    EXPECT_EQ(screen.picture(2, 1), block(Coin));
}

}  // namespace
}  // namespace kemuret::testing
