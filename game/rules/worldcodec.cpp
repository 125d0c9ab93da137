// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/worldcodec.h"

#include <algorithm>

namespace kemuret {

// Translates world text to tile codes and back, and finds why a line cannot be loaded. Loading
// check and editor both start from decodeWorld, so short lines and foreign characters become empty
// cells for both. They part at codes 8 and 9, which lineProblem reports and decodeForEditor
// empties. No state is kept between calls.
WorldCodes decodeWorld(std::string_view line)
{
    WorldCodes codes{};
    const std::size_t n = std::min<std::size_t>(line.size(), kCells);
    for (std::size_t i = 0; i < n; ++i) codes[i] = static_cast<std::uint8_t>(charCode(line[i]));
    return codes;
}

LineProblem lineProblem(std::string_view line)
{
    const WorldCodes codes = decodeWorld(line);
    // The pictures are set first, the guards counted afterwards: a code without picture
    // anywhere is the reason, before any guard.
    for (int i = 0; i < kCells; ++i) {
        const int c = codes[static_cast<std::size_t>(i)];
        if (c > Stone)
            return {LineProblem::NoPicture, i, static_cast<char>('0' + c)};
    }
    // Reached only when every cell has a picture, so an "8" in the last cell is still named before
    // a guard too many near the start.
    return guardCapProblem(codes);
}

LineProblem guardCapProblem(const WorldCodes& codes)
{
    int guards = 0;
    for (int i = 0; i < kCells; ++i) {
        // Only guard cells raise the count: the 41st still passes, and the 42nd is reported with
        // its own cell.
        if (codes[static_cast<std::size_t>(i)] == Guard && ++guards > kMaxGuards)
            return {LineProblem::TooManyGuards, i, '6'};
    }
    return {};
}

std::string noPictureAt(int cell, char ch)
{
    // Cells count from 0 but the message counts from 1, so cell 11 reads "Stelle 12".
    return "An Stelle " + std::to_string(cell + 1) + " steht \"" + ch + "\"";
}

std::string lineProblemText(const LineProblem& problem)
{
    const std::string at = std::to_string(problem.cell + 1);
    switch (problem.kind) {
        case LineProblem::None: break;
        case LineProblem::NoPicture:
            return noPictureAt(problem.cell, problem.ch) + ": dafür hat das Spiel kein Bild.";
        case LineProblem::TooManyGuards:
            return "Die Welt hat mehr als " + std::to_string(kMaxGuards) + " Wächter (der " +
                   std::to_string(kMaxGuards + 1) + ". steht an Stelle " + at + ").";
    }
    return {};
}

WorldCodes decodeForEditor(std::string_view line, bool& emptied)
{
    WorldCodes codes = decodeWorld(line);
    for (auto& c : codes)
        if (c > Stone)
            c = Empty;
    line = line.substr(0, std::min<std::size_t>(line.size(), kCells));
    // Looks at the text, not the codes, because decodeWorld has already turned an "x" into the
    // same 0 as a real "0". Cells missing from a short line do not set the flag.
    emptied = std::any_of(line.begin(), line.end(), [](char ch) { return ch < '0' || ch > '7'; });
    return codes;
}

std::string encodeWorld(const WorldCodes& codes)
{
    std::string out(kCells, '0');
    for (std::size_t i = 0; i < codes.size(); ++i)
        out[i] = static_cast<char>('0' + std::min<int>(codes[i], Stone));
    return out;
}

std::string encodeWorlds(const std::vector<WorldCodes>& worlds)
{
    std::string out;
    out.reserve(worlds.size() * (kCells + 2));
    for (const auto& w : worlds) {
        out += encodeWorld(w);
        out += "\r\n";
    }
    return out;
}

}  // namespace kemuret
