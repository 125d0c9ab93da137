// SPDX-License-Identifier: GPL-3.0-or-later
// A search for wins of one world, played on the real rules: every transition is a hero step or
// a guard tick of a Game, from a snapshot of its world state. Shared by kemuret-solve,
// kemuret-check and the editor's "Lösbar?".
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/worldcodec.h"

namespace kemuret::solver {

// Every answer is one of these; the numbers are the tools' exit statuses.
enum class Verdict {
    Won = 0,          // with a recording of the win
    NoWin = 1,        // only when every reachable state was searched
    DoesNotLoad = 2,  // the game would not load the world; `why` says what it stops at
    Unknown = 3,      // a limit was reached first; `why` names it
};

// The worst of two verdicts, for several worlds: Unknown > DoesNotLoad > NoWin > Won.
Verdict worst(Verdict a, Verdict b);

// How a person plays: nobody presses a key before seeing the world, and nobody presses more
// keys between two guard ticks than the recordings allow.
struct PlayerModel {
    int reaction = 3;  // guard ticks before the first step
    int perTick = 2;   // at most this many steps between two ticks (1 or 2)
    int pace = 1;      // at most one step in every `pace` ticks when above 1 (a slow player)
};

struct Progress {
    std::size_t states = 0;
    std::size_t bytes = 0;
    double seconds = 0;
};

struct Limits {
    std::size_t memoryBytes = std::size_t{64} << 20;  // what the search's tables may take
    double seconds = 60;                              // 0: no time limit
    const std::atomic<bool>* cancel = nullptr;        // set from another thread to stop
    // Called now and then from the searching thread.
    std::function<void(const Progress&)> progress;
};

enum class Goal {
    AnyWin,  // steer towards coins and door: a win soon (the default)
    Fewest,  // fewest ticks: the search keeps going until no shorter win can exist
};

struct Options {
    PlayerModel player;
    Limits limits;
    Goal goal = Goal::AnyWin;
};

// Why a search ended as it did: a kind with the figures its sentence names. reasonText says
// it in German; code asks the kind.
struct Reason {
    enum Kind {
        None,
        NotLoaded,  // DoesNotLoad: `load` says where
        NoHero,     // NoWin before any search: the pieces a win needs
        NoDoor,
        NoCoin,
        WallsCutOff,            // NoWin: walls and closed doors separate hero from coin or door
        StuckPiecesCutOff,      // NoWin: stones and guards that can never move do
        CaughtBeforeFirstStep,  // NoWin: at tick `ticks`
        AllSearched,            // NoWin: every one of `states` reachable states
        Cancelled,              // a limit, for Unknown and for a fewest-ticks proof cut short
        ForestTooOpen,
        MemoryLimit,         // `limitBytes`, reached after `states`
        TimeLimit,           // `limitSeconds`, reached after `states`
        OnlyUnplayedWins,    // Unknown: the search found only wins the game does not play
        CoarseFoundNothing,  // Unknown
        LooseWinNotPlayed,   // Won, not proved fewest: a merged win of `ticks` ticks
    };
    // NoWin with guards: whether the world is won once its guards are gone.
    enum class WithoutGuards { NotAsked, Won, NoWin };

    Kind kind = None;
    LineProblem load;
    int ticks = 0;
    std::size_t states = 0;
    std::size_t limitBytes = 0;
    double limitSeconds = 0;
    WithoutGuards withoutGuards = WithoutGuards::NotAsked;
};

// The German sentence of a reason ("" for None).
std::string reasonText(const Reason& reason);

struct Result {
    Verdict verdict = Verdict::Unknown;
    std::string recording;  // Won: the win, "U R D L" steps and "." ticks
    Reason reason;          // DoesNotLoad, NoWin and Unknown: why; Won: the limit that stopped
                            // the proof of the fewest ticks, if one did
    std::string why() const { return reasonText(reason); }
    int ticks = 0;        // Won: guard ticks before the last step
    int steps = 0;        // Won: hero steps
    bool fewest = false;  // Won: no win with fewer ticks exists
    int lowerBound = 0;   // Won with Goal::Fewest: no win takes fewer ticks (= ticks when fewest)
    std::size_t states = 0;
    std::size_t bytes = 0;  // the search tables at their largest
    double seconds = 0;
};

// The tick at which a guard catches a hero who has not moved yet, if that is before his first
// step (within `reaction` ticks); 0 when no guard does, or the world does not load.
int caughtBeforeFirstStep(std::string_view line, int reaction);

// Searches world `line` (the text of one world line) with the player model.
Result solve(std::string_view line, const Options& options);

// Difficulty figures of a world from its win.
struct Closeness {
    // ticks[k - 1]: ticks after which a guard has the hero straight ahead within k cells,
    // with nothing between them.
    int ticks[3] = {0, 0, 0};
};
Closeness closeness(std::string_view line, std::string_view recording);

// How forgiving a win is: every single slip of one step by one tick (pressed a tick later, or a
// tick earlier, but not within the reaction time), whether the recording with that slip still
// wins as it stands, and whether the world can still be won after the slip by playing on
// otherwise (a short search with the player model). The time limit of `options` bounds the
// whole measuring (each search after a slip stays bounded by memory alone); where it ends the
// measuring, `cut` says so and the figures count the slips measured until then.
struct Forgiveness {
    int late = 0, lateWins = 0, lateSaved = 0;
    int early = 0, earlyWins = 0, earlySaved = 0;
    bool cut = false;
    int slips() const { return late + early; }
    int saved() const { return lateSaved + earlySaved; }
};
Forgiveness forgiveness(std::string_view line, std::string_view recording, const Options& options);

// A share as a whole percentage, rounded down; "-" when there is nothing to share.
std::string percent(int part, int whole);

// The hero's first steps after the reaction time and where each leads.
struct FirstMoves {
    int possible = 0;  // steps that are not blocked
    int lost = 0;      // after which no win exists (searched through)
    int open = 0;      // undecided within the limits
};
FirstMoves firstMoves(std::string_view line, const Options& options);

// A guard's patrol: the cells it visits from the start of the world while nothing else
// changes (the hero stands still on his cell, or is absent). One list per guard, in table
// order; empty when the world does not load.
std::vector<std::vector<int>> patrols(std::string_view line);

// The field after every tick of a recording (and at its start), until it ends; empty when the
// world does not load.
struct Frame {
    int tick = 0;
    std::array<std::uint8_t, 300> codes{};  // `area` of the 300 cells, index y * 20 + x
};
std::vector<Frame> frames(std::string_view line, std::string_view recording);

// The German words of a verdict for one line of output.
std::string describe(const Result& r);

}  // namespace kemuret::solver
