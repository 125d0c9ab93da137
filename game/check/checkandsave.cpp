// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check/checkandsave.h"

#include <chrono>

namespace kemuret {

SaveResult checkAndSave(const std::vector<WorldCodes>& worlds, const std::filesystem::path& path,
                        const std::function<bool(const std::vector<WorldFinding>&)>& goAhead,
                        std::string& error, const SaveQuestion& ask)
{
    // The search gets a short while per world and a few seconds in all: a save must not keep
    // the designer waiting. Worlds after that get only the findings the cells show.
    CheckOptions options;
    options.proofSeconds = 0.2;
    options.proofBytes = std::size_t{8} << 20;
    const auto begun = std::chrono::steady_clock::now();
    std::vector<WorldFinding> findings;
    for (std::size_t n = 0; n < worlds.size(); ++n) {
        if (std::chrono::steady_clock::now() - begun > std::chrono::seconds(kSaveProofSeconds))
            options.prove = false;
        for (auto& f : checkWorld(worlds[n], options))
            findings.push_back({static_cast<int>(n + 1), f.severity, message(f)});
    }
    if (!findings.empty() && !goAhead(findings))
        return SaveResult::Declined;
    return saveWorldFile(path, encodeWorlds(worlds), ask, error);
}

}  // namespace kemuret
