// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's save: the checker's findings first, then the atomic save.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/check/worldcheck.h"

namespace kemuret {

enum class SaveResult { Saved, Declined, Failed };

// The searches of one save take about this long at most, however many worlds there are.
constexpr int kSaveProofSeconds = 3;

// The editor's save: checks every world, lets `goAhead` decide when some world is not
// playable (it gets the findings, worlds counted from 1), then writes the worlds as a
// world file with saveWorldFile. Failed with the reason in `error`; Declined when
// `goAhead` said no, and nothing was written.
SaveResult checkAndSave(const std::vector<WorldCodes>& worlds, const std::filesystem::path& path,
                        const std::function<bool(const std::vector<WorldFinding>&)>& goAhead,
                        std::string& error);

}  // namespace kemuret
