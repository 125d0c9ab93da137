// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's state key: packing a world state into its key and unpacking it again.
#include "game/solver/solver_key.h"

#include <cstring>

namespace kemuret::solver::detail {

// Packs the parts of a world state that play can change into a fixed number of bytes, and rebuilds
// a state from them and the start state. The constructor fixes the layout: hero, stones, guards,
// cooldown and marks as one run of bits, then from a byte boundary the row of standing forest and,
// with openForest, a second row for open cells. encode() and decode() follow the same lists in the
// same order, so a change to one needs the matching change in the other. Forest outside `forest`
// gets no bit, so states that differ only there share a key.
KeyCodec::KeyCodec(const WorldState& start, int pace, const Cells& forest, bool openForest)
    : start_(start), openForest_(openForest)
{
    for (int i = 0; i < kCells; ++i) {
        const int x = i % kColumns, y = i / kColumns;
        const int c = start.area(x, y);
        const bool theHero = start.hasHero && x == start.hero.x && y == start.hero.y;
        if (c == Coin || (c == Hero && !theHero))
            marks_.push_back(i);
        else if (c == Forest && forest[static_cast<std::size_t>(i)])
            forest_.push_back(i);
        else if (c == Stone) {
            ++stones_;
            stoneStarts_.push_back({static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
        }
        // A stone can come to stand wherever there is no wall or door.
        if (c != Wall && c != Door)
            open_.push_back({static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
    }
    auto place = [](int i) {
        return Place{static_cast<std::int8_t>(i % kColumns), static_cast<std::int8_t>(i / kColumns)};
    };
    for (int i : marks_) markPlaces_.push_back(place(i));
    lastStones_ = stoneStarts_;
    for (int i : forest_) forestPlaces_.push_back(place(i));
    // Just enough bits for the values 0 to pace - 1: none for pace 1, two for pace 3.
    cooldownBits_ = 0;
    while ((1 << cooldownBits_) < pace) ++cooldownBits_;
    const int head =
        9 + 9 * stones_ + 11 * start.guardCount + cooldownBits_ + static_cast<int>(marks_.size());
    // Rounded up to whole bytes so that the forest rows start on a byte of their own. Two stones,
    // one guard, pace 1 and five marks take 9 + 18 + 11 + 0 + 5 = 43 bits, so 6 bytes.
    coarseBytes_ = static_cast<std::size_t>((head + 7) / 8);
    bytes_ = coarseBytes_ + forestBytes() * (openForest_ ? 2 : 1);
    if (bytes_ == 0)
        bytes_ = 1;
}

void KeyCodec::encode(const WorldState& s, int cooldown, std::uint8_t* out, const Cells* open) const
{
    // Later steps only turn single bits on, and the padding is never written, so leftovers in
    // `out` would give equal states different keys.
    std::memset(out, 0, bytes_);
    Bits b{out};
    b.put(s.hasHero ? cellIndex(s.hero.x, s.hero.y) : 0, 9);
    // Mostly the stones stand where the last key found them; they are alike, so the same
    // cells in scan order are the same key.
    bool same = lastStones_.size() == static_cast<std::size_t>(stones_);
    // The number of stones is constant, so if all the remembered cells still hold one, there is
    // none elsewhere. The memory is changed even in this const method, so two threads must not
    // encode with one codec at the same time.
    for (const Place& p : lastStones_) same = same && s.area(p.x, p.y) == Stone;
    if (!same) {
        lastStones_.clear();
        for (std::size_t k = 0; k < open_.size() && static_cast<int>(lastStones_.size()) < stones_; ++k)
            if (s.area(open_[k].x, open_[k].y) == Stone)
                lastStones_.push_back(open_[k]);
    }
    for (const Place& p : lastStones_) b.put(cellIndex(p.x, p.y), 9);
    for (auto k = lastStones_.size(); k < static_cast<std::size_t>(stones_); ++k)
        b.put(0, 9);  // cannot happen: stones are never lost
    // Guards stay in table order, unlike the interchangeable stones, so two guards that swap
    // places give another key. The cell fills the low nine bits and the heading the two above:
    // cell 10 with heading 3 is 10 + 1536 = 1546.
    for (int g = 0; g < s.guardCount; ++g)
        b.put(cellIndex(s.guards[g].x, s.guards[g].y) | (s.guards[g].heading & 3) << 9, 11);
    b.put(cooldown, cooldownBits_);
    auto set = [&](std::size_t bit) {
        out[bit >> 3] = static_cast<std::uint8_t>(out[bit >> 3] | 1u << (bit & 7));
    };
    auto at = static_cast<std::size_t>(b.pos);
    for (const Place& p : markPlaces_) {
        // A set bit means the cell still holds what it held at the start; a coin's bit is clear
        // once it is taken.
        if (s.area(p.x, p.y) == start_.area(p.x, p.y))
            set(at);
        ++at;
    }
    const std::size_t row = coarseBytes_ * 8, openRow = (coarseBytes_ + forestBytes()) * 8;
    for (std::size_t k = 0; k < forestPlaces_.size(); ++k) {
        const Place& p = forestPlaces_[k];
        // An open cell is tested first, so whatever the field shows there does not reach the key.
        // Without the second row it gets no bit at all and looks the same as trampled forest.
        if (open && (*open)[static_cast<std::size_t>(cellIndex(p.x, p.y))]) {
            if (openForest_)
                set(openRow + k);
        } else if (s.area(p.x, p.y) == Forest) {
            set(row + k);
        }
    }
}

void KeyCodec::decode(const std::uint8_t* in, WorldState& s, int& cooldown, Cells* open) const
{
    // Whatever the key does not hold, such as the walls, keeps its value from the start.
    s = start_;
    Bits b{const_cast<std::uint8_t*>(in)};
    const int hero = b.get(9);
    int stoneCells[kCells];
    for (int k = 0; k < stones_; ++k) stoneCells[k] = b.get(9);
    // Every cell that is not for ever a wall or door starts out empty ...
    for (int i = 0; i < kCells; ++i) {
        const int x = i % kColumns, y = i / kColumns;
        const int c = start_.area(x, y);
        // Forest without a bit in the key also becomes empty here and is not put back, so a
        // decoded field can lack forest that the encoded one had.
        if (c == Empty || c == Hero || c == Guard || c == Stone || c == Forest || c == Coin)
            s.area(x, y) = Empty;
    }
    // ... then gets what stands on it.
    const int guards = start_.guardCount;
    for (int g = 0; g < guards; ++g) {
        const int cell = b.get(9);
        s.guards[g].x = static_cast<std::int16_t>(cell % kColumns);
        s.guards[g].y = static_cast<std::int16_t>(cell / kColumns);
        s.guards[g].heading = static_cast<std::int16_t>(b.get(2));
    }
    cooldown = b.get(cooldownBits_);
    // The key stores no coin count; it is the number of coins whose bit is clear. Other marks are
    // left out of it.
    int taken = 0;
    for (int i : marks_) {
        const int x = i % kColumns, y = i / kColumns;
        if (b.get(1))
            s.area(x, y) = start_.area(x, y);
        else if (start_.area(x, y) == Coin)
            ++taken;
    }
    // Skips the padding after the marks.
    b.pos = static_cast<int>(coarseBytes_) * 8;
    for (int i : forest_)
        if (b.get(1))
            s.area(i % kColumns, i / kColumns) = Forest;
    if (open)
        open->fill(false);
    if (openForest_) {
        b.pos = static_cast<int>(coarseBytes_ + forestBytes()) * 8;
        for (int i : forest_)
            if (b.get(1)) {
                s.area(i % kColumns, i / kColumns) = Forest;
                if (open)
                    (*open)[static_cast<std::size_t>(i)] = true;
            }
    }
    // Pieces are placed after the forest because an open forest cell may have one standing on it,
    // which the forest would otherwise cover.
    for (int k = 0; k < stones_; ++k) s.area(stoneCells[k] % kColumns, stoneCells[k] / kColumns) = Stone;
    for (int g = 0; g < guards; ++g) s.area(s.guards[g].x, s.guards[g].y) = Guard;
    if (start_.hasHero) {
        s.hero.x = static_cast<std::int16_t>(hero % kColumns);
        s.hero.y = static_cast<std::int16_t>(hero / kColumns);
        s.area(s.hero.x, s.hero.y) = Hero;
    }
    s.coinsTaken = static_cast<std::int16_t>(taken);
    // The door's state has no bit either: it follows from the count, open once every coin of the
    // start is taken.
    if (start_.hasDoor && start_.coins > 0 && taken == start_.coins)
        s.area(start_.door.x, start_.door.y) = OpenDoor;
}

}  // namespace kemuret::solver::detail
