// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's search: best first over states of the real game, a quick coarse look before it.
#include "game/solver/solver_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "game/solver/solver_estimate.h"
#include "game/solver/solver_key.h"
#include "game/solver/solver_store.h"

namespace kemuret::solver::detail {

void appendMove(std::string& out, std::uint8_t m)
{
    const int count = m & 3;
    if (count >= 1)
        out += kStepChar[(m >> 2) & 3];
    if (count >= 2)
        out += kStepChar[(m >> 4) & 3];
}

std::string megabytes(std::size_t bytes)
{
    return std::to_string((bytes + (1 << 19)) >> 20) + " MB";
}

std::string count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---------------------------------------------------------------- the search

namespace {

struct SearchSetup {
    const PlayerModel& player;
    const Limits& limits;
    Goal goal;
    bool coarse = false;   // tell states apart without the forest: quicker, proves nothing
    int forcedFirst = -1;  // when 0..3: the first move after the start begins with this step
    std::size_t memoryBytes = 0;
    double seconds = 0;
};

class Search {
public:
    Search(Engine& engine, const WorldState& start, int startTicks, const SearchSetup& setup)
        : engine_(engine),
          setup_(setup),
          forestMatters_(start.guards > 0 || hasStone(start)),
          codec_(start, std::max(setup.player.pace, 1), forestMatters_),
          estimate_(start),
          store_(codec_.bytes(), setup.coarse ? codec_.coarseBytes() : codec_.bytes(), setup.memoryBytes),
          start_(start),
          startTicks_(startTicks)
    {
    }

    Result run()
    {
        const auto begun = std::chrono::steady_clock::now();
        Result r;
        const PlayerModel& p = setup_.player;
        const int pace = std::max(p.pace, 1);
        const int perTick = pace > 1 ? 1 : std::clamp(p.perTick, 1, 2);
        std::vector<std::uint8_t> key(codec_.bytes());
        codec_.encode(start_, 0, key.data());
        Open open;
        const auto startTicks = static_cast<std::uint32_t>(startTicks_);
        const std::uint32_t root = setup_.forcedFirst >= 0
                                       ? store_.keep(key.data(), startTicks)
                                       : store_.add(key.data(), Store::kNone, 0, startTicks);
        open.push(0, root);
        bool won = false;
        std::uint32_t winFrom = 0;
        std::uint8_t winMove = 0;
        std::uint32_t winTicks = std::numeric_limits<std::uint32_t>::max();
        std::size_t peak = 0;
        std::size_t expanded = 0;
        bool full = false;
        WorldState s, a;
        auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        };
        auto lowerTicks = [&](const WorldState& st, int cooldown) {
            const int lb = estimate_.steps(st);
            if (lb >= kFar)
                return kFar;
            if (pace > 1)
                return std::max(0, (lb - 1) * pace + cooldown);
            return std::max(0, (lb + perTick - 1) / perTick - 1);
        };
        auto priority = [&](std::uint32_t ticks, const WorldState& st, int lower) {
            const int g = static_cast<int>(ticks) - startTicks_;
            if (setup_.goal == Goal::Fewest)
                return g + lower;
            return g + 3 * lower + 10 * estimate_.coinsLeft(st);
        };

        while (!open.empty()) {
            if (won && (setup_.goal == Goal::AnyWin ||
                        static_cast<std::uint32_t>(open.lowest() + startTicks_) >= winTicks))
                break;
            const std::uint32_t node = open.pop();
            int cooldown = 0;
            codec_.decode(store_.key(node), s, cooldown);
            const std::uint32_t ticks = store_.ticks(node);
            if (won && ticks >= winTicks)
                continue;
            ++expanded;
            const bool mayStep = cooldown == 0;
            const int firstOnly = node == root ? setup_.forcedFirst : -1;
            // Every way through one tick interval: 0, 1 or 2 steps, then the tick; from `from`,
            // or from where the game stands when that is null (a put costs a state copy).
            auto tryTick = [&](const WorldState* from, std::uint8_t move, int cool) {
                if (from)
                    engine_.put(*from);
                if (engine_.act('.') != Engine::Outcome::Going)
                    return;
                const int nextCool = cool > 0 ? cool - 1 : 0;
                codec_.encode(engine_.state(), nextCool, key.data());
                const std::uint32_t n = store_.add(key.data(), node, move, ticks + 1,
                                                   setup_.goal == Goal::Fewest && !setup_.coarse);
                if (n == Store::kFull)
                    full = true;
                if (n == Store::kNone || n == Store::kFull)
                    return;
                const int lower = lowerTicks(engine_.state(), nextCool);
                if (lower >= kFar)
                    return;  // a coin or the door is out of reach for good
                open.push(priority(ticks + 1, engine_.state(), lower), n);
            };
            auto win = [&](std::uint8_t move) {
                if (!won || ticks < winTicks) {
                    won = true;
                    winFrom = node;
                    winMove = move;
                    winTicks = ticks;
                }
            };
            if (firstOnly < 0)
                tryTick(&s, packMove(0, 0, 0), cooldown);
            if (mayStep) {
                for (int d1 = 0; d1 < 4; ++d1) {
                    if (firstOnly >= 0 && d1 != firstOnly)
                        continue;
                    engine_.put(s);
                    const auto o1 = engine_.act(kStepChar[d1]);
                    if (o1 == Engine::Outcome::Won) {
                        win(packMove(1, d1, 0));
                        continue;
                    }
                    if (o1 != Engine::Outcome::Going)
                        continue;
                    const int cool = pace > 1 ? pace : 0;
                    if (perTick < 2) {
                        tryTick(nullptr, packMove(1, d1, 0), cool);
                        continue;
                    }
                    a = engine_.state();
                    tryTick(nullptr, packMove(1, d1, 0), cool);
                    for (int d2 = 0; d2 < 4; ++d2) {
                        engine_.put(a);
                        const auto o2 = engine_.act(kStepChar[d2]);
                        if (o2 == Engine::Outcome::Won) {
                            win(packMove(2, d1, d2));
                            continue;
                        }
                        if (o2 != Engine::Outcome::Going)
                            continue;
                        tryTick(nullptr, packMove(2, d1, d2), 0);
                    }
                }
            }
            if (full || (expanded & 255) == 0) {
                const std::size_t bytes = store_.bytes() + open.bytes();
                peak = std::max(peak, bytes);
                const double t = elapsed();
                if (setup_.limits.progress)
                    setup_.limits.progress({store_.size(), bytes, t});
                if (setup_.limits.cancel && setup_.limits.cancel->load()) {
                    r.why = "Die Suche wurde abgebrochen.";
                    break;
                }
                if (full || bytes > setup_.memoryBytes) {
                    r.why = "Die Speichergrenze von " + megabytes(setup_.memoryBytes) + " ist nach " +
                            count(store_.size(), "Zustand", "Zuständen") + " erreicht.";
                    break;
                }
                if (setup_.seconds > 0 && t > setup_.seconds) {
                    r.why = "Die Zeitgrenze von " + seconds(setup_.seconds) + " ist nach " +
                            count(store_.size(), "Zustand", "Zuständen") + " erreicht.";
                    break;
                }
            }
        }
        r.states = store_.size();
        r.bytes = std::max(peak, store_.bytes() + open.bytes());
        r.seconds = elapsed();
        if (won) {
            r.verdict = Verdict::Won;
            r.recording = path(winFrom);
            appendMove(r.recording, winMove);
            r.ticks = static_cast<int>(winTicks);
            for (char c : r.recording) r.steps += c != '.';
            // Stopped for no limit: either the goal was any win, or nothing shorter is left.
            r.fewest = setup_.goal == Goal::Fewest && !setup_.coarse && r.why.empty();
            r.why.clear();
        } else if (r.why.empty()) {
            if (setup_.coarse) {
                r.verdict = Verdict::Unknown;
                r.why = "Die grobe Suche hat nichts gefunden.";
            } else {
                r.verdict = Verdict::NoWin;
                r.why = "Alle erreichbaren Zustände sind durchsucht (" + std::to_string(store_.size()) + ").";
            }
        } else {
            r.verdict = Verdict::Unknown;
        }
        return r;
    }

    static std::string seconds(double s)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, s == std::floor(s) ? "%.0f s" : "%.1f s", s);
        return buf;
    }

private:
    static bool hasStone(const WorldState& s)
    {
        for (int i = 0; i < kCells; ++i)
            if (s.area(i % kColumns, i / kColumns) == Stone)
                return true;
        return false;
    }

    std::string path(std::uint32_t n) const
    {
        std::vector<std::uint8_t> moves;
        while (store_.parent(n) != Store::kNone) {
            moves.push_back(store_.move(n));
            n = store_.parent(n);
        }
        std::string out(static_cast<std::size_t>(startTicks_), '.');
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            appendMove(out, *it);
            out += '.';
        }
        return out;
    }

    Engine& engine_;
    SearchSetup setup_;
    bool forestMatters_;
    KeyCodec codec_;
    Estimate estimate_;
    Store store_;
    WorldState start_;
    int startTicks_;
};

}  // namespace

std::string missingPiece(const WorldState& s)
{
    if (!s.hasHero)
        return "Die Welt hat keinen Helden.";
    if (!s.hasDoor)
        return "Die Welt hat keine Tür.";
    if (s.coins == 0)
        return "Die Welt hat keine Münze, die Tür geht nie auf.";
    return {};
}

bool react(Engine& engine, int ticks, int& caughtAt)
{
    for (int t = 0; t < ticks; ++t) {
        if (engine.act('.') != Engine::Outcome::Going) {
            caughtAt = t + 1;
            return false;
        }
    }
    return true;
}

Result searchFrom(Engine& engine, const WorldState start, int startTicks, const Options& o, int forcedFirst,
                  double share)
{
    const auto begun = std::chrono::steady_clock::now();
    SearchSetup setup{o.player, o.limits, o.goal};
    setup.forcedFirst = forcedFirst;
    setup.memoryBytes = static_cast<std::size_t>(static_cast<double>(o.limits.memoryBytes) * share);
    setup.seconds = o.limits.seconds * share;
    Result coarse;
    bool triedCoarse = false;
    bool forest = false;
    for (int i = 0; i < kCells && !forest; ++i) forest = start.area(i % kColumns, i / kColumns) == Forest;
    if (o.goal == Goal::AnyWin && start.guards > 0 && forest) {
        // First a quick look that does not tell trampled forest from standing (it matters only
        // to guards and stones): it finds most wins at once; what it finds is a real win, but
        // what it misses proves nothing.
        SearchSetup quick = setup;
        quick.coarse = true;
        quick.memoryBytes = setup.memoryBytes / 4;
        quick.seconds = setup.seconds > 0 ? setup.seconds / 4 : 0;
        Search first(engine, start, startTicks, quick);
        coarse = first.run();
        triedCoarse = true;
        if (coarse.verdict == Verdict::Won)
            return coarse;
        if (o.limits.cancel && o.limits.cancel->load())
            return coarse;
    }
    const double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (setup.seconds > 0)
        setup.seconds = std::max(0.001, setup.seconds - used);
    Search exact(engine, start, startTicks, setup);
    Result r = exact.run();
    if (triedCoarse) {
        r.states += coarse.states;
        r.bytes = std::max(r.bytes, coarse.bytes);
        r.seconds += coarse.seconds;
    }
    return r;
}

}  // namespace kemuret::solver::detail
