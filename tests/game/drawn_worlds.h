// SPDX-License-Identifier: GPL-3.0-or-later
// Small worlds drawn as pictures, for the solver's and the checker's tables of cases.
#pragma once

#include <string>
#include <vector>

namespace kemuret::testing {

// A world drawn with . empty, # wall, $ coin, % forest, @ hero, D door, G guard, O stone;
// every cell not drawn is a wall.
inline std::string drawn(const std::vector<std::string>& rows)
{
    std::string line(300, '1');
    const std::string from = ".#$%@DGO", to = "01234567";
    for (std::size_t y = 0; y < rows.size() && y < 15; ++y)
        for (std::size_t x = 0; x < rows[y].size() && x < 20; ++x)
            line[y * 20 + x] = to[from.find(rows[y][x])];
    return line;
}

// Hero, coin and door side by side: won in three ticks and two steps.
inline std::string trivialWorld()
{
    return drawn({"####", "#@$D"});
}

// A guard faces the hero from the start and catches him at the first tick.
inline std::string unfairStart()
{
    return drawn({"####", "#G@$D"});
}

// The only push moves the stone against the coin: the coin is out of reach for good.
inline std::string stoneDeadEnd()
{
    return drawn({"####", "#@O$#", "#D##"});
}

// A guard stands in the only way to the door, turning on the spot for ever: forest keeps it
// in, and the hero would have to walk onto it.
inline std::string guardPlug()
{
    return drawn({"########", "#@$.%GD#"});
}

// 41 guards walled off from the hero, each turning on its spot; with `extra` one more.
inline std::string manyGuards(bool extra)
{
    std::string line = trivialWorld();
    for (int i = 60; i < 60 + 41 + (extra ? 1 : 0); ++i) line[static_cast<std::size_t>(i)] = '6';
    return line;
}

// An open room with coins all over and, with `guard`, a guard in its middle; with `forest`, a
// third of it forest, which gives the fewest ticks more states than a small limit holds.
inline std::string openRoom(bool guard = true, bool forest = false)
{
    std::vector<std::string> rows(15, std::string(20, '#'));
    for (int y = 1; y < 14; ++y)
        for (int x = 1; x < 19; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x * 7 + y * 3) % 11 == 0 ? '$'
                                                                             : forest && (x + y) % 3 == 0
                                                                                 ? '%'
                                                                                 : '.';
    rows[1][1] = '@';
    rows[13][18] = 'D';
    if (guard)
        rows[7][9] = 'G';
    return drawn(rows);
}

// The open room with forest and its guard, and a coin in the corner that no one can take: the
// stone before it could only be pushed onto it. Only a search through every state shows that,
// and there are far more of them than a small limit holds.
inline std::string sealedCoinRoom()
{
    std::string line = openRoom(true, true);
    line[1 * 20 + 17] = '7';
    line[1 * 20 + 18] = '2';
    line[2 * 20 + 18] = '1';
    return line;
}

}  // namespace kemuret::testing
