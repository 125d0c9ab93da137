// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver/solver.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <unordered_set>

#include "game/rules/recording.h"
#include "game/solver/solver_engine.h"
#include "game/solver/solver_estimate.h"
#include "game/solver/solver_search.h"

namespace kemuret::solver {

using detail::Estimate;
using detail::kFar;
using detail::kStepChar;
using detail::missingPiece;
using detail::react;
using detail::searchFrom;

// Decides whether a world can be won and takes figures from recordings, by playing an Engine
// loaded from the world line. solve() tries the cheap answers first: load the line, look for a
// missing piece, compare walking distances, play the reaction ticks, and then hand the state to
// searchFrom. forgiveness() and firstMoves() run that same search on shifted recordings and on
// single first steps, while closeness(), patrols() and frames() just play characters and read the
// state. An Engine carries the play state along, so separate lines of play need a fresh or
// restored one.
Verdict worst(Verdict a, Verdict b)
{
    auto rank = [](Verdict v) {
        switch (v) {
            case Verdict::Won: return 0;
            case Verdict::NoWin: return 1;
            case Verdict::DoesNotLoad: return 2;
            case Verdict::Unknown: return 3;
        }
        return 3;
    };
    return rank(a) >= rank(b) ? a : b;
}

namespace {

// Would the world be won without its guards? That tells a guard's plug from a dead end.
void askWithoutGuards(std::string_view line, const Options& o, double secondsLeft, Result& r)
{
    std::string calm(line.substr(0, std::min<std::size_t>(line.size(), kCells)));
    for (char& c : calm)
        if (c == '6')
            c = '0';
    Options quick = o;
    quick.goal = Goal::AnyWin;
    quick.limits.memoryBytes /= 4;
    if (o.limits.seconds > 0) {
        quick.limits.seconds = std::min(o.limits.seconds / 4, secondsLeft);
        if (quick.limits.seconds < 0.001)
            return;  // no time left to ask
    }
    const Result without = solve(calm, quick);
    if (without.verdict == Verdict::Won)
        r.reason.withoutGuards = Reason::WithoutGuards::Won;
    else if (without.verdict == Verdict::NoWin)
        r.reason.withoutGuards = Reason::WithoutGuards::NoWin;
}

// The memory a search gave back goes back to the system, so that the next world of a long run
// starts where the first did.
void giveBackMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

Result searchWorld(std::string_view line, const Options& o)
{
    const auto begun = std::chrono::steady_clock::now();
    Result r;
    Engine engine;
    if (!engine.start(line)) {
        r.verdict = Verdict::DoesNotLoad;
        r.reason.kind = Reason::NotLoaded;
        r.reason.load = lineProblem(line);
        return r;
    }
    const WorldState start = engine.state();
    if (const Reason::Kind missing = missingPiece(start); missing != Reason::None) {
        r.verdict = Verdict::NoWin;
        r.reason.kind = missing;
        return r;
    }
    if (Estimate(start).steps(start) >= kFar) {
        r.verdict = Verdict::NoWin;
        r.reason.kind =
            Estimate(start, false).steps(start) >= kFar ? Reason::WallsCutOff : Reason::StuckPiecesCutOff;
        return r;
    }
    const int reaction = std::max(o.player.reaction, 0);
    int caughtAt = 0;
    if (!react(engine, reaction, caughtAt)) {
        r.verdict = Verdict::NoWin;
        r.reason.kind = Reason::CaughtBeforeFirstStep;
        r.reason.ticks = caughtAt;
        return r;
    }
    const WorldState afterReaction = engine.state();
    r = searchFrom(engine, afterReaction, reaction, o, -1, 1.0);
    if (r.verdict == Verdict::NoWin && start.guardCount > 0) {
        const double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        askWithoutGuards(line, o, o.limits.seconds - used, r);
    }
    return r;
}

}  // namespace

// searchWorld is a call of its own so that its engine and other locals are gone before
// giveBackMemory runs; memory still in use could not go back.
Result solve(std::string_view line, const Options& o)
{
    Result r = searchWorld(line, o);
    giveBackMemory();
    return r;
}

// Gives the tick of the catch. 0 means either that the hero outlives the reaction ticks or that
// the world does not load.
int caughtBeforeFirstStep(std::string_view line, int reaction)
{
    Engine engine;
    int caughtAt = 0;
    if (!engine.start(line) || react(engine, std::max(reaction, 0), caughtAt))
        return 0;
    return caughtAt;
}

namespace {

// A slip of the recording and where it has happened in full: the step moved across one tick.
struct Slip {
    std::string recording;
    std::size_t done = 0;  // characters played once the slip is over
};

// Hands every slip of `r` to `each`, one at a time (a long recording has as many as it has
// steps, each as long as itself), until `each` says false; false then.
template <typename Each>
bool forEachSlip(std::string_view r, bool later, int reaction, Each&& each)
{
    Slip slip;
    std::size_t ticksBefore = 0;  // ticks before character i
    for (std::size_t i = 0; i < r.size(); ticksBefore += r[i] == '.', ++i) {
        if (r[i] == '.')
            continue;
        std::size_t tick = 0;
        if (later) {
            tick = r.find('.', i);
            if (tick == std::string_view::npos)
                continue;  // the last step wins the world: there is no later for it
            slip.done = tick + 1;
        } else {
            tick = i == 0 ? std::string_view::npos : r.rfind('.', i - 1);
            // ticksBefore - 1 ticks stand before the tick the step moves across.
            if (tick == std::string_view::npos || static_cast<int>(ticksBefore) - 1 < reaction)
                continue;  // before the player has seen the world
            slip.done = i + 1;
        }
        slip.recording.assign(r);
        slip.recording.erase(i, 1);
        slip.recording.insert(tick, 1, r[i]);
        if (!each(slip))
            return false;
    }
    return true;
}

}  // namespace

Forgiveness forgiveness(std::string_view line, std::string_view recording, const Options& o)
{
    Forgiveness f;
    constexpr int kAnySteps = 1 << 20;
    Options replan = o;
    replan.goal = Goal::AnyWin;
    // Bounded by memory alone, so that the figures are the same on every machine.
    replan.limits.memoryBytes = std::clamp<std::size_t>(o.limits.memoryBytes / 64, 128 << 10, 512 << 10);
    replan.limits.seconds = 0;
    const auto begun = std::chrono::steady_clock::now();
    const auto timeIsUp = [&] {
        return o.limits.seconds > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() >=
                   o.limits.seconds;
    };
    bool loads = true;
    for (const bool later : {true, false}) {
        const bool whole =
            forEachSlip(recording, later, std::max(o.player.reaction, 0), [&](const Slip& slip) {
                if (timeIsUp()) {
                    f.cut = true;
                    return false;
                }
                Engine engine;
                if (!engine.start(line))
                    return loads = false;
                // A slip may put one step more between two ticks than the player makes on purpose.
                const ReplayOutcome played = kemuret::replay(engine.game(), slip.recording, kAnySteps);
                const bool wins = played.won();  // the last step a tick early wins a tick early
                bool saved = wins;
                if (!wins) {
                    Engine again;
                    again.start(line);
                    const std::string_view prefix = std::string_view(slip.recording).substr(0, slip.done);
                    const ReplayOutcome part = kemuret::replay(again.game(), prefix, kAnySteps);
                    if (part.won())
                        saved = true;
                    else if (part.result == ReplayResult::Unfinished) {
                        const auto ticks = static_cast<int>(std::count(prefix.begin(), prefix.end(), '.'));
                        // Played on from here, one tick at a time as always.
                        const WorldState at = again.state();
                        saved = searchFrom(again, at, ticks, replan, -1, 1.0).verdict == Verdict::Won;
                    }
                }
                (later ? f.late : f.early) += 1;
                (later ? f.lateWins : f.earlyWins) += wins;
                (later ? f.lateSaved : f.earlySaved) += saved;
                return true;
            });
        if (!whole)
            break;
    }
    giveBackMemory();
    return f;
}

std::string percent(int part, int whole)
{
    if (whole <= 0)
        return "-";
    return std::to_string(part * 100 / whole) + " %";
}

FirstMoves firstMoves(std::string_view line, const Options& o)
{
    FirstMoves f;
    Engine engine;
    if (!engine.start(line))
        return f;
    if (missingPiece(engine.state()) != Reason::None)
        return f;
    const int reaction = std::max(o.player.reaction, 0);
    int caughtAt = 0;
    if (!react(engine, reaction, caughtAt))
        return f;
    const WorldState start = engine.state();
    for (int d = 0; d < 4; ++d) {
        engine.put(start);
        const auto step = engine.act(kStepChar[d]);
        if (step == Engine::Played::Blocked)
            continue;
        ++f.possible;
        if (step == Engine::Played::Won)
            continue;
        if (step == Engine::Played::Lost) {
            ++f.lost;
            continue;
        }
        const Result r = searchFrom(engine, start, reaction, o, d, 0.25);
        if (r.verdict == Verdict::NoWin)
            ++f.lost;
        else if (r.verdict == Verdict::Unknown)
            ++f.open;
    }
    return f;
}

Closeness closeness(std::string_view line, std::string_view recording)
{
    Closeness c;
    Engine engine;
    if (!engine.start(line))
        return c;
    for (char ch : recording) {
        if (engine.act(ch) != Engine::Played::Going || ch != '.')
            continue;
        const WorldState& s = engine.state();
        int nearest = 4;
        for (int g = 0; g < s.guardCount; ++g) {
            const int d = s.guards[g].heading;
            for (int k = 1; k <= 3; ++k) {
                const int x = s.guards[g].x + k * headingDx(d), y = s.guards[g].y + k * headingDy(d);
                if (x == s.hero.x && y == s.hero.y) {
                    nearest = std::min(nearest, k);
                    break;
                }
                if (s.area(x, y) != Empty)
                    break;
            }
        }
        for (int k = nearest; k <= 3; ++k) ++c.ticks[k - 1];
    }
    return c;
}

std::vector<std::vector<int>> patrols(std::string_view line)
{
    Engine engine;
    if (!engine.start(line))
        return {};
    const WorldState start = engine.state();
    std::vector<std::vector<int>> cells(static_cast<std::size_t>(start.guardCount));
    std::vector<std::array<bool, kCells>> seen(cells.size());
    auto note = [&](const WorldState& s) {
        for (int g = 0; g < s.guardCount; ++g) {
            const int i = cellIndex(s.guards[g].x, s.guards[g].y);
            if (!seen[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)]) {
                seen[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)] = true;
                cells[static_cast<std::size_t>(g)].push_back(i);
            }
        }
    };
    note(start);
    // Until the guards stand as they stood before: from then on they go round the same loop.
    std::unordered_set<std::string> configurations;
    auto configuration = [](const WorldState& s) {
        std::string k;
        for (int g = 0; g < s.guardCount; ++g) {
            k += static_cast<char>(s.guards[g].x);
            k += static_cast<char>(s.guards[g].y);
            k += static_cast<char>(s.guards[g].heading);
        }
        return k;
    };
    configurations.insert(configuration(start));
    for (int t = 0; t < 100000; ++t) {
        if (engine.act('.') != Engine::Played::Going)
            break;  // a guard meets the hero: from here on nothing is as before
        note(engine.state());
        if (!configurations.insert(configuration(engine.state())).second)
            break;
    }
    return cells;
}

std::vector<Frame> frames(std::string_view line, std::string_view recording)
{
    Engine engine;
    if (!engine.start(line))
        return {};
    std::vector<Frame> out;
    auto take = [&](int tick) {
        Frame f;
        f.tick = tick;
        for (int i = 0; i < kCells; ++i)
            f.codes[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(engine.state().area(i % kColumns, i / kColumns));
        out.push_back(f);
    };
    take(0);
    int tick = 0;
    for (char c : recording) {
        const auto o = engine.act(c);
        if (o == Engine::Played::Won || o == Engine::Played::Lost)
            break;
        if (c == '.')
            take(++tick);
    }
    return out;
}

}  // namespace kemuret::solver
