// SPDX-License-Identifier: GPL-3.0-or-later
// A screen that shows nothing and answers every box with OK or Yes: for playing the real
// game where nobody watches (the solver, the checker, benchmarks).
#pragma once

#include "game/rules/screen.h"

namespace kemuret {

class NullScreen : public Screen {
public:
    void cellChanged(int, Picture) override {}
    void digitChanged(StatusField, int, int) override {}
    void repaintNow() override {}
    MessageResult message(std::string_view, MessageKind kind) override
    {
        return kind == MessageKind::Ok ? MessageResult::Ok : MessageResult::Yes;
    }
    void showVictory() override {}
    std::string chooseFile(std::string_view, std::string_view, std::string_view) override { return {}; }
};

}  // namespace kemuret
