// SPDX-License-Identifier: GPL-3.0-or-later
// What the field as loaded tells before any search: walks over it, and the forest that can
// ever make a difference.
#pragma once

#include <array>
#include <functional>

#include "game/rules/tiles.h"

namespace kemuret::solver {

// The fewest steps from cell `from` to every cell through cells that `passable` lets in
// (`from` itself always counts); -1 where no walk leads. The one flood fill of the solver and
// the checker.
std::array<int, kCells> walks(int from, const std::function<bool(int)>& passable);

// The forest cells whose standing or trampling can change what happens: a guard may come to
// face one (it turns at standing forest and walks into trampled), or a stone may be pushed
// onto one. Everywhere else the hero walks through forest as through an empty cell, so the
// search need not tell trampled from standing there. `codes` are the 300 cells as loaded.
std::array<bool, kCells> forestThatMatters(const std::array<int, kCells>& codes);

}  // namespace kemuret::solver
