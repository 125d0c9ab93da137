// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's "Lösbar?" window says, in the same words on the desktop and in the page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/solver/solver.h"

namespace kemuret::solver {

inline constexpr std::string_view kSolveTitle = "Lösbar?";
inline constexpr std::string_view kCancelSearch = "Abbrechen";
inline constexpr std::string_view kShowWin = "Lösung zeigen";
inline constexpr std::string_view kCloseSearch = "Schließen";
inline constexpr std::string_view kMemoryTip = "Wie viel des Speichers die Suche schon braucht";

// A number as German writes it: "12.345" or, with decimals, "1.234,5".
std::string germanNumber(double value, int decimals);

// "Welt 3 wird durchsucht …" while the search runs, "Welt 3" once it is done (worlds from 1).
std::string searchTitle(int world, bool running);
// The window's caption: "Lösbar? - Welt 3".
std::string searchCaption(int world);
// "1.234 Zustände, 2,5 MB, 0,3 s" while it runs.
std::string progressText(const Progress& p);
// "Entschieden, ohne zu suchen." or "1.234 Zustände durchsucht in 0,12 s".
std::string searchedText(const Result& r);
// The verdict with its figures, and how forgiving the win is; `changed` when the world shown
// is no longer the one searched.
std::string verdictText(const Result& r, const Forgiveness& f, bool changed);

}  // namespace kemuret::solver
