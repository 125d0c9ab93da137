// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's state store (every state seen, with the way back) and its open list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kemuret::solver::detail {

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

    // Keys that may leave forest open (KeyCodec): the rows of forest bits start at `at` and are
    // `rowBytes` long; the store compares only what comes before them. A state like a known one
    // in all else is merged into it: forest told apart between the two is left open, and the
    // known state counts as new again when that widens it.
    void mergeForest(std::size_t at, std::size_t rowBytes)
    {
        forestAt_ = at;
        forestRow_ = rowBytes;
    }

    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr std::uint32_t kFull = 0xfffffffeu;

    std::size_t size() const { return parent_.size(); }
    // Whether the last add brought a new state or a shorter way to a known one (not just a
    // wider state).
    bool lowered() const { return lowered_; }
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
        lowered_ = true;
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
                const bool widened = forestRow_ > 0 && merge(s, key);
                if (!widened && (!shorter || ticks >= ticks_[s]))
                    return kNone;
                if (ticks >= ticks_[s]) {
                    lowered_ = false;
                    return s;
                }
                parent_[s] = parent;
                move_[s] = move;
                ticks_[s] = ticks;
                return s;
            }
        }
    }

private:
    // Leaves open in known state `s` what `key` tells apart from it; true when that widened it.
    bool merge(std::uint32_t s, const std::uint8_t* key)
    {
        std::uint8_t* known = keys_.data() + s * keyBytes_ + forestAt_;
        const std::uint8_t* add = key + forestAt_;
        bool widened = false;
        for (std::size_t i = 0; i < forestRow_; ++i) {
            const auto open =
                static_cast<std::uint8_t>(known[forestRow_ + i] | add[forestRow_ + i] | (known[i] ^ add[i]));
            widened = widened || open != known[forestRow_ + i];
            known[forestRow_ + i] = open;
            known[i] = static_cast<std::uint8_t>(known[i] & ~open);
        }
        return widened;
    }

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
    std::size_t forestAt_ = 0, forestRow_ = 0;
    bool lowered_ = false;
    std::vector<std::uint8_t> keys_;
    std::vector<std::uint32_t> parent_, ticks_;
    std::vector<std::uint8_t> move_;
    std::vector<std::uint32_t> slots_;
};

// The open states by priority, lowest first; the newest first among equals (after the lowest
// tie, where ties are given).
class Open {
public:
    // `ties` > 1: among equal priorities, the lowest `tie` first (0 .. ties - 1).
    explicit Open(int ties = 1) : ties_(ties) {}

    void push(int f, std::uint32_t s, int tie = 0)
    {
        if (f < 0)
            f = 0;
        f = f * ties_ + std::clamp(tie, 0, ties_ - 1);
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
        return static_cast<int>(low_) / ties_;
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
    int ties_;
    std::size_t low_ = 0, size_ = 0;
};

}  // namespace kemuret::solver::detail
