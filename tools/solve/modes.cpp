// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/solve/modes.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/files/fileanswer.h"
#include "game/files/worldfile.h"
#include "game/rules/recording.h"
#include "game/rules/tiles.h"
#include "game/solver/solver.h"

namespace kemuret::solvetool {

namespace {

using solver::Verdict;

// Calls `each` for every world line of the file, one at a time, as the game reads them;
// `each` returns false to stop. False with the reason when the file cannot be read.
bool forEachWorld(const std::string& path, std::chrono::milliseconds bound,
                  const std::function<bool(int, const WorldLine&)>& each, std::string& error)
{
    // Comes before the reader opens the file, so a file that gives no answer within `bound` ends
    // here with a sentence and is never opened.
    if (!FileAnswer(path).waitFor(bound)) {
        error = noAnswerText(bound);
        return false;
    }
    WorldFileReader reader;
    if (!reader.open(path)) {
        error = reader.failureText();
        return false;
    }
    WorldLine line;
    // Counting starts at 1, as WELT does on the command line. When `each` stops the loop, the
    // function returns true at once, so a read failure further on in the file goes unnoticed.
    for (int n = 1; reader.readLine(line); ++n)
        if (!each(n, line))
            return true;
    // readLine ends the loop both at the end of the file and on a failure, and only failed() tells
    // them apart. A file without worlds still gives true with `each` never called, so callers have
    // to count for themselves.
    if (reader.failed()) {
        error = reader.failureText();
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
            c.file, c.answerBound,
            [&](int n, const WorldLine& l) {
                // When the wanted world is not found, the whole file has been read and `count` is
                // the number of its worlds. Asking for world 5 of a file with 3 gives "nur 3
                // Welten, keine Welt 5".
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
    // The enumerator values of Verdict are the exit status itself, so renumbering them changes
    // what a calling script sees.
    return static_cast<int>(v);
}

int solveWorlds(const Command& c, std::ostream& out, std::ostream& err)
{
    // Solves one world for both paths below: the verdict goes to `err` for every world, while
    // `out` gets nothing but recordings and, when all worlds are solved, empty lines in place of
    // missing ones.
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
    // Starts at Won and takes in each world's verdict through worst(), so the status speaks for
    // the whole file.
    Verdict all = Verdict::Won;
    int worlds = 0;
    if (!forEachWorld(
            c.file, c.answerBound,
            [&](int n, const WorldLine& l) {
                all = solver::worst(all, one(n, l.text));
                worlds = n;
                return true;
            },
            error)) {
        // Recordings of the worlds read before the failure are already on `out`; the status is 2
        // whatever their verdicts were.
        err << c.file << ": " << error << "\n";
        return 2;
    }
    // Without this check `all` would still be Won, and a file without worlds would end with the
    // status of a win.
    if (worlds == 0) {
        err << c.file << ": Die Datei enthält keine Welt.\n";
        return 2;
    }
    return status(all);
}

// Fills with spaces up to `width` bytes, not letters: pad("12", 5) gives three spaces and "12",
// and with `right` false the spaces follow. A text that is already as wide comes back uncut and
// pushes the columns after it to the right.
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

// One row of the report and the time it may take: --time bounds the whole row, each part of it
// getting what the parts before it left (0: no limit).
class RowClock {
public:
    // The time runs from construction, so the clock has to be made right before the first part of
    // its row. The steady clock keeps a change of the system time out of the sum.
    explicit RowClock(double seconds) : seconds_(seconds), begun_(std::chrono::steady_clock::now()) {}
    // The options of the next part, with the time left; false when none is left.
    bool next(const solver::Options& options, solver::Options& part) const
    {
        // Overwrites all of `part`, its goal included, so callers set the goal after this call and
        // not before.
        part = options;
        if (seconds_ <= 0)
            return true;
        // With --time 60 and 45 seconds gone, the next part gets 15. A rest of exactly 0 counts as
        // none left, because 0 seconds stands for no limit.
        part.limits.seconds =
            seconds_ - std::chrono::duration<double>(std::chrono::steady_clock::now() - begun_).count();
        return part.limits.seconds > 0;
    }

private:
    double seconds_;
    std::chrono::steady_clock::time_point begun_;
};

// The fewest ticks of a world that can be won, if the search gets through within its limits;
// with the states and seconds of both searches.
solver::Result bestWin(const std::string& line, const solver::Options& options, const RowClock& clock)
{
    // Two searches share the row's time. The one for any win settles the verdict and leaves a win
    // to fall back on; the one for the fewest ticks gets only the time that is left.
    solver::Options fast;
    clock.next(options, fast);
    fast.goal = solver::Goal::AnyWin;
    solver::Result r = solver::solve(line, fast);
    solver::Options fewest;
    // Without a win there is nothing to shorten, and without time left the first win stands as it
    // is.
    if (r.verdict != Verdict::Won || !clock.next(options, fewest))
        return r;
    fewest.goal = solver::Goal::Fewest;
    solver::Result best = solver::solve(line, fewest);
    // The effort of both searches is added up before choosing, so the row shows the full cost
    // whichever win is returned: 1000 and 9000 states are reported as 10000.
    best.states += r.states;
    best.seconds += r.seconds;
    // The second search may stop at a limit or come back with a longer win. If the first win has
    // 40 ticks and the second 43, the first is kept; at equal ticks the second is returned.
    if (best.verdict != Verdict::Won || best.ticks > r.ticks) {
        r.states = best.states;
        r.seconds = best.seconds;
        return r;
    }
    return best;
}

// The figures of a won world: steps, closeness, first steps and forgiveness of `measured`;
// what the time left does not reach is "-", and `cut` says so.
std::string wonColumns(const std::string& line, const solver::Result& r, const std::string& measured,
                       const solver::Options& options, const RowClock& clock, bool& cut)
{
    // Closeness, ticks and steps come from the win in `r`, even when `measured` is a recorded win
    // from --wins; only the forgiveness below uses `measured`.
    const solver::Closeness near = solver::closeness(line, r.recording);
    // The tick count carries a "*" when it is not proven to be the fewest, otherwise a space, so
    // the digits stay aligned. The widths here and below must match the header and the row of
    // dashes in report().
    std::string columns = pad(std::to_string(r.ticks) + (r.fewest ? " " : "*"), 6) +
                          pad(std::to_string(r.steps), 9) + pad(std::to_string(near.ticks[0]), 5) +
                          pad(std::to_string(near.ticks[1]), 5) + pad(std::to_string(near.ticks[2]), 5);
    solver::Options part;
    cut = !clock.next(options, part);
    if (cut)
        return columns + pad("-", 6) + pad("-", 9) + pad("-", 6) + pad("-", 6) + pad("-", 6) + pad("-", 6);
    part.goal = solver::Goal::AnyWin;
    const solver::FirstMoves first = solver::firstMoves(line, part);
    columns += pad(std::to_string(first.possible), 6) + pad(std::to_string(first.lost), 9) +
               pad(std::to_string(first.open), 6);
    // Asks the clock again, since firstMoves has used up some of the time. `f` stays at its
    // defaults if nothing is left, and those are not printed because `cut` is set.
    cut = !clock.next(options, part);
    solver::Forgiveness f;
    if (!cut) {
        part.goal = solver::Goal::AnyWin;
        f = solver::forgiveness(line, measured, part);
        // A measurement that broke off on its own counts as cut too; its partial figures are
        // replaced by dashes.
        cut = f.cut;
    }
    if (cut)
        return columns + pad("-", 6) + pad("-", 6) + pad("-", 6);
    return columns + pad(solver::percent(f.lateWins, f.late), 6) +
           pad(solver::percent(f.earlyWins, f.early), 6) + pad(solver::percent(f.saved(), f.slips()), 6);
}

int report(const Command& c, std::ostream& out, std::ostream& err)
{
    std::string error;
    // The recorded wins are read alongside the worlds, one at a time; a first pass finds out
    // whether they can be read at all, keeping none of them.
    RecordingReader recordings;
    if (!c.wins.empty()) {
        if (!FileAnswer(c.wins).waitFor(c.answerBound)) {
            error = noAnswerText(c.answerBound);
        } else {
            // The trial pass has a reader of its own, so `recordings` still begins at the first
            // line afterwards. A broken file of wins is thus reported before the table's header is
            // written.
            RecordingReader all;
            if (all.open(c.wins))
                while (all.skip()) {
                }
            error = all.error();
        }
        if (error.empty() && !recordings.open(c.wins))
            error = recordings.error();
        if (!error.empty()) {
            err << c.wins << ": " << error << "\n";
            return 2;
        }
    }
    out << "Welt Urteil          Ticks Schritte Nah1 Nah2 Nah3 Erste Verloren Offen  Spät  Früh  Plan"
           "  Zustände   Sek.\n";
    Verdict all = Verdict::Won;
    bool unproven = false, anyCut = false;
    int worlds = 0;
    std::string recorded;
    bool recordingsLeft = !c.wins.empty();
    const bool ok = forEachWorld(
        c.file, c.answerBound,
        [&](int n, const WorldLine& l) {
            worlds = n;
            // One recording is read per world, won or not, so that line n stays with world n: if
            // world 2 has no win, its recording is dropped and world 3 still gets the third. Once
            // next() returns false it is not called again, and the remaining worlds are measured
            // with their own wins.
            const bool haveRecording = recordingsLeft && (recordingsLeft = recordings.next(recorded));
            const RowClock clock(c.options.limits.seconds);
            const solver::Result r = bestWin(l.text, c.options, clock);
            all = solver::worst(all, r.verdict);
            const std::string word = verdictWord(r.verdict);
            // "lädt nicht" has a two-byte letter: one more byte for the same width.
            std::string line =
                pad(std::to_string(n), 4) + " " + pad(word, 16 + (r.verdict == Verdict::DoesNotLoad), false);
            if (r.verdict == Verdict::Won) {
                unproven = unproven || !r.fewest;
                bool cut = false;
                line += wonColumns(l.text, r, haveRecording ? recorded : r.recording, c.options, clock, cut);
                anyCut = anyCut || cut;
            } else {
                // The same eleven widths as in wonColumns, so that the states and seconds stay in
                // their columns.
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
    // A footnote appears only when its case occurred. The dashes of worlds without a win do not
    // set `anyCut`, as their verdict already explains them.
    if (unproven)
        out << "* nicht bewiesen, dass kein Sieg kürzer ist (eine Grenze war erreicht)\n";
    if (anyCut)
        out << "- nicht gemessen: die Zeitgrenze der Zeile (--time) war erreicht\n";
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
    // Only a win that ends exactly with the recording gives 0. Input that cannot be played gives
    // 2, and every other ending, a loss among them, gives 1.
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
    // No frames at all means that the world did not load; the reason is worked out anew from the
    // line.
    if (all.empty()) {
        out << "lädt nicht: " << lineProblemText(lineProblem(line)) << "\n";
        return 2;
    }
    // Nine characters, indexed by cell code. The `% 9` keeps the index inside them, so a code of
    // 10 would show as "#".
    static const char shown[] = ".#$%@DGO*";
    for (const auto& f : all) {
        out << "Tick " << f.tick << "\n";
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x)
                out << shown[f.codes[static_cast<std::size_t>(cellIndex(x, y))] % 9];
            out << "\n";
        }
    }
    // Played a second time just for the closing line. An ending other than a win or a loss prints
    // nothing, and the status is 0 in each case, because showing the field is all that was asked.
    const ReplayOutcome r = replayWorld(line, c.recording);
    if (r.won() || r.result == ReplayResult::Lost)
        out << replayResultText(r.result) << "\n";
    return 0;
}

}  // namespace

// Does not look at `c.help`; the caller has to deal with that first, as such a command may have no
// file.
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
