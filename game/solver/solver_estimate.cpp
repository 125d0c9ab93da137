// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's estimate: the stones and guards that never move, the walks and the bound.
#include "game/solver/solver_estimate.h"

#include <algorithm>

#include "game/solver/solver_field.h"

namespace kemuret::solver::detail {

// Computes a lower bound on the hero's remaining steps from distances measured once on the
// starting field. The constructor floods outwards from the door and from each coin, so that a
// later lookup at the hero's cell gives his walk to it. With few coins it also fills a table of
// shortest tours, which steps() completes with the walk to a first coin; with more, steps() relies
// on tree(), whose bound can be lower. States passed in later supply just the hero's cell and the
// coins still lying there, so they must belong to the same world.
Estimate::Estimate(const WorldState& s, bool stuck)
{
    for (int i = 0; i < kCells; ++i) {
        const int c = s.area(i % kColumns, i / kColumns);
        if (c == Coin)
            coins_.push_back(i);
    }
    // flood() reads stuck_, so this has to come before the walks below. Without `stuck` it stays
    // all false and blocks nothing.
    if (stuck)
        stuck_ = neverMoving(s);
    door_ = s.hasDoor ? cellIndex(s.door.x, s.door.y) : -1;
    if (door_ < 0)
        return;
    for (int c : coins_) fromCoin_.push_back(flood(s, c));
    toDoor_ = flood(s, door_);
    if (coins_.size() <= kTourCoins)
        tours();
}

void Estimate::tours()
{
    const std::size_t n = coins_.size();
    tour_.assign((std::size_t{1} << n) * n, kFar);
    // Taking a coin out of a set gives a smaller number, so counting upwards finds the entries for
    // `rest` already filled. With two coins, set 3 and i = 0 leave rest 2 and read tour_[5], the
    // walk from coin 1 to the door, and add the walk between the coins.
    for (std::size_t set = 1; set < (std::size_t{1} << n); ++set)
        for (std::size_t i = 0; i < n; ++i) {
            if (!((set >> i) & 1))
                continue;
            const std::size_t rest = set & ~(std::size_t{1} << i);
            int best = rest == 0 ? toDoor_[static_cast<std::size_t>(coins_[i])] : kFar;
            for (std::size_t j = 0; j < n; ++j)
                if ((rest >> j) & 1)
                    best = std::min(best,
                                    fromCoin_[i][static_cast<std::size_t>(coins_[j])] + tour_[rest * n + j]);
            // The cap keeps unreachable legs from adding up beyond kFar as the sets grow.
            tour_[set * n + i] = std::min(best, kFar);
        }
}

std::array<bool, kCells> Estimate::neverMoving(const WorldState& s)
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
    // Starts with every stone and guard as a member and drops those with a way to move. Each drop
    // can free a neighbour, so the passes repeat until one drops nothing. A stone in the top left
    // corner stays because of the two field edges; a guard there also needs its right and lower
    // neighbours fixed.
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

int Estimate::steps(const WorldState& s) const
{
    if (door_ < 0 || coins_.empty() || !s.hasHero)
        return kFar;
    const int hero = cellIndex(s.hero.x, s.hero.y);
    if (tour_.empty())
        return tree(s, hero);
    // The hero walks to some coin left, then through all the others to the door.
    const std::size_t n = coins_.size();
    // Bit k stands for coins_[k], as in tours(): with coins 0 and 2 left, set is 5.
    std::size_t set = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (s.area(coins_[k] % kColumns, coins_[k] / kColumns) == Coin)
            set |= std::size_t{1} << k;
    if (set == 0)
        return toDoor_[static_cast<std::size_t>(hero)];
    int best = kFar;
    for (std::size_t k = 0; k < n; ++k)
        if ((set >> k) & 1)
            best = std::min(best, fromCoin_[k][static_cast<std::size_t>(hero)] + tour_[set * n + k]);
    return best;
}

int Estimate::tree(const WorldState& s, int hero) const
{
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
    // An unreachable door or coin has already raised best to kFar or more, and with no coin left
    // the walk to the door is the whole bound.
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
    // Either bound can be the larger. In a corridor with a coin 3 cells left of the hero and the
    // door 4 cells right, best is 3 + 7 = 10 and the tree 7. With three coins 5 steps away in
    // separate arms and the door 1 step away in a fourth, best is 11 and the tree 16.
    return std::max(best, tree);
}

std::array<int, kCells> Estimate::flood(const WorldState& s, int target) const
{
    std::array<int, kCells> d = walks(target, [&](int n) {
        const int c = s.area(n % kColumns, n / kColumns);
        return c != Wall && c != Door && !stuck_[static_cast<std::size_t>(n)];
    });
    // Left at -1, an unreachable cell would win every minimum; kFar loses to any real walk and can
    // still be added without overflow.
    for (int& v : d)
        if (v < 0)
            v = kFar;
    return d;
}

}  // namespace kemuret::solver::detail
