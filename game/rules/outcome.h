// SPDX-License-Identifier: GPL-3.0-or-later
// What one call of the game did, so that nobody has to guess it from counters or texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace kemuret {

class Outcome {
public:
    enum Event : std::uint32_t {
        Moved = 1u << 0,         // the hero went one cell
        Blocked = 1u << 1,       // a wall, a closed door or a stuck stone stopped him (or there is no hero)
        StonePushed = 1u << 2,   // a stone went one cell on
        CoinTaken = 1u << 3,     // a point more
        DoorOpened = 1u << 4,    // the last coin opened the door
        WorldWon = 1u << 5,      // through the open door: the next world
        LifeLost = 1u << 6,      // a life less ("Level neuladen", or caught)
        Caught = 1u << 7,        // by a guard: he walked into one, or one found him straight ahead
        GameOver = 1u << 8,      // no life left: show "Game Over", then call continueAfterGameOver()
        AllWorldsWon = 1u << 9,  // after the last world: show the victory window; world 1 follows
        LoadFailed = 1u << 10,   // show loadFailure() in a box; the field is left as walls
        WorldLoaded = 1u << 11,  // a world now stands on the field
        Held = 1u << 12,         // nothing was done: the game waits for the "Game Over" box
    };

    bool has(Event e) const { return (events_ & e) != 0; }
    bool hasAny(std::initializer_list<Event> es) const
    {
        for (Event e : es)
            if (has(e))
                return true;
        return false;
    }
    std::uint32_t events() const { return events_; }
    // The one message for every failed load, when LoadFailed.
    const std::string& loadFailure() const { return loadFailure_; }

    void add(Event e) { events_ |= e; }
    void failLoad(std::string text)
    {
        add(LoadFailed);
        loadFailure_ = std::move(text);
    }
    // The events of a later call of the same command appended (the text of the last failure).
    void merge(const Outcome& later)
    {
        events_ |= later.events_;
        if (later.has(LoadFailed))
            loadFailure_ = later.loadFailure_;
    }

private:
    std::uint32_t events_ = 0;
    std::string loadFailure_;
};

}  // namespace kemuret
