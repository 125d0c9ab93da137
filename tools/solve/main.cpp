// SPDX-License-Identifier: GPL-3.0-or-later
// kemuret-solve: searches wins of world files on the real rules, as a person can play them.
// See --help; the search itself is game/solver.h.
#include <iostream>
#include <string>
#include <vector>

#include "tools/output.h"
#include "tools/solve/modes.h"
#include "tools/solve/options.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto command = kemuret::solvetool::parseArguments(args, error);
    if (!command) {
        std::cerr << "kemuret-solve: " << error << "\n";
        return 2;
    }
    if (command->help) {
        std::cout << kemuret::solvetool::helpText();
        return kemuret::tools::withOutputChecked("kemuret-solve", 0);
    }
    return kemuret::tools::withOutputChecked("kemuret-solve",
                                             kemuret::solvetool::run(*command, std::cout, std::cerr));
}
