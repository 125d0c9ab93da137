// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's German: what a reason and a verdict say, made from their kinds and figures.
#include <cmath>
#include <cstdio>

#include "game/rules/texts.h"
#include "game/solver/solver.h"

namespace kemuret::solver {

namespace {

using texts::counted;

// Turns the solver's reasons and results into German text, keeping no state between calls.
// describe picks its opening words by verdict and adds what Result::why gives, except for a win
// that is proved shortest or has no lower bound. reasonText joins the sentence chosen by kindText
// with a second one about the world without its guards. The size and time helpers serve only the
// two limit sentences.
std::string megabytes(std::size_t bytes)
{
    if (bytes < (std::size_t{1} << 20))
        return std::to_string((bytes + 512) >> 10) + " kB";  // limits set below 1 MB by the program
    // Adding half a unit before the shift rounds to the nearest whole one: 1572864 bytes plus
    // 524288 make 2097152, which gives "2 MB".
    return std::to_string((bytes + (1 << 19)) >> 20) + " MB";
}

std::string seconds(double s)
{
    char buf[32];
    // Only an exactly whole value loses its decimal: 2.0 gives "2 s", but 2.04 gives "2.0 s".
    std::snprintf(buf, sizeof buf, s == std::floor(s) ? "%.0f s" : "%.1f s", s);
    return buf;
}

std::string kindText(const Reason& r)
{
    // Built before the switch for the memory and time limits, whose sentences both end with it;
    // the other kinds ignore it.
    const std::string after = " ist nach " + counted(r.states, "Zustand", "Zuständen") + " erreicht.";
    switch (r.kind) {
        case Reason::None: return {};
        // A load problem of zero names no cause, so the general sentence stands in.
        case Reason::NotLoaded: return r.load ? lineProblemText(r.load) : "Das Spiel lädt die Welt nicht.";
        case Reason::NoHero: return "Die Welt hat keinen Helden.";
        case Reason::NoDoor: return "Die Welt hat keine Tür.";
        case Reason::NoCoin: return "Die Welt hat keine Münze, die Tür geht nie auf.";
        case Reason::WallsCutOff:
            return "Wände und geschlossene Türen trennen den Helden von einer Münze oder der Tür.";
        case Reason::StuckPiecesCutOff:
            return "Steine und Wächter, die sich nie bewegen können, trennen den Helden von einer Münze oder "
                   "der "
                   "Tür.";
        case Reason::CaughtBeforeFirstStep:
            return "Ein Wächter fängt den Helden im " + std::to_string(r.ticks) +
                   ". Tick, vor seinem ersten möglichen Schritt.";
        case Reason::AllSearched:
            return "Alle erreichbaren Zustände sind durchsucht (" + std::to_string(r.states) + ").";
        case Reason::Cancelled: return "Die Suche wurde abgebrochen.";
        case Reason::ForestTooOpen:
            return "Zu viele Wächter stehen zugleich vor Wald, der offen gelassen ist.";
        case Reason::MemoryLimit: return "Die Speichergrenze von " + megabytes(r.limitBytes) + after;
        case Reason::TimeLimit: return "Die Zeitgrenze von " + seconds(r.limitSeconds) + after;
        case Reason::OnlyUnplayedWins:
            return "Die Suche hat nur Siege gefunden, die das Spiel nicht so spielt.";
        case Reason::CoarseFoundNothing: return "Die grobe Suche hat nichts gefunden.";
        case Reason::LooseWinNotPlayed:
            return "Die Suche, die Wald offen lässt, fand einen Sieg mit " +
                   counted(static_cast<std::size_t>(r.ticks), "Tick", "Ticks") +
                   ", den das Spiel so nicht spielt.";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind has no sentence.
    return {};
}

// A win the proof of the fewest ticks did not get through with.
std::string notProved(const Result& r)
{
    // Starts with a space because describe appends it directly to the step count. describe calls
    // this only with a lower bound above 0, so the cast never sees a negative number.
    return " (nicht bewiesen, dass kein Sieg kürzer ist; keiner hat weniger als " +
           counted(static_cast<std::size_t>(r.lowerBound), "Tick", "Ticks") + ". " + r.why() + ")";
}

}  // namespace

std::string reasonText(const Reason& r)
{
    std::string text = kindText(r);
    // Each addition brings its own leading space and follows the main sentence, so NotAsked leaves
    // the text as kindText made it.
    switch (r.withoutGuards) {
        case Reason::WithoutGuards::NotAsked: break;
        case Reason::WithoutGuards::Won:
            text += " Ohne die Wächter wäre sie zu gewinnen: die Wächter versperren den Weg.";
            break;
        case Reason::WithoutGuards::NoWin: text += " Auch ohne die Wächter ist sie nicht zu gewinnen."; break;
    }
    return text;
}

std::string describe(const Result& r)
{
    switch (r.verdict) {
        case Verdict::Won:
            // A proved shortest win takes precedence over the bound. With 12 ticks, fewest false
            // and a lower bound of 9, the note says that no win has fewer than 9; with a bound of
            // 0 nothing follows the steps.
            return "gewonnen nach " + counted(static_cast<std::size_t>(r.ticks), "Tick", "Ticks") + " mit " +
                   counted(static_cast<std::size_t>(r.steps), "Schritt", "Schritten") +
                   (r.fewest           ? " (kein Sieg ist kürzer)"
                    : r.lowerBound > 0 ? notProved(r)
                                       : "");
        case Verdict::NoWin: return "kein Sieg möglich: " + r.why();
        case Verdict::DoesNotLoad: return "lädt nicht: " + r.why();
        case Verdict::Unknown: return "unentschieden: " + r.why();
    }
    return {};
}

}  // namespace kemuret::solver
