// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's save: the checker's findings first, then the atomic save.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/check/worldcheck.h"
#include "game/files/atomicsave.h"

namespace kemuret {

// The searches of one save take about this long at most, however many worlds there are.
constexpr int kSaveProofSeconds = 3;

// The editor's save: checks every world, lets `goAhead` decide when some world is not
// playable (it gets the findings, worlds counted from 1), then writes the worlds as a
// world file with saveWorldFile, which asks `ask` where it would replace a read-only file
// or change more than the bytes (and refuses without it). Failed with the reason in
// `error`; Declined when `goAhead` or `ask` said no, and nothing was written.
SaveResult checkAndSave(const std::vector<WorldCodes>& worlds, const std::filesystem::path& path,
                        const std::function<bool(const std::vector<WorldFinding>&)>& goAhead,
                        std::string& error, const SaveQuestion& ask = {});

}  // namespace kemuret
