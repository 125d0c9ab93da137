// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver/solver_field.h"

#include <vector>

namespace kemuret::solver {

namespace {

bool inField(int x, int y)
{
    return x >= 0 && x < kColumns && y >= 0 && y < kRows;
}

// Walls and doors stand for ever; a door, shut or open, stops guards and stones alike.
bool forever(int code)
{
    return code == Wall || code == Door || code == OpenDoor;
}

}  // namespace

std::array<int, kCells> walks(int from, const std::function<bool(int)>& passable)
{
    std::array<int, kCells> d;
    d.fill(-1);
    if (from < 0 || from >= kCells)
        return d;
    std::vector<int> todo{from};
    todo.reserve(kCells);
    d[static_cast<std::size_t>(from)] = 0;
    for (std::size_t k = 0; k < todo.size(); ++k) {
        const int i = todo[k], x = i % kColumns, y = i / kColumns;
        for (int h = 0; h < 4; ++h) {
            const int nx = x + headingDx(h), ny = y + headingDy(h);
            if (!inField(nx, ny))
                continue;
            const int n = cellIndex(nx, ny);
            if (d[static_cast<std::size_t>(n)] >= 0 || !passable(n))
                continue;
            d[static_cast<std::size_t>(n)] = d[static_cast<std::size_t>(i)] + 1;
            todo.push_back(n);
        }
    }
    return d;
}

std::array<bool, kCells> forestThatMatters(const std::array<int, kCells>& codes)
{
    auto code = [&](int i) { return codes[static_cast<std::size_t>(i)]; };
    // Where a stone may ever come to stand: anywhere its walk reaches (pushing needs more,
    // but more is not needed to be safe).
    std::array<bool, kCells> stone{};
    for (int i = 0; i < kCells; ++i) {
        if (code(i) != Stone)
            continue;
        const auto d = walks(i, [&](int n) { return !forever(code(n)); });
        for (int n = 0; n < kCells; ++n)
            stone[static_cast<std::size_t>(n)] |= d[static_cast<std::size_t>(n)] >= 0;
    }
    // Every place and heading a guard can ever have, on any field the play can lead to: a cell
    // ahead that is no wall or door may be empty (it walks on) and, when it holds forest, a
    // coin, a stone or maybe another guard, may block (it turns). The hero ahead ends the
    // world, so he never makes a guard turn.
    std::vector<int> guards;
    for (int i = 0; i < kCells; ++i)
        if (code(i) == Guard)
            guards.push_back(i);
    std::vector<std::array<bool, kCells * 4>> seen(guards.size());
    std::vector<std::array<bool, kCells>> at(guards.size());
    std::array<bool, kCells> faced{};
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t g = 0; g < guards.size(); ++g) {
            auto otherGuard = [&](int n) {
                for (std::size_t o = 0; o < guards.size(); ++o)
                    if (o != g && at[o][static_cast<std::size_t>(n)])
                        return true;
                return false;
            };
            std::vector<int> todo;
            auto visit = [&](int cell, int heading) {
                const auto k = static_cast<std::size_t>(cell * 4 + heading);
                if (seen[g][k])
                    return;
                seen[g][k] = true;
                at[g][static_cast<std::size_t>(cell)] = true;
                todo.push_back(static_cast<int>(k));
                grew = true;
            };
            if (!seen[g][static_cast<std::size_t>(guards[g] * 4 + Right)])
                visit(guards[g], Right);
            for (int k = 0; k < kCells * 4; ++k)
                if (seen[g][static_cast<std::size_t>(k)])
                    todo.push_back(k);  // once more against what the others reach now
            while (!todo.empty()) {
                const int k = todo.back();
                todo.pop_back();
                const int cell = k / 4, heading = k % 4;
                const int x = cell % kColumns + headingDx(heading), y = cell / kColumns + headingDy(heading);
                const int ahead = inField(x, y) ? cellIndex(x, y) : -1;
                if (ahead < 0 || forever(code(ahead))) {
                    visit(cell, (heading + 1) % 4);
                    continue;
                }
                faced[static_cast<std::size_t>(ahead)] = true;
                const int c = code(ahead);
                visit(ahead, heading);
                if (c == Forest || c == Coin || c == Stone || stone[static_cast<std::size_t>(ahead)] ||
                    otherGuard(ahead))
                    visit(cell, (heading + 1) % 4);
            }
        }
    }
    std::array<bool, kCells> matters{};
    for (int i = 0; i < kCells; ++i)
        matters[static_cast<std::size_t>(i)] =
            code(i) == Forest && (faced[static_cast<std::size_t>(i)] || stone[static_cast<std::size_t>(i)]);
    return matters;
}

}  // namespace kemuret::solver
