// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of a world: what a line of a world file holds and the engine's field shows.
#pragma once

namespace kemuret {

constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr int kCells = kColumns * kRows;

}  // namespace kemuret
