// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's German: what a reason and a verdict say, made from their kinds and figures, and
// the words of the editor's "Lösbar?" window (solver_texts.h).
#include "game/solver/solver_texts.h"

#include <cmath>
#include <cstdio>

#include "game/rules/texts.h"
#include "game/solver/solver.h"

namespace kemuret::solver {

namespace {

using texts::counted;

std::string megabytes(std::size_t bytes)
{
    if (bytes < (std::size_t{1} << 20))
        return std::to_string((bytes + 512) >> 10) + " kB";  // limits set below 1 MB by the program
    return std::to_string((bytes + (1 << 19)) >> 20) + " MB";
}

std::string seconds(double s)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, s == std::floor(s) ? "%.0f s" : "%.1f s", s);
    return buf;
}

std::string kindText(const Reason& r)
{
    const std::string after = " ist nach " + counted(r.states, "Zustand", "Zuständen") + " erreicht.";
    switch (r.kind) {
        case Reason::None: return {};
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
    return {};
}

// A win the proof of the fewest ticks did not get through with.
std::string notProved(const Result& r)
{
    return " (nicht bewiesen, dass kein Sieg kürzer ist; keiner hat weniger als " +
           counted(static_cast<std::size_t>(r.lowerBound), "Tick", "Ticks") + ". " + r.why() + ")";
}

}  // namespace

std::string reasonText(const Reason& r)
{
    std::string text = kindText(r);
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

// ---------------------------------------------------------------- the "Lösbar?" window

std::string germanNumber(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string digits(buffer);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : "," + digits.substr(point + 1);
    for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ".");
    const bool negative =
        value < 0 && (whole != "0" || fraction.find_first_not_of(",0") != std::string::npos);
    return (negative ? "-" : "") + whole + fraction;
}

std::string searchTitle(int world, bool running)
{
    return "Welt " + std::to_string(world + 1) + (running ? " wird durchsucht …" : "");
}

std::string searchCaption(int world)
{
    return "Lösbar? - Welt " + std::to_string(world + 1);
}

std::string progressText(const Progress& p)
{
    return germanNumber(static_cast<double>(p.states), 0) + " Zustände, " +
           germanNumber(static_cast<double>(p.bytes) / (1 << 20), 1) + " MB, " + germanNumber(p.seconds, 1) +
           " s";
}

std::string searchedText(const Result& r)
{
    if (r.states == 0)
        return "Entschieden, ohne zu suchen.";
    return germanNumber(static_cast<double>(r.states), 0) + " Zustände durchsucht in " +
           germanNumber(r.seconds, 2) + " s";
}

std::string verdictText(const Result& r, const Forgiveness& f, bool changed)
{
    std::string text;
    switch (r.verdict) {
        case Verdict::Won:
            text = "Lösbar: " + describe(r) + ".";
            if (f.slips() > 0)
                text += "\nEin Schritt einen Tick später gewinnt noch in " + percent(f.lateWins, f.late) +
                        " der Fälle, einen Tick früher in " + percent(f.earlyWins, f.early) + "; nach " +
                        percent(f.saved(), f.slips()) + " dieser Ausrutscher ist die Welt noch zu gewinnen.";
            break;
        case Verdict::NoWin: text = "Nicht lösbar: " + r.why(); break;
        case Verdict::DoesNotLoad: text = "Das Spiel lädt diese Welt nicht: " + r.why(); break;
        case Verdict::Unknown: text = "Unentschieden: " + r.why(); break;
    }
    if (changed)
        text += "\n\nDie Welt ist seitdem geändert; \"Lösbar?\" prüft sie neu.";
    return text;
}

}  // namespace kemuret::solver
