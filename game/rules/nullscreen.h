// SPDX-License-Identifier: GPL-3.0-or-later
// A screen that shows nothing: for playing the real game where nobody watches (the solver,
// the checker, benchmarks).
#pragma once

#include "game/rules/screen.h"

namespace kemuret {

class NullScreen : public Screen {
public:
    void cellChanged(int, Picture) override {}
    void digitChanged(StatusField, int, int) override {}
    void repaintNow() override {}
};

}  // namespace kemuret
