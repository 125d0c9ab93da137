// SPDX-License-Identifier: GPL-3.0-or-later
// The one door between the rules and whatever shows them.
#pragma once

#include <string>
#include <string_view>

#include "game/rules/tiles.h"

namespace kemuret {

enum class StatusField { Punkte, Leben, Welt };

enum class MessageKind {
    Ok,        // one OK button, no icon
    Question,  // Yes and No, question-mark icon, Yes is the default
};

enum class MessageResult { Ok, Yes, No };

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

    // A modal message box with the program's title as caption; returns the button pressed.
    // The text is shown as plain text.
    virtual MessageResult message(std::string_view text, MessageKind kind) = 0;

    // Show the victory window without waiting for it; if it is open, bring it to the front.
    virtual void showVictory() = 0;

    // A modal file-open dialog. `filter` is e.g. "Spiel (*.gam)". Returns the chosen
    // full path, or "" when the player cancelled.
    virtual std::string chooseFile(std::string_view title, std::string_view filter,
                                   std::string_view startDir) = 0;
};

}  // namespace kemuret
