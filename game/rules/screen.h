// SPDX-License-Identifier: GPL-3.0-or-later
// The one door between the rules and whatever shows them: it carries values only, so a
// window never reads the game back, and nothing here waits for the player.
#pragma once

#include "game/rules/tiles.h"

namespace kemuret {

// The three fields of the status panel: "Punkte", "Leben" and "Welt".
enum class StatusField { Points, Lives, World };

class Screen {
public:
    virtual ~Screen() = default;

    // Field cell `index` (y * 20 + x) now shows `picture`.
    virtual void cellChanged(int index, Picture picture) = 0;

    // Digit cell `cell` (0 is the rightmost) of a status field now shows `number`:
    // 0 blank, d + 1 the digit d.
    virtual void digitChanged(StatusField field, int cell, int number) = 0;

    // Bring everything changed so far on screen before the current event returns.
    virtual void repaintNow() = 0;
};

}  // namespace kemuret
