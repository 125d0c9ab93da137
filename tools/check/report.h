// SPDX-License-Identifier: GPL-3.0-or-later
// What kemuret-check writes and the status it ends with: the findings of game/check, file by
// file, as compilers report errors.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "game/check/worldcheck.h"
#include "game/files/fileanswer.h"
#include "game/files/worldfile.h"

namespace kemuret::checktool {

struct FileCheck {
    std::vector<std::string> paths;
    std::string wins;  // a recordings file whose line n must win world n of the one path
    CheckOptions options;
    // How long a file may keep the checker waiting before it is reported as not answering.
    std::chrono::milliseconds answerBound = kFileAnswerBound;
    // The largest file read (the reader's bound for world files).
    std::uint64_t maxBytes = kMaxWorldFileBytes;
};

// Lines of findings one file gets at most; the rest are counted in one more line.
constexpr int kFindingsPerFile = 40;

// Reads every file world by world with the game's reader, in constant memory, writes one line
// per finding, "FILE:WORLD: Fehler: message" (or "FILE: ..." for the file as a whole), then a
// summary. A file that is no world file at all (NUL bytes, or mostly bytes no world holds) gets
// one finding. Returns the exit status: 0 only notes, 1 warnings, 2 errors or a file that
// cannot be read.
int checkFiles(const FileCheck& check, std::ostream& out);

}  // namespace kemuret::checktool
