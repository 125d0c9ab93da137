// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's save asks about: the checker's findings for its worlds and the question
// they make. The editor's window itself is described beside the look (game/look/editorlook.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/check/worldcheck.h"
#include "game/look/editorlook.h"

namespace kemuret::editor {

// The question before a save when some world is not playable: one line per world, headed by
// its worst grade; the first 15 are shown and `details` holds them all when there are more.
struct UnplayableQuestion {
    std::string text;
    std::string details;
    std::array<std::string_view, 2> buttons = {"Trotzdem speichern", "Zurück"};
};
UnplayableQuestion unplayableQuestion(const std::vector<WorldFinding>& findings);

// The findings the editor's save asks about, as checkAndSave looks for them.
std::vector<WorldFinding> saveFindings(const std::vector<WorldCodes>& worlds);

}  // namespace kemuret::editor
