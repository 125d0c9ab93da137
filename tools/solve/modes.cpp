// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/solve/modes.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/recording.h"
#include "game/rules/tiles.h"
#include "game/solver/solver.h"

namespace kemuret::solvetool {

namespace {

using solver::Verdict;

// Calls `each` for every world line of the file, one at a time, as the game reads them;
// `each` returns false to stop. False with the reason when the file cannot be read.
bool forEachWorld(const std::string& path, const std::function<bool(int, const WorldLine&)>& each,
                  std::string& error)
{
    WorldFileReader reader;
    if (!reader.open(path)) {
        error = readFailureText(reader.failure());
        return false;
    }
    WorldLine line;
    for (int n = 1; reader.readLine(line); ++n)
        if (!each(n, line))
            return true;
    if (reader.failed()) {
        error = readFailureText(reader.failure());
        return false;
    }
    return true;
}

// The line of world `n`; false (with a reason) when there is none.
bool worldLine(const Command& c, std::string& line, std::string& error)
{
    int count = 0;
    bool found = false;
    if (!forEachWorld(
            c.file,
            [&](int n, const WorldLine& l) {
                count = n;
                if (n == c.world) {
                    line = l.text;
                    found = true;
                    return false;
                }
                return true;
            },
            error))
        return false;
    if (!found) {
        error = "Die Datei hat " +
                std::string(count == 1 ? "nur eine Welt" : "nur " + std::to_string(count) + " Welten") +
                ", keine Welt " + std::to_string(c.world) + ".";
        return false;
    }
    return true;
}

int status(Verdict v)
{
    return static_cast<int>(v);
}

int solveWorlds(const Command& c, std::ostream& out, std::ostream& err)
{
    auto one = [&](int n, const std::string& line) {
        const solver::Result r = solver::solve(line, c.options);
        err << c.file << ":" << n << ": " << solver::describe(r) << "\n";
        if (r.verdict == Verdict::Won)
            out << r.recording << "\n";
        else if (c.world == 0)
            out << "\n";  // one line per world, so the output lines up with the file
        return r.verdict;
    };
    std::string error;
    if (c.world > 0) {
        std::string line;
        if (!worldLine(c, line, error)) {
            err << c.file << ": " << error << "\n";
            return 2;
        }
        return status(one(c.world, line));
    }
    Verdict all = Verdict::Won;
    int worlds = 0;
    if (!forEachWorld(
            c.file,
            [&](int n, const WorldLine& l) {
                all = solver::worst(all, one(n, l.text));
                worlds = n;
                return true;
            },
            error)) {
        err << c.file << ": " << error << "\n";
        return 2;
    }
    if (worlds == 0) {
        err << c.file << ": Die Datei enthält keine Welt.\n";
        return 2;
    }
    return status(all);
}

std::string pad(const std::string& s, std::size_t width, bool right = true)
{
    if (s.size() >= width)
        return s;
    return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

const char* verdictWord(Verdict v)
{
    switch (v) {
        case Verdict::Won: return "gewonnen";
        case Verdict::NoWin: return "kein Sieg";
        case Verdict::DoesNotLoad: return "lädt nicht";
        case Verdict::Unknown: return "unentschieden";
    }
    return "";
}

// The fewest ticks of a world that can be won, if the search gets through within its limits;
// with the states and seconds of both searches.
solver::Result bestWin(const std::string& line, const solver::Options& options)
{
    solver::Options fast = options;
    fast.goal = solver::Goal::AnyWin;
    solver::Result r = solver::solve(line, fast);
    if (r.verdict != Verdict::Won)
        return r;
    solver::Options fewest = options;
    fewest.goal = solver::Goal::Fewest;
    solver::Result best = solver::solve(line, fewest);
    best.states += r.states;
    best.seconds += r.seconds;
    if (best.verdict != Verdict::Won || best.ticks > r.ticks) {
        r.states = best.states;
        r.seconds = best.seconds;
        return r;
    }
    return best;
}

// The figures of a won world: steps, closeness, first steps and forgiveness of `measured`.
std::string wonColumns(const std::string& line, const solver::Result& r, const std::string& measured,
                       const solver::Options& options)
{
    solver::Options fast = options;
    fast.goal = solver::Goal::AnyWin;
    const solver::Closeness near = solver::closeness(line, r.recording);
    const solver::FirstMoves first = solver::firstMoves(line, fast);
    const solver::Forgiveness f = solver::forgiveness(line, measured, fast);
    return pad(std::to_string(r.ticks) + (r.fewest ? " " : "*"), 6) + pad(std::to_string(r.steps), 9) +
           pad(std::to_string(near.ticks[0]), 5) + pad(std::to_string(near.ticks[1]), 5) +
           pad(std::to_string(near.ticks[2]), 5) + pad(std::to_string(first.possible), 6) +
           pad(std::to_string(first.lost), 9) + pad(std::to_string(first.open), 6) +
           pad(solver::percent(f.lateWins, f.late), 6) + pad(solver::percent(f.earlyWins, f.early), 6) +
           pad(solver::percent(f.saved(), f.slips()), 6);
}

int report(const Command& c, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> recordings;
    std::string error;
    if (!c.wins.empty() && !readRecordings(c.wins, recordings, error)) {
        err << c.wins << ": " << error << "\n";
        return 2;
    }
    out << "Welt Urteil          Ticks Schritte Nah1 Nah2 Nah3 Erste Verloren Offen  Spät  Früh  Plan"
           "  Zustände   Sek.\n";
    Verdict all = Verdict::Won;
    bool unproven = false;
    int worlds = 0;
    const bool ok = forEachWorld(
        c.file,
        [&](int n, const WorldLine& l) {
            worlds = n;
            const solver::Result r = bestWin(l.text, c.options);
            all = solver::worst(all, r.verdict);
            const std::string word = verdictWord(r.verdict);
            // "lädt nicht" has a two-byte letter: one more byte for the same width.
            std::string line =
                pad(std::to_string(n), 4) + " " + pad(word, 16 + (r.verdict == Verdict::DoesNotLoad), false);
            if (r.verdict == Verdict::Won) {
                unproven = unproven || !r.fewest;
                const auto k = static_cast<std::size_t>(n - 1);
                line += wonColumns(l.text, r, k < recordings.size() ? recordings[k] : r.recording, c.options);
            } else {
                for (std::size_t w : {6, 9, 5, 5, 5, 6, 9, 6, 6, 6, 6}) line += pad("-", w);
                err << c.file << ":" << n << ": " << solver::describe(r) << "\n";
            }
            char secs[32];
            std::snprintf(secs, sizeof secs, "%.2f", r.seconds);
            out << line << pad(std::to_string(r.states), 10) << pad(secs, 7) << "\n";
            return true;
        },
        error);
    if (!ok) {
        err << c.file << ": " << error << "\n";
        return 2;
    }
    if (worlds == 0) {
        err << c.file << ": Die Datei enthält keine Welt.\n";
        return 2;
    }
    if (unproven)
        out << "* nicht bewiesen, dass kein Sieg kürzer ist (eine Grenze war erreicht)\n";
    out << "Spät, Früh: wie viele der Siege mit einem Schritt einen Tick später oder früher noch gewinnen; "
           "Plan: nach wie vielen dieser Ausrutscher die Welt noch zu gewinnen ist\n";
    return status(all);
}

int replay(const Command& c, std::ostream& out, std::ostream& err)
{
    std::string line, error;
    if (!worldLine(c, line, error)) {
        err << c.file << ": " << error << "\n";
        return 2;
    }
    const ReplayOutcome r = replayWorld(line, c.recording, c.options.player.perTick);
    out << replayLine(r, c.recording.size()) << "\n";
    switch (r.result) {
        case ReplayResult::WonExactly: return 0;
        case ReplayResult::BadCharacter:
        case ReplayResult::DoesNotLoad: return 2;
        default: return 1;
    }
}

int frames(const Command& c, std::ostream& out, std::ostream& err)
{
    std::string line, error;
    if (!worldLine(c, line, error)) {
        err << c.file << ": " << error << "\n";
        return 2;
    }
    const std::vector<solver::Frame> all = solver::frames(line, c.recording);
    if (all.empty()) {
        out << "lädt nicht: " << lineProblemText(lineProblem(line)) << "\n";
        return 2;
    }
    static const char shown[] = ".#$%@DGO*";
    for (const auto& f : all) {
        out << "Tick " << f.tick << "\n";
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x)
                out << shown[f.codes[static_cast<std::size_t>(cellIndex(x, y))] % 9];
            out << "\n";
        }
    }
    const ReplayOutcome r = replayWorld(line, c.recording);
    if (r.won() || r.result == ReplayResult::Lost)
        out << replayResultText(r.result) << "\n";
    return 0;
}

}  // namespace

int run(const Command& c, std::ostream& out, std::ostream& err)
{
    switch (c.mode) {
        case Mode::Solve: return solveWorlds(c, out, err);
        case Mode::Report: return report(c, out, err);
        case Mode::Replay: return replay(c, out, err);
        case Mode::Frames: return frames(c, out, err);
    }
    return 2;
}

}  // namespace kemuret::solvetool
