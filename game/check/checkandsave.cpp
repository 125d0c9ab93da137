// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check/checkandsave.h"

#include "game/check/editorwords.h"

namespace kemuret {

SaveResult checkAndSave(const std::vector<WorldCodes>& worlds, const std::filesystem::path& path,
                        const std::function<bool(const std::vector<WorldFinding>&)>& goAhead,
                        std::string& error, const SaveQuestion& ask)
{
    const std::vector<WorldFinding> findings = editor::saveFindings(worlds);
    if (!findings.empty() && !goAhead(findings))
        return SaveResult::Declined;
    return saveWorldFile(path, encodeWorlds(worlds), ask, error);
}

}  // namespace kemuret
