// SPDX-License-Identifier: GPL-3.0-or-later
// What kemuret-solve does once its command line is understood.
#pragma once

#include <iosfwd>

#include "tools/solve/options.h"

namespace kemuret::solvetool {

// Runs the command; writes results to `out`, verdicts and mistakes to `err`; returns the exit
// status (0 won, 1 no win exists, 2 does not load or cannot be read, 3 unknown).
int run(const Command& command, std::ostream& out, std::ostream& err);

}  // namespace kemuret::solvetool
