// SPDX-License-Identifier: GPL-3.0-or-later
// Checks worlds for what makes them unplayable, graded by how bad it is; shared by the editor
// and kemuret-check.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/tiles.h"
#include "game/rules/worldcodec.h"
#include "game/solver/solver.h"

namespace kemuret {

enum class Severity {
    Error,    // the game will not load it, or reads it otherwise than the designer thinks
    Warning,  // it loads, but cannot be won or is unfair
    Note,     // harmless
};

// "Fehler", "Warnung", "Hinweis".
const char* severityWord(Severity s);

// One finding as a kind with the figures its sentence names; message() says it in German.
struct Finding {
    enum Kind {
        NoHero,
        Heroes,  // `count` heroes
        NoDoor,
        Doors,  // `count` doors
        NoCoin,
        TooManyGuards,          // `count` guards
        CoinsOutOfReach,        // `count` coins
        DoorOutOfReach,         // the one door
        NoDoorInReach,          // of several
        NoPicture,              // at cell `at`, character `characters`
        OtherCharacters,        // `count` of them, the first at cell `at`, the set `characters`
        LineTooShort,           // `count` characters
        LineTooLong,            // `count` characters
        CaughtBeforeFirstStep,  // at tick `count`
        Unwinnable,             // the search: `result`
        Winnable,
        Undecided,
        DoesNotLoad,
    };
    Severity severity = Severity::Note;
    Kind kind = NoHero;
    std::size_t count = 0;
    int at = 0;
    std::string characters;
    solver::Result result;
};

// The German sentence of a finding.
std::string message(const Finding& f);

struct CheckOptions {
    // A short search that reports only what it proves: a dead end, a guard in the way, a
    // guard that catches the hero before his first step. Off: only what the cells show.
    bool prove = true;
    std::size_t proofBytes = std::size_t{16} << 20;
    double proofSeconds = 0.5;
    // The solver's whole verdict for every world, with these limits (a note when won or
    // undecided, a warning when no win exists).
    bool solve = false;
    solver::Options solveOptions;
    int reaction = solver::PlayerModel{}.reaction;  // ticks before the hero's first step
};

// The findings of one world as tile codes: hero, door and coin counts, more than 41 guards,
// coins or door cut off by walls and closed doors, then what the search proves.
std::vector<Finding> checkWorld(const WorldCodes& codes, const CheckOptions& options = {});

// The findings of one line of a world file as the game reads it: "8" and "9", other
// characters, a length other than 300, then everything checkWorld finds.
std::vector<Finding> checkLine(const WorldLine& line, const CheckOptions& options = {});

// One finding of a file; `world` counts from 1, 0 for the file as a whole.
struct WorldFinding {
    int world = 0;
    Severity severity = Severity::Note;
    std::string message;
};

}  // namespace kemuret
