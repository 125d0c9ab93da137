// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "game/recording.h"
#include "game/solver_engine.h"

namespace kemuret::solver {

namespace {

constexpr int kFar = 1 << 20;

// ---------------------------------------------------------------- the state key
//
// What the rules read of a world state, packed into a few bytes: the hero's cell, the stones'
// cells (stones are alike, so sorted), every guard's cell and heading in table order, and one
// bit per coin, forest or spare hero cell telling whether it is still there. Everything else
// follows: a cell is a wall or door for ever, the door is open once every coin is taken, the
// hero and the guards leave empty cells behind. Forest bits come last, from a byte boundary,
// so that a coarse search can leave them out of its comparisons.
class KeyCodec {
public:
    explicit KeyCodec(const WorldState& start, int pace, bool forestMatters) : start_(start)
    {
        for (int i = 0; i < kCells; ++i) {
            const int x = i % kColumns, y = i / kColumns;
            const int c = start.area(x, y);
            const bool theHero = start.hasHero && x == start.herox && y == start.heroy;
            if (c == Coin || (c == Hero && !theHero))
                marks_.push_back(i);
            else if (c == Forest && forestMatters)
                forest_.push_back(i);
            else if (c == Stone)
                ++stones_;
            // A stone can come to stand wherever there is no wall or door.
            if (c != Wall && c != Door)
                open_.push_back({static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
        }
        cooldownBits_ = 0;
        while ((1 << cooldownBits_) < pace) ++cooldownBits_;
        const int head =
            9 + 9 * stones_ + 11 * start.guards + cooldownBits_ + static_cast<int>(marks_.size());
        coarseBytes_ = static_cast<std::size_t>((head + 7) / 8);
        bytes_ = coarseBytes_ + (forest_.size() + 7) / 8;
        if (bytes_ == 0)
            bytes_ = 1;
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t coarseBytes() const { return std::max<std::size_t>(coarseBytes_, 1); }

    void encode(const WorldState& s, int cooldown, std::uint8_t* out) const
    {
        std::memset(out, 0, bytes_);
        Bits b{out};
        b.put(s.hasHero ? cellIndex(s.herox, s.heroy) : 0, 9);
        int found = 0;
        for (std::size_t k = 0; k < open_.size() && found < stones_; ++k)
            if (s.area(open_[k].x, open_[k].y) == Stone) {
                b.put(cellIndex(open_[k].x, open_[k].y), 9);
                ++found;
            }
        for (; found < stones_; ++found) b.put(0, 9);  // cannot happen: stones are never lost
        for (int g = 0; g < s.guards; ++g) {
            b.put(cellIndex(s.guardx[g], s.guardy[g]), 9);
            b.put(s.guarddir[g] & 3, 2);
        }
        b.put(cooldown, cooldownBits_);
        for (int i : marks_)
            b.put(s.area(i % kColumns, i / kColumns) == start_.area(i % kColumns, i / kColumns) ? 1 : 0, 1);
        b.pos = static_cast<int>(coarseBytes_) * 8;
        for (int i : forest_) b.put(s.area(i % kColumns, i / kColumns) == Forest ? 1 : 0, 1);
    }

    // The world state a key stands for; `cooldown` gets the player's wait.
    void decode(const std::uint8_t* in, WorldState& s, int& cooldown) const
    {
        s = start_;
        Bits b{const_cast<std::uint8_t*>(in)};
        const int hero = b.get(9);
        int stoneCells[kCells];
        for (int k = 0; k < stones_; ++k) stoneCells[k] = b.get(9);
        // Every cell that is not for ever a wall or door starts out empty ...
        for (int i = 0; i < kCells; ++i) {
            const int x = i % kColumns, y = i / kColumns;
            const int c = start_.area(x, y);
            if (c == Empty || c == Hero || c == Guard || c == Stone || c == Forest || c == Coin)
                s.area(x, y) = Empty;
        }
        // ... then gets what stands on it.
        const int guards = start_.guards;
        for (int g = 0; g < guards; ++g) {
            const int cell = b.get(9);
            s.guardx[g] = static_cast<std::int16_t>(cell % kColumns);
            s.guardy[g] = static_cast<std::int16_t>(cell / kColumns);
            s.guarddir[g] = static_cast<std::int16_t>(b.get(2));
        }
        cooldown = b.get(cooldownBits_);
        int taken = 0;
        for (int i : marks_) {
            const int x = i % kColumns, y = i / kColumns;
            if (b.get(1))
                s.area(x, y) = start_.area(x, y);
            else if (start_.area(x, y) == Coin)
                ++taken;
        }
        b.pos = static_cast<int>(coarseBytes_) * 8;
        for (int i : forest_)
            if (b.get(1))
                s.area(i % kColumns, i / kColumns) = Forest;
        if (forest_.empty())
            for (int i = 0; i < kCells; ++i)
                if (start_.area(i % kColumns, i / kColumns) == Forest)
                    s.area(i % kColumns, i / kColumns) = Empty;  // trampled or not, all the same here
        for (int k = 0; k < stones_; ++k) s.area(stoneCells[k] % kColumns, stoneCells[k] / kColumns) = Stone;
        for (int g = 0; g < guards; ++g) s.area(s.guardx[g], s.guardy[g]) = Guard;
        if (start_.hasHero) {
            s.herox = static_cast<std::int16_t>(hero % kColumns);
            s.heroy = static_cast<std::int16_t>(hero / kColumns);
            s.area(s.herox, s.heroy) = Hero;
        }
        s.gotcoins = static_cast<std::int16_t>(taken);
        if (start_.hasDoor && start_.coins > 0 && taken == start_.coins)
            s.area(start_.doorx, start_.doory) = OpenDoor;
    }

private:
    struct Bits {
        std::uint8_t* p;
        int pos = 0;
        void put(int v, int n)
        {
            for (int k = 0; k < n; ++k, ++pos)
                if ((v >> k) & 1)
                    p[pos >> 3] = static_cast<std::uint8_t>(p[pos >> 3] | (1u << (pos & 7)));
        }
        int get(int n)
        {
            int v = 0;
            for (int k = 0; k < n; ++k, ++pos) v |= ((p[pos >> 3] >> (pos & 7)) & 1) << k;
            return v;
        }
    };

    struct Place {
        std::int8_t x, y;
    };
    WorldState start_;
    std::vector<int> marks_, forest_;
    std::vector<Place> open_;  // the cells that are no wall or door, in scan order
    int stones_ = 0;
    int cooldownBits_ = 0;
    std::size_t coarseBytes_ = 0, bytes_ = 0;
};

// ---------------------------------------------------------------- the estimate
//
// Shortest walks on the field as loaded, through anything but walls and closed doors (stones
// may be pushed away, forest trampled, guards walk off): no win can take fewer steps, and a
// coin or door that no such walk reaches is never reached at all.
class Estimate {
public:
    // `stuck`: also count stones and guards that can never move as walls.
    explicit Estimate(const WorldState& s, bool stuck = true)
    {
        for (int i = 0; i < kCells; ++i) {
            const int c = s.area(i % kColumns, i / kColumns);
            if (c == Coin)
                coins_.push_back(i);
        }
        if (stuck)
            stuck_ = neverMoving(s);
        door_ = s.hasDoor ? cellIndex(s.doorx, s.doory) : -1;
        if (door_ < 0)
            return;
        for (int c : coins_) fromCoin_.push_back(flood(s, c));
        toDoor_ = flood(s, door_);
    }

    // The stones and guards that stay where they are whatever the hero does, found as the
    // largest set that holds: a guard whose four neighbours are walls, doors or members never
    // finds an empty cell ahead; a stone with a wall, door or member on at least one side of
    // each axis can never be pushed (the hero cannot stand there, or the stone cannot go there).
    // The hero can never enter such a cell: a stone he cannot push, a guard that costs a life.
    static std::array<bool, kCells> neverMoving(const WorldState& s)
    {
        std::array<bool, kCells> in{};
        for (int i = 0; i < kCells; ++i) {
            const int c = s.area(i % kColumns, i / kColumns);
            in[static_cast<std::size_t>(i)] = c == Stone || c == Guard;
        }
        auto fixed = [&](int x, int y) {
            if (x < 0 || x >= kColumns || y < 0 || y >= kRows)
                return true;
            const int c = s.area(x, y);
            return c == Wall || c == Door || in[static_cast<std::size_t>(cellIndex(x, y))];
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i < kCells; ++i) {
                if (!in[static_cast<std::size_t>(i)])
                    continue;
                const int x = i % kColumns, y = i / kColumns;
                const bool stays =
                    s.area(x, y) == Guard
                        ? fixed(x - 1, y) && fixed(x + 1, y) && fixed(x, y - 1) && fixed(x, y + 1)
                        : (fixed(x - 1, y) || fixed(x + 1, y)) && (fixed(x, y - 1) || fixed(x, y + 1));
                if (!stays) {
                    in[static_cast<std::size_t>(i)] = false;
                    changed = true;
                }
            }
        }
        return in;
    }

    // Steps the hero needs at least from `s` to the open door; kFar when he never gets there.
    int steps(const WorldState& s) const
    {
        if (door_ < 0 || coins_.empty() || !s.hasHero)
            return kFar;
        const int hero = cellIndex(s.herox, s.heroy);
        int best = toDoor_[hero];
        // The way from the hero through every coin left to the door joins them all, so it is
        // no shorter than the shortest tree that joins them (Prim's, on the walks above).
        int left[kCells];
        int n = 0;
        for (std::size_t k = 0; k < coins_.size(); ++k) {
            const int c = coins_[k];
            if (s.area(c % kColumns, c / kColumns) != Coin)
                continue;
            best = std::max(best, fromCoin_[k][hero] + toDoor_[c]);
            left[n++] = static_cast<int>(k);
        }
        if (best >= kFar || n == 0)
            return best;
        // Tree nodes: the coins left, then the door; the hero starts the tree.
        int reach[kCells + 1];
        bool in[kCells + 1] = {};
        for (int i = 0; i < n; ++i) reach[i] = fromCoin_[static_cast<std::size_t>(left[i])][hero];
        reach[n] = toDoor_[hero];
        int tree = 0;
        for (int added = 0; added <= n; ++added) {
            int next = -1;
            for (int i = 0; i <= n; ++i)
                if (!in[i] && (next < 0 || reach[i] < reach[next]))
                    next = i;
            in[next] = true;
            tree += reach[next];
            for (int i = 0; i <= n; ++i) {
                if (in[i])
                    continue;
                const int d = next == n ? toDoor_[coins_[static_cast<std::size_t>(left[i])]]
                              : i == n  ? toDoor_[coins_[static_cast<std::size_t>(left[next])]]
                                        : fromCoin_[static_cast<std::size_t>(left[i])]
                                                  [coins_[static_cast<std::size_t>(left[next])]];
                reach[i] = std::min(reach[i], d);
            }
        }
        return std::max(best, tree);
    }

    int coinsLeft(const WorldState& s) const
    {
        int n = 0;
        for (int c : coins_) n += s.area(c % kColumns, c / kColumns) == Coin;
        return n;
    }

private:
    std::array<int, kCells> flood(const WorldState& s, int target) const
    {
        std::array<int, kCells> d;
        d.fill(kFar);
        std::vector<int> todo{target};
        d[target] = 0;
        for (std::size_t k = 0; k < todo.size(); ++k) {
            const int i = todo[k], x = i % kColumns, y = i / kColumns;
            for (int h = 0; h < 4; ++h) {
                const int nx = x + headingDx(h), ny = y + headingDy(h);
                if (nx < 0 || nx >= kColumns || ny < 0 || ny >= kRows)
                    continue;
                const int n = cellIndex(nx, ny);
                const int c = s.area(nx, ny);
                if (d[n] <= d[i] + 1 || c == Wall || c == Door || stuck_[static_cast<std::size_t>(n)])
                    continue;
                d[n] = d[i] + 1;
                todo.push_back(n);
            }
        }
        return d;
    }

    std::vector<int> coins_;
    std::array<bool, kCells> stuck_{};
    std::vector<std::array<int, kCells>> fromCoin_;
    std::array<int, kCells> toDoor_{};
    int door_ = -1;
};

// ---------------------------------------------------------------- the state store

// Every state seen, as keys in one block, with the way back to the start. Its room is taken
// at the start from the memory it may use, so that it never grows past it.
class Store {
public:
    Store(std::size_t keyBytes, std::size_t compareBytes, std::size_t memoryBytes)
        : keyBytes_(keyBytes), compareBytes_(compareBytes)
    {
        // Per state: its key, parent, ticks and move, up to four slots of the table (it is at
        // most half full and doubles), and its entry in the open list.
        capacity_ = std::max<std::size_t>(memoryBytes / (keyBytes + 4 + 4 + 1 + 16 + 4), 16);
        capacity_ = std::min<std::size_t>(capacity_, 0x7fffffff);
        keys_.reserve(capacity_ * keyBytes_);
        parent_.reserve(capacity_);
        ticks_.reserve(capacity_);
        move_.reserve(capacity_);
        slots_.assign(1 << 12, kNone);
    }

    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr std::uint32_t kFull = 0xfffffffeu;

    std::size_t size() const { return parent_.size(); }
    const std::uint8_t* key(std::uint32_t i) const { return keys_.data() + i * keyBytes_; }
    std::uint32_t parent(std::uint32_t i) const { return parent_[i]; }
    std::uint8_t move(std::uint32_t i) const { return move_[i]; }
    std::uint32_t ticks(std::uint32_t i) const { return ticks_[i]; }

    // What is in use (the reserved room counts once it is written).
    std::size_t bytes() const
    {
        return size() * (keyBytes_ + 4 + 4 + 1) + slots_.size() * sizeof(std::uint32_t);
    }

    // Keeps a state that later ones are not compared with: the start of a search whose first
    // move is forced, which must be searched in full when it is reached again.
    std::uint32_t keep(const std::uint8_t* key, std::uint32_t ticks)
    {
        const auto n = static_cast<std::uint32_t>(size());
        keys_.insert(keys_.end(), key, key + keyBytes_);
        parent_.push_back(kNone);
        move_.push_back(0);
        ticks_.push_back(ticks);
        return n;
    }

    // Adds the state unless it is known; returns its number, kNone when it was known, kFull
    // when there is no room left. With `shorter`, a known state reached in fewer ticks than
    // before takes the new way and counts as new again, so that the fewest ticks stay right.
    std::uint32_t add(const std::uint8_t* key, std::uint32_t parent, std::uint8_t move, std::uint32_t ticks,
                      bool shorter = false)
    {
        if ((size() + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t h = hash(key) & mask;; h = (h + 1) & mask) {
            const std::uint32_t s = slots_[h];
            if (s == kNone) {
                if (size() >= capacity_)
                    return kFull;
                const auto n = static_cast<std::uint32_t>(size());
                slots_[h] = n;
                keys_.insert(keys_.end(), key, key + keyBytes_);
                parent_.push_back(parent);
                move_.push_back(move);
                ticks_.push_back(ticks);
                return n;
            }
            if (std::memcmp(this->key(s), key, compareBytes_) == 0) {
                if (!shorter || ticks >= ticks_[s])
                    return kNone;
                parent_[s] = parent;
                move_[s] = move;
                ticks_[s] = ticks;
                return s;
            }
        }
    }

private:
    std::size_t hash(const std::uint8_t* key) const
    {
        std::uint64_t h = 1469598103934665603ULL;
        for (std::size_t i = 0; i < compareBytes_; ++i) h = (h ^ key[i]) * 1099511628211ULL;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }

    void grow()
    {
        std::vector<std::uint32_t> old(slots_.size() * 2, kNone);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (std::uint32_t s = 0; s < size(); ++s) {
            std::size_t h = hash(key(s)) & mask;
            while (slots_[h] != kNone) h = (h + 1) & mask;
            slots_[h] = s;
        }
    }

    std::size_t keyBytes_, compareBytes_, capacity_ = 0;
    std::vector<std::uint8_t> keys_;
    std::vector<std::uint32_t> parent_, ticks_;
    std::vector<std::uint8_t> move_;
    std::vector<std::uint32_t> slots_;
};

// The open states by priority, lowest first; the newest first among equals.
class Open {
public:
    void push(int f, std::uint32_t s)
    {
        if (f < 0)
            f = 0;
        if (static_cast<std::size_t>(f) >= buckets_.size())
            buckets_.resize(static_cast<std::size_t>(f) + 1);
        buckets_[static_cast<std::size_t>(f)].push_back(s);
        low_ = std::min(low_, static_cast<std::size_t>(f));
        ++size_;
    }
    bool empty() const { return size_ == 0; }
    int lowest()
    {
        while (low_ < buckets_.size() && buckets_[low_].empty()) ++low_;
        return static_cast<int>(low_);
    }
    std::uint32_t pop()
    {
        lowest();
        const std::uint32_t s = buckets_[low_].back();
        buckets_[low_].pop_back();
        --size_;
        return s;
    }
    std::size_t bytes() const
    {
        std::size_t b = buckets_.capacity() * sizeof(buckets_[0]);
        for (const auto& v : buckets_) b += v.capacity() * sizeof(std::uint32_t);
        return b;
    }

private:
    std::vector<std::vector<std::uint32_t>> buckets_;
    std::size_t low_ = 0, size_ = 0;
};

// A hero move between two ticks: up to two steps, packed as count | first << 2 | second << 4.
constexpr std::uint8_t packMove(int count, int first, int second)
{
    return static_cast<std::uint8_t>(count | (first << 2) | (second << 4));
}
constexpr char kStepChar[4] = {'U', 'R', 'D', 'L'};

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

// What stands in the way before any search: a world without hero, door or coin cannot be won.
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

// The reaction time: the guards tick before the hero can move. False when they catch him.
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

// `start` is a copy: the engine's own state changes with every move the search tries.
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

}  // namespace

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

std::string loadFailure(std::string_view line)
{
    int guards = 0;
    for (int i = 0; i < kCells; ++i) {
        const char ch = i < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(i)] : '0';
        if (ch == '8' || ch == '9')
            return std::string("An Stelle ") + std::to_string(i + 1) + " steht \"" + ch +
                   "\": dafür hat das Spiel kein Bild.";
        if (ch == '6' && ++guards > kMaxGuards)
            return "Die Welt hat mehr als " + std::to_string(kMaxGuards) + " Wächter (der " +
                   std::to_string(kMaxGuards + 1) + ". steht an Stelle " + std::to_string(i + 1) + ").";
    }
    return {};
}

Result solve(std::string_view line, const Options& o)
{
    Result r;
    const std::string failure = loadFailure(line);
    Engine engine;
    if (!failure.empty() || !engine.start(line)) {
        r.verdict = Verdict::DoesNotLoad;
        r.why = failure.empty() ? "Das Spiel lädt die Welt nicht." : failure;
        return r;
    }
    const WorldState start = engine.state();
    if (const std::string missing = missingPiece(start); !missing.empty()) {
        r.verdict = Verdict::NoWin;
        r.why = missing;
        return r;
    }
    if (Estimate(start).steps(start) >= kFar) {
        r.verdict = Verdict::NoWin;
        r.why = Estimate(start, false).steps(start) >= kFar
                    ? "Wände und geschlossene Türen trennen den Helden von einer Münze oder der Tür."
                    : "Steine und Wächter, die sich nie bewegen können, trennen den Helden von einer Münze "
                      "oder der Tür.";
        return r;
    }
    const int reaction = std::max(o.player.reaction, 0);
    int caughtAt = 0;
    if (!react(engine, reaction, caughtAt)) {
        r.verdict = Verdict::NoWin;
        r.why = "Ein Wächter fängt den Helden im " + std::to_string(caughtAt) +
                ". Tick, vor seinem ersten möglichen Schritt.";
        return r;
    }
    const WorldState afterReaction = engine.state();
    r = searchFrom(engine, afterReaction, reaction, o, -1, 1.0);
    if (r.verdict == Verdict::NoWin && start.guards > 0) {
        // Would it be won without the guards? That tells a guard's plug from a dead end.
        std::string calm(line.substr(0, std::min<std::size_t>(line.size(), kCells)));
        for (char& c : calm)
            if (c == '6')
                c = '0';
        Options quick = o;
        quick.goal = Goal::AnyWin;
        quick.limits.memoryBytes /= 4;
        quick.limits.seconds /= 4;
        const Result without = solve(calm, quick);
        if (without.verdict == Verdict::Won)
            r.why += " Ohne die Wächter wäre sie zu gewinnen: die Wächter versperren den Weg.";
        else if (without.verdict == Verdict::NoWin)
            r.why += " Auch ohne die Wächter ist sie nicht zu gewinnen.";
    }
    return r;
}

FirstMoves firstMoves(std::string_view line, const Options& o)
{
    FirstMoves f;
    Engine engine;
    if (!loadFailure(line).empty() || !engine.start(line))
        return f;
    if (!missingPiece(engine.state()).empty())
        return f;
    const int reaction = std::max(o.player.reaction, 0);
    int caughtAt = 0;
    if (!react(engine, reaction, caughtAt))
        return f;
    const WorldState start = engine.state();
    for (int d = 0; d < 4; ++d) {
        engine.put(start);
        const auto step = engine.act(kStepChar[d]);
        if (step == Engine::Outcome::Blocked)
            continue;
        ++f.possible;
        if (step == Engine::Outcome::Won)
            continue;
        if (step == Engine::Outcome::Lost) {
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

Replay replay(std::string_view line, std::string_view recording, int perTick)
{
    Replay r;
    Engine engine;
    if (!loadFailure(line).empty() || !engine.start(line)) {
        r.end = Replay::End::DoesNotLoad;
        return r;
    }
    const ReplayOutcome o = kemuret::replay(engine.game(), recording, perTick);
    r.at = o.at;
    switch (o.result) {
        case ReplayResult::Won: r.end = Replay::End::Won; break;
        case ReplayResult::Lost: r.end = Replay::End::Lost; break;
        case ReplayResult::Unfinished: r.end = Replay::End::Unfinished; break;
        case ReplayResult::BadCharacter: r.end = Replay::End::BadCharacter; break;
        case ReplayResult::TooManySteps: r.end = Replay::End::TooManySteps; break;
    }
    return r;
}

Closeness closeness(std::string_view line, std::string_view recording)
{
    Closeness c;
    Engine engine;
    if (!loadFailure(line).empty() || !engine.start(line))
        return c;
    for (char ch : recording) {
        if (engine.act(ch) != Engine::Outcome::Going || ch != '.')
            continue;
        const WorldState& s = engine.state();
        int nearest = 4;
        for (int g = 0; g < s.guards; ++g) {
            const int d = s.guarddir[g];
            for (int k = 1; k <= 3; ++k) {
                const int x = s.guardx[g] + k * headingDx(d), y = s.guardy[g] + k * headingDy(d);
                if (x == s.herox && y == s.heroy) {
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
    if (!loadFailure(line).empty() || !engine.start(line))
        return {};
    const WorldState start = engine.state();
    std::vector<std::vector<int>> cells(static_cast<std::size_t>(start.guards));
    std::vector<std::array<bool, kCells>> seen(cells.size());
    auto note = [&](const WorldState& s) {
        for (int g = 0; g < s.guards; ++g) {
            const int i = cellIndex(s.guardx[g], s.guardy[g]);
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
        for (int g = 0; g < s.guards; ++g) {
            k += static_cast<char>(s.guardx[g]);
            k += static_cast<char>(s.guardy[g]);
            k += static_cast<char>(s.guarddir[g]);
        }
        return k;
    };
    configurations.insert(configuration(start));
    for (int t = 0; t < 100000; ++t) {
        if (engine.act('.') != Engine::Outcome::Going)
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
    if (!loadFailure(line).empty() || !engine.start(line))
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
        if (o == Engine::Outcome::Won || o == Engine::Outcome::Lost)
            break;
        if (c == '.')
            take(++tick);
    }
    return out;
}

std::string describe(const Result& r)
{
    switch (r.verdict) {
        case Verdict::Won:
            return "gewonnen nach " + count(static_cast<std::size_t>(r.ticks), "Tick", "Ticks") + " mit " +
                   count(static_cast<std::size_t>(r.steps), "Schritt", "Schritten") +
                   (r.fewest ? " (kein Sieg ist kürzer)" : "");
        case Verdict::NoWin: return "kein Sieg möglich: " + r.why;
        case Verdict::DoesNotLoad: return "lädt nicht: " + r.why;
        case Verdict::Unknown: return "unentschieden: " + r.why;
    }
    return {};
}

}  // namespace kemuret::solver
