// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold after every event of play, whatever the world file and the events were.
// Shared by the fuzz targets and the soak; each broken rule is one line of text.
#pragma once

#include <string>
#include <vector>

#include "game/rules/game.h"
#include "game/rules/tiles.h"

// The checks are no code under test: the fuzzer is not to steer by their branches, and
// uninstrumented they cost a fraction of the time.
#if defined(__clang__)
#define KEMURET_NOT_FUZZED __attribute__((no_sanitize("coverage")))
#else
#define KEMURET_NOT_FUZZED
#endif

namespace kemuret::fuzz {

// The values that must never go backwards but by a reset, from one event to the next.
struct Numbers {
    int world = 0, lives = 0, points = 0;
};

inline Numbers numbersOf(const Game& g)
{
    return {g.world(), g.lives(), g.points()};
}

// True when a load failed and left the field as walls: then only the border, the cells'
// pictures being walls and the numbers are looked at (the rest keeps what it was).
KEMURET_NOT_FUZZED inline bool walledUp(const Game& g)
{
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            if (g.area(x, y) != Wall)
                return false;
    return true;
}

KEMURET_NOT_FUZZED inline bool pictureFits(Picture p, int code)
{
    switch (code) {
        case Hero:
            return p == block(Hero) ||
                   (pictureId(p) >= pictureId(heroPicture(0)) && pictureId(p) <= pictureId(heroPicture(3)));
        case Guard:
            return p == block(Guard) ||
                   (pictureId(p) >= pictureId(guardPicture(0)) && pictureId(p) <= pictureId(guardPicture(3)));
        case OpenDoor: return p == Picture::DoorOpen;
        default: return code >= Empty && code <= Stone && p == block(code);
    }
}

// Every broken rule, empty when all hold. `before` are the numbers before the event.
KEMURET_NOT_FUZZED inline std::vector<std::string> brokenRules(const Game& g, const Numbers& before)
{
    std::vector<std::string> broken;
    auto fail = [&](std::string s) { broken.push_back(std::move(s)); };
    auto at = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };

    for (int x = -1; x <= kColumns + 1; ++x)
        for (int y = -1; y <= kRows + 1; ++y)
            if ((x < 0 || y < 0 || x >= kColumns || y >= kRows) && g.area(x, y) != Wall)
                fail("border cell " + at(x, y) + " holds " + std::to_string(g.area(x, y)));

    const Numbers now = numbersOf(g);
    if (now.world < 0 || now.lives < 0 || now.points < 0)
        fail("negative numbers: world " + std::to_string(now.world) + ", lives " + std::to_string(now.lives) +
             ", points " + std::to_string(now.points));
    // Points only grow, but for a new game; a wrap would show as a fall. (The world may
    // fall: the editor's test-play starts any world.)
    if (now.points < before.points && now.points != 0)
        fail("points fell from " + std::to_string(before.points) + " to " + std::to_string(now.points));

    if (walledUp(g)) {
        for (int i = 0; i < kCells; ++i) {
            const Picture p = g.cell(i).picture;
            // A line with "8" or "9" shows the cells before it loaded.
            if (pictureId(p) > pictureId(block(Stone)))
                fail("cell " + std::to_string(i) + " of a failed load shows picture " +
                     std::to_string(pictureId(p)));
        }
        return broken;
    }

    // A world with a 42nd guard stops the scan there: the cells after it show the world,
    // while `area` holds walls for them.
    int guardCells = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) guardCells += g.area(x, y) == Guard;
    const bool scanStopped = guardCells > kMaxGuards;

    int coinsOnField = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const int code = g.area(x, y);
            if (code == Coin)
                ++coinsOnField;
            if (!scanStopped && !pictureFits(g.cell(cellIndex(x, y)).picture, code))
                fail("cell " + at(x, y) + " holds " + std::to_string(code) + " but shows picture " +
                     std::to_string(pictureId(g.cell(cellIndex(x, y)).picture)));
        }
    if (coinsOnField != g.coins() - g.coinsTaken())
        fail(std::to_string(coinsOnField) + " coins on the field, coins " + std::to_string(g.coins()) +
             " - got " + std::to_string(g.coinsTaken()));

    if (g.hasHero() && g.area(g.hero().x, g.hero().y) != Hero)
        fail("the hero's cell " + at(g.hero().x, g.hero().y) + " holds " +
             std::to_string(g.area(g.hero().x, g.hero().y)));

    if (g.guardCount() < 0 || g.guardCount() > kMaxGuards)
        fail(std::to_string(g.guardCount()) + " guards");
    for (int i = 0; i < g.guardCount() && i < kMaxGuards; ++i) {
        const int x = g.guard(i).x, y = g.guard(i).y;
        if (x < 0 || y < 0 || x >= kColumns || y >= kRows || g.area(x, y) != Guard)
            fail("guard " + std::to_string(i) + " at " + at(x, y) + " is not on a guard cell");
        if (g.guard(i).heading < Up || g.guard(i).heading > Left)
            fail("guard " + std::to_string(i) + " heads " + std::to_string(g.guard(i).heading));
        for (int j = 0; j < i; ++j)
            if (g.guard(j).x == x && g.guard(j).y == y)
                fail("guards " + std::to_string(j) + " and " + std::to_string(i) + " share " + at(x, y));
    }

    if (g.hasDoor()) {
        const bool open = g.area(g.door().x, g.door().y) == OpenDoor;
        const bool allTaken = g.coins() > 0 && g.coinsTaken() == g.coins();
        if (open != allTaken)
            fail(std::string("the door is ") + (open ? "open" : "closed") + " with " +
                 std::to_string(g.coinsTaken()) + " of " + std::to_string(g.coins()) + " coins taken");
    }
    return broken;
}

}  // namespace kemuret::fuzz
