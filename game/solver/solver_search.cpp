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
#include "game/solver/solver_field.h"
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

// ---------------------------------------------------------------- the search

namespace {

struct SearchSetup {
    const PlayerModel& player;
    const Limits& limits;
    Goal goal;
    bool coarse = false;  // tell states apart without the forest: quicker, proves nothing
    // Merge states that differ only in forest, leaving it open, and play on both ways where
    // the game reads such a cell: a search of more than the game can do, so that no win of the
    // game takes fewer ticks than it finds; its wins count when the game plays them through.
    bool mergeForest = false;
    int forcedFirst = -1;  // when 0..3: the first move after the start begins with this step
    std::size_t memoryBytes = 0;
    double seconds = 0;             // what this search may still take
    double saidSeconds = 0;         // the limit as the caller gave it, for the messages
    const Result* known = nullptr;  // Fewest: a win already found, to be beaten
};

using Clock = std::chrono::steady_clock;

double since(Clock::time_point begun)
{
    return std::chrono::duration<double>(Clock::now() - begun).count();
}

std::array<int, kCells> codes(const WorldState& s)
{
    std::array<int, kCells> c{};
    for (int i = 0; i < kCells; ++i) c[static_cast<std::size_t>(i)] = s.area(i % kColumns, i / kColumns);
    return c;
}

class Search {
public:
    Search(Engine& engine, const WorldState& start, int startTicks, const SearchSetup& setup)
        : engine_(engine),
          setup_(setup),
          pace_(std::max(setup.player.pace, 1)),
          perTick_(pace_ > 1 ? 1 : std::clamp(setup.player.perTick, 1, 2)),
          fewest_(setup.goal == Goal::Fewest),
          merged_(setup.mergeForest && fewest_ && !setup.coarse),
          // Where the key of a state is not all of it, the way kept to it need not lead to it.
          checkWins_(fewest_ && (setup.coarse || merged_)),
          codec_(start, pace_, forestThatMatters(codes(start)), merged_),
          estimate_(start),
          store_(codec_.bytes(), setup.coarse || merged_ ? codec_.coarseBytes() : codec_.bytes(),
                 setup.memoryBytes),
          // Merged: the ways of fewer ticks first among equals, so that a state is reached by
          // most of its ways before it is taken, and widened less often after.
          open_(merged_ ? kTies : 1),
          key_(codec_.bytes()),
          start_(start),
          startTicks_(startTicks)
    {
        if (setup.known && setup.known->verdict == Verdict::Won)
            winTicks_ = static_cast<std::uint32_t>(setup.known->ticks);
        if (merged_)
            store_.mergeForest(codec_.coarseBytes(), codec_.forestBytes());
    }

    Result run()
    {
        begun_ = Clock::now();
        codec_.encode(start_, 0, key_.data());
        const auto startTicks = static_cast<std::uint32_t>(startTicks_);
        root_ = setup_.forcedFirst >= 0 ? store_.keep(key_.data(), startTicks)
                                        : store_.add(key_.data(), Store::kNone, 0, startTicks);
        open_.push(0, root_);
        queued_.assign(store_.size(), false);
        queued_[root_] = true;
        Result r;
        while (!open_.empty()) {
            if (fewest_ ? bound() >= winTicks_ : won_)
                break;
            floor_ = open_.lowest();
            const std::uint32_t node = open_.pop();
            if (!queued_[node])
                continue;  // taken already, from a place further up in the list
            queued_[node] = false;
            if (store_.ticks(node) < winTicks_)
                expand(node);
            if ((full_ || tooOpen_ || (++expanded_ & 31) == 1) && overLimit(r.reason))
                break;
        }
        return finish(r);
    }

    int looseTicks() const
    {
        return looseWin_ < kNoTicks ? static_cast<int>(looseWin_) : std::numeric_limits<int>::max();
    }

    // Whether the merged search leaves the proof to the exact one: it found a win the game
    // does not play through, shorter than any it does, or too many guards faced open forest.
    bool leavesProof() const { return looseWin_ < winTicks_ || tooOpen_; }

private:
    static constexpr int kTies = 128;
    static constexpr int kMostFaced = 8;  // open forest cells faced in one tick
    static constexpr std::uint32_t kNoTicks = std::numeric_limits<std::uint32_t>::max();

    // No win through the open states can take fewer ticks than this.
    std::uint32_t bound() { return static_cast<std::uint32_t>(open_.lowest() + startTicks_); }

    // After a stop: no win left unsearched is shorter. A win through a state is one through its
    // parent, so the last state taken bounds the ones a full store had to drop.
    int lowerBound() { return std::min({static_cast<int>(bound()), floor_ + startTicks_, looseTicks()}); }

    int lowerTicks(const WorldState& st, int cooldown) const
    {
        const int lb = estimate_.steps(st);
        if (lb >= kFar)
            return kFar;
        if (pace_ > 1)
            return std::max(0, (lb - 1) * pace_ + cooldown);
        return std::max(0, (lb + perTick_ - 1) / perTick_ - 1);
    }

    // Every way through one tick interval from `node`: no step, one or two steps, then the tick.
    void expand(std::uint32_t node)
    {
        int cooldown = 0;
        codec_.decode(store_.key(node), s_, cooldown, merged_ ? &sOpen_ : nullptr);
        const int firstOnly = node == root_ ? setup_.forcedFirst : -1;
        if (firstOnly < 0)
            tick(node, &s_, sOpen_, packMove(0, 0, 0), cooldown);
        if (cooldown != 0)
            return;
        for (int d1 = 0; d1 < 4; ++d1) {
            if (firstOnly >= 0 && d1 != firstOnly)
                continue;
            if (intoGuard(s_, d1))
                continue;
            putForStep(s_, sOpen_, d1, aOpen_);
            const auto o1 = engine_.act(kStepChar[d1]);
            if (o1 == Engine::Played::Won)
                win(node, packMove(1, d1, 0));
            if (o1 != Engine::Played::Going)
                continue;
            if (perTick_ < 2) {
                tick(node, nullptr, aOpen_, packMove(1, d1, 0), pace_ > 1 ? pace_ : 0);
                continue;
            }
            a_ = engine_.state();
            tick(node, nullptr, aOpen_, packMove(1, d1, 0), 0);
            for (int d2 = 0; d2 < 4; ++d2) {
                if ((firstOnly < 0 && sameAsAnother(d1, d2)) || intoGuard(a_, d2))
                    continue;
                putForStep(a_, aOpen_, d2, bOpen_);
                const auto o2 = engine_.act(kStepChar[d2]);
                if (o2 == Engine::Played::Won)
                    win(node, packMove(2, d1, d2));
                else if (o2 == Engine::Played::Going)
                    tick(node, nullptr, bOpen_, packMove(2, d1, d2), 0);
            }
        }
    }

    // Two steps that end where another move of this expansion ends, with the field as it
    // leaves: back to where he stood over an empty cell (as no step), or round the corner over
    // two empty cells onto one without a stone (as the other order). The state after the tick
    // is the same, so it is left out.
    bool sameAsAnother(int d1, int d2) const
    {
        auto plain = [&](int dx, int dy) {
            const int x = s_.hero.x + dx, y = s_.hero.y + dy;
            return x >= 0 && x < kColumns && y >= 0 && y < kRows && s_.area(x, y) == Empty;
        };
        const int dx1 = headingDx(d1), dy1 = headingDy(d1), dx2 = headingDx(d2), dy2 = headingDy(d2);
        if (d2 == (d1 + 2) % 4)
            return plain(dx1, dy1);
        if (d2 >= d1)
            return false;
        const int x = s_.hero.x + dx1 + dx2, y = s_.hero.y + dy1 + dy2;
        return plain(dx1, dy1) && plain(dx2, dy2) && s_.area(x, y) != Stone;
    }

    // Puts `from` into the game for a hero step in `heading`. A step reads forest left open
    // where the hero walks (he walks through either way and tramples it) and where he pushes
    // a stone (only trampled forest lets it go, and only then does the step make a difference).
    void putForStep(const WorldState& from, const Cells& open, int heading, Cells& after)
    {
        after = open;
        if (!merged_ || !from.hasHero) {
            engine_.put(from);
            return;
        }
        const int x = from.hero.x + headingDx(heading), y = from.hero.y + headingDy(heading);
        const int bx = x + headingDx(heading), by = y + headingDy(heading);
        auto openAt = [&](int cx, int cy) {
            return cx >= 0 && cx < kColumns && cy >= 0 && cy < kRows &&
                   open[static_cast<std::size_t>(cellIndex(cx, cy))];
        };
        const bool here = openAt(x, y), beyond = !here && from.area(x, y) == Stone && openAt(bx, by);
        if (!here && !beyond) {
            engine_.put(from);
            return;
        }
        settled_ = from;
        const int cx = here ? x : bx, cy = here ? y : by;
        settled_.area(cx, cy) = Empty;
        after[static_cast<std::size_t>(cellIndex(cx, cy))] = false;
        engine_.put(settled_);
    }

    // The tick after `move`: from `from`, or from where the game stands when that is null
    // (a put costs a state copy). `open`: the forest left open there; a guard facing such a
    // cell walks on and turns, one way each.
    void tick(std::uint32_t node, const WorldState* from, const Cells& open, std::uint8_t move, int cool)
    {
        if (from)
            engine_.put(*from);
        if (!merged_) {
            tickOnce(node, move, cool, nullptr);
            return;
        }
        const WorldState& now = engine_.state();
        int faced[kMaxGuards];
        int n = 0;
        for (int g = 0; g < now.guardCount; ++g) {
            const int d = now.guards[g].heading;
            const int x = now.guards[g].x + headingDx(d), y = now.guards[g].y + headingDy(d);
            if (d < Up || d > Left || x < 0 || x >= kColumns || y < 0 || y >= kRows)
                continue;
            const int c = cellIndex(x, y);
            if (open[static_cast<std::size_t>(c)] && std::find(faced, faced + n, c) == faced + n)
                faced[n++] = c;
        }
        if (n == 0) {
            tickOnce(node, move, cool, &open);
            return;
        }
        if (n > kMostFaced) {
            tooOpen_ = true;  // the ways to play it on grow as 2^n
            return;
        }
        tickFrom_ = now;
        tickOpen_ = open;
        for (int k = 0; k < n; ++k) tickOpen_[static_cast<std::size_t>(faced[k])] = false;
        for (int ways = 0; ways < (1 << n); ++ways) {
            settled_ = tickFrom_;
            for (int k = 0; k < n; ++k)
                settled_.area(faced[k] % kColumns, faced[k] / kColumns) = (ways >> k) & 1 ? Empty : Forest;
            engine_.put(settled_);
            tickOnce(node, move, cool, &tickOpen_);
        }
    }

    void tickOnce(std::uint32_t node, std::uint8_t move, int cool, const Cells* open)
    {
        if (caughtInTick(engine_.state()) || engine_.act('.') != Engine::Played::Going)
            return;
        const std::uint32_t ticks = store_.ticks(node) + 1;
        const int nextCool = cool > 0 ? cool - 1 : 0;
        const int lower = lowerTicks(engine_.state(), nextCool);
        if (lower >= kFar)
            return;  // a coin or the door is out of reach for good
        if (fewest_ && ticks + static_cast<std::uint32_t>(lower) >= winTicks_)
            return;  // cannot beat the win in hand
        codec_.encode(engine_.state(), nextCool, key_.data(), open);
        const std::uint32_t n = store_.add(key_.data(), node, move, ticks, fewest_);
        if (n == Store::kFull)
            full_ = true;
        if (n == Store::kNone || n == Store::kFull)
            return;
        if (n >= queued_.size())
            queued_.resize(n + 1, false);
        if (queued_[n] && !store_.lowered())
            return;  // waiting in the list already, at this place
        queued_[n] = true;
        const int g = static_cast<int>(store_.ticks(n)) - startTicks_;
        open_.push(setup_.goal == Goal::Fewest ? g + lower
                                               : g + 3 * lower + 10 * estimate_.coinsLeft(engine_.state()),
                   n, g);
    }

    // A step onto a guard costs a life: known before the game plays it.
    static bool intoGuard(const WorldState& s, int heading)
    {
        const int x = s.hero.x + headingDx(heading), y = s.hero.y + headingDy(heading);
        return s.hasHero && x >= 0 && x < kColumns && y >= 0 && y < kRows && s.area(x, y) == Guard;
    }

    // A guard facing the hero catches him in the tick: known before the game plays it, which
    // would load the world again.
    static bool caughtInTick(const WorldState& s)
    {
        for (int g = 0; g < s.guardCount; ++g) {
            const int d = s.guards[g].heading;
            if (d >= Up && d <= Left && s.guards[g].x + headingDx(d) == s.hero.x &&
                s.guards[g].y + headingDy(d) == s.hero.y)
                return s.hasHero;
        }
        return false;
    }

    void win(std::uint32_t node, std::uint8_t move)
    {
        const std::uint32_t ticks = store_.ticks(node);
        if (ticks < winTicks_ && checkWins_ && !playsThrough(node, move)) {
            // A win of the merged search that the game does not play this way may still be
            // one of the game's by another: the fewest ticks are then not proved below it.
            if (merged_)
                looseWin_ = std::min(looseWin_, ticks);
            return;
        }
        if (ticks < winTicks_) {
            won_ = true;
            winFrom_ = node;
            winMove_ = move;
            winTicks_ = ticks;
        }
    }

    // Now and then: progress, cancel and the limits; true with the reason when one stops it.
    bool overLimit(Reason& why)
    {
        const std::size_t bytes = store_.bytes() + open_.bytes();
        peak_ = std::max(peak_, bytes);
        const double t = since(begun_);
        if (setup_.limits.progress)
            setup_.limits.progress({store_.size(), bytes, t});
        if (setup_.limits.cancel && setup_.limits.cancel->load())
            why.kind = Reason::Cancelled;
        else if (tooOpen_)
            why.kind = Reason::ForestTooOpen;
        else if (full_ || bytes > setup_.memoryBytes) {
            why.kind = Reason::MemoryLimit;
            why.limitBytes = setup_.memoryBytes;
        } else if (setup_.seconds > 0 && t > setup_.seconds) {
            why.kind = Reason::TimeLimit;
            why.limitSeconds = std::max(setup_.saidSeconds, setup_.seconds);
        }
        if (why.kind == Reason::None)
            return false;
        why.states = store_.size();
        return true;
    }

    Result finish(Result r)
    {
        r.states = store_.size();
        r.bytes = std::max(peak_, store_.bytes() + open_.bytes());
        r.seconds = since(begun_);
        const bool stopped = r.reason.kind != Reason::None;
        if (won_) {
            r.verdict = Verdict::Won;
            r.recording = path(winFrom_);
            appendMove(r.recording, winMove_);
            r.ticks = static_cast<int>(winTicks_);
            for (char c : r.recording) r.steps += c != '.';
        } else if (setup_.known && setup_.known->verdict == Verdict::Won) {
            const std::size_t states = r.states;
            const std::size_t bytes = r.bytes;
            const double secs = r.seconds;
            const Reason why = r.reason;
            r = *setup_.known;  // nothing shorter found
            r.states = states;
            r.bytes = bytes;
            r.seconds = secs;
            r.reason = why;
        } else if (!stopped && looseWin_ < kNoTicks) {
            r.verdict = Verdict::Unknown;
            r.reason.kind = Reason::OnlyUnplayedWins;
            return r;
        } else if (!stopped) {
            r.verdict = setup_.coarse ? Verdict::Unknown : Verdict::NoWin;
            r.reason.kind = setup_.coarse ? Reason::CoarseFoundNothing : Reason::AllSearched;
            r.reason.states = store_.size();
            return r;
        } else {
            r.verdict = Verdict::Unknown;
            return r;
        }
        // A win: the fewest when nothing shorter is left open; otherwise the limit and the
        // bound reached so far.
        const bool proves = fewest_ && !setup_.coarse;
        const bool loose = looseWin_ < static_cast<std::uint32_t>(r.ticks);
        r.fewest = proves && !stopped && !loose;
        r.lowerBound = !proves   ? 0
                       : stopped ? std::min(r.ticks, lowerBound())
                                 : std::min(r.ticks, looseTicks());
        if (!proves || r.fewest)
            r.reason = {};
        else if (!stopped) {
            r.reason = {};
            r.reason.kind = Reason::LooseWinNotPlayed;
            r.reason.ticks = static_cast<int>(looseWin_);
        }
        return r;
    }

    // Whether the real game wins the way to `node` and then `move`, from the start.
    bool playsThrough(std::uint32_t node, std::uint8_t move)
    {
        std::string way = path(node);
        appendMove(way, move);
        engine_.put(start_);
        for (std::size_t i = static_cast<std::size_t>(startTicks_); i < way.size(); ++i) {
            const auto o = engine_.act(way[i]);
            if (o == Engine::Played::Won)
                return i + 1 == way.size();
            if (o != Engine::Played::Going)
                return false;
        }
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
    int pace_, perTick_;
    bool fewest_, merged_, checkWins_;
    KeyCodec codec_;
    Estimate estimate_;
    Store store_;
    Open open_;
    std::vector<std::uint8_t> key_;
    WorldState start_, s_, a_, settled_, tickFrom_;
    Cells sOpen_{}, aOpen_{}, bOpen_{}, tickOpen_{};
    // The fewest ticks of a merged win that the game did not play through.
    std::uint32_t looseWin_ = kNoTicks;
    bool tooOpen_ = false;
    std::vector<bool> queued_;  // states waiting in the open list
    int startTicks_;
    std::uint32_t root_ = 0;
    int floor_ = 0;  // the priority of the last state taken
    Clock::time_point begun_;
    bool won_ = false, full_ = false;
    std::uint32_t winFrom_ = 0, winTicks_ = std::numeric_limits<std::uint32_t>::max();
    std::uint8_t winMove_ = 0;
    std::size_t peak_ = 0, expanded_ = 0;
};

}  // namespace

Reason::Kind missingPiece(const WorldState& s)
{
    if (!s.hasHero)
        return Reason::NoHero;
    if (!s.hasDoor)
        return Reason::NoDoor;
    if (s.coins == 0)
        return Reason::NoCoin;
    return Reason::None;
}

bool react(Engine& engine, int ticks, int& caughtAt)
{
    for (int t = 0; t < ticks; ++t) {
        if (engine.act('.') != Engine::Played::Going) {
            caughtAt = t + 1;
            return false;
        }
    }
    return true;
}

namespace {

// The figures of `part` added to those of `r`.
void addCosts(Result& r, const Result& part)
{
    r.states += part.states;
    r.bytes = std::max(r.bytes, part.bytes);
    r.seconds += part.seconds;
}

bool hasForest(const WorldState& s)
{
    for (int i = 0; i < kCells; ++i)
        if (s.area(i % kColumns, i / kColumns) == Forest)
            return true;
    return false;
}

bool forestMatters(const WorldState& s)
{
    const auto matters = forestThatMatters(codes(s));
    return std::find(matters.begin(), matters.end(), true) != matters.end();
}

double left(const SearchSetup& setup, Clock::time_point begun)
{
    return setup.seconds > 0 ? std::max(0.001, setup.seconds - since(begun)) : 0;
}

// The fewest ticks where trampled forest matters, with a win in hand: every way through the
// forest is a state of its own, too many to search. A rough search that does not tell them
// apart finds a shorter win; the merged search proves it shortest, or says how far it got;
// where that finds a win the game does not play, the exact search gets the time left.
Result fewestThroughForest(Engine& engine, const WorldState& start, int startTicks, SearchSetup setup,
                           const Result& first, Clock::time_point begun)
{
    Result best = first;
    setup.known = &best;
    SearchSetup rough = setup;
    rough.coarse = true;
    rough.memoryBytes = setup.memoryBytes / 2;
    rough.seconds = setup.seconds > 0 ? left(setup, begun) / 4 : 0;
    const Result found = Search(engine, start, startTicks, rough).run();
    if (found.verdict == Verdict::Won && found.ticks < best.ticks) {
        best.recording = found.recording;
        best.ticks = found.ticks;
        best.steps = found.steps;
    }
    addCosts(best, found);
    if (setup.limits.cancel && setup.limits.cancel->load())
        return best;
    SearchSetup merged = setup;
    merged.mergeForest = true;
    merged.seconds = left(setup, begun);
    Search proof(engine, start, startTicks, merged);
    Result r = proof.run();
    addCosts(r, best);
    if (!proof.leavesProof())
        return r;
    SearchSetup exact = setup;
    exact.known = r.verdict == Verdict::Won ? &r : nullptr;
    exact.seconds = left(setup, begun);
    Result e = Search(engine, start, startTicks, exact).run();
    if (e.verdict == Verdict::Won && !e.fewest && r.verdict == Verdict::Won)
        e.lowerBound = std::max(e.lowerBound, r.lowerBound);
    addCosts(e, r);
    return e;
}

}  // namespace

Result searchFrom(Engine& engine, const WorldState start, int startTicks, const Options& o, int forcedFirst,
                  double share, bool mergeForest)
{
    const auto begun = Clock::now();
    SearchSetup setup{o.player, o.limits, o.goal};
    setup.forcedFirst = forcedFirst;
    setup.memoryBytes = static_cast<std::size_t>(static_cast<double>(o.limits.memoryBytes) * share);
    setup.seconds = o.limits.seconds * share;
    setup.saidSeconds = setup.seconds;
    // First a quick look for any win, where there are guards and forest one that does not tell
    // trampled forest from standing (it matters only to guards and stones; what it finds is a
    // real win, what it misses proves nothing). For the fewest ticks always: the proof then has
    // a win to beat from the start, and a win to show when a limit stops it.
    SearchSetup quick = setup;
    quick.goal = Goal::AnyWin;
    quick.coarse = start.guardCount > 0 && hasForest(start);
    quick.memoryBytes = setup.memoryBytes / 4;
    quick.seconds = setup.seconds > 0 ? setup.seconds / 8 : 0;
    Result first;
    const bool look = o.goal == Goal::Fewest || quick.coarse;
    if (look) {
        first = Search(engine, start, startTicks, quick).run();
        const bool cancelled = o.limits.cancel && o.limits.cancel->load();
        if ((o.goal == Goal::AnyWin && first.verdict == Verdict::Won) || first.verdict == Verdict::NoWin ||
            cancelled)
            return first;
        if (first.verdict == Verdict::Won)
            setup.known = &first;
    }
    if (mergeForest && o.goal == Goal::Fewest && quick.coarse && first.verdict == Verdict::Won &&
        forestMatters(start))
        return fewestThroughForest(engine, start, startTicks, setup, first, begun);
    setup.seconds = left(setup, begun);
    Result r = Search(engine, start, startTicks, setup).run();
    if (look)
        addCosts(r, first);
    return r;
}

}  // namespace kemuret::solver::detail
