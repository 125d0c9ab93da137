// SPDX-License-Identifier: GPL-3.0-or-later
// The one translation between world text and tile codes, both ways.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/tiles.h"

namespace kemuret {

using WorldCodes = std::array<std::uint8_t, kCells>;  // tile codes of one world, index y*20+x

// Characters "0" to "9" give their value, everything else 0.
constexpr int charCode(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// The codes of a world line as the game loads it: character i gives cell i, a short line
// is padded with 0, characters after the 300th are not looked at. Codes 8 and 9 are kept;
// the game refuses them, the checker reports them.
WorldCodes decodeWorld(std::string_view line);

// Why the game does not load a world line, if it does not: the first cell whose code has no
// picture ("8", "9"), or the guard that finds the guard table full. The game, the checker
// and the solver all ask this one function.
struct LineProblem {
    enum Kind { None, NoPicture, TooManyGuards };
    Kind kind = None;
    int cell = 0;   // the cell (0..299) where it shows
    char ch = '0';  // the character standing there
    explicit operator bool() const { return kind != None; }
};
LineProblem lineProblem(std::string_view line);
// The guard cap alone: the guard that finds the table of kMaxGuards full, whatever else the
// world holds (the checker says it even where an "8" or "9" comes first).
LineProblem guardCapProblem(const WorldCodes& codes);
// One German sentence for a problem ("" for none).
std::string lineProblemText(const LineProblem& problem);
// Where a code without picture stands, as both the game's reason and the checker's finding
// begin: "An Stelle 12 steht "8"".
std::string noPictureAt(int cell, char ch);

// The codes as the editor keeps them: what has no tile picture ("8", "9", any other
// character) is an empty cell, and `emptied` tells whether the line held such a character.
WorldCodes decodeForEditor(std::string_view line, bool& emptied);

// One world as 300 digits, without a line end; codes above 7 are written as 7.
std::string encodeWorld(const WorldCodes& codes);

// A world file: one line of 300 digits per world, CR LF after each.
std::string encodeWorlds(const std::vector<WorldCodes>& worlds);

}  // namespace kemuret
