// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of kemuret-solve: what it may be asked, checked before anything runs.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "game/files/fileanswer.h"
#include "game/solver/solver.h"

namespace kemuret::solvetool {

enum class Mode {
    Solve,   // the verdict of one world or of every world
    Report,  // the difficulty table of every world
    Replay,  // how a recording ends
    Frames,  // the field after every tick of a recording
};

struct Command {
    Mode mode = Mode::Solve;
    std::string file;
    int world = 0;  // from 1; 0: every world of the file
    std::string recording;
    std::string wins;  // --report: the recorded wins whose forgiveness is measured
    solver::Options options;
    bool help = false;
    // How long a file may keep the tool waiting before it gives up on it.
    std::chrono::milliseconds answerBound = kFileAnswerBound;
};

// Reads the arguments (without the program name). On a mistake returns nothing and puts one
// German sentence into `error`.
std::optional<Command> parseArguments(const std::vector<std::string>& args, std::string& error);

// What --help prints.
std::string helpText();

}  // namespace kemuret::solvetool
