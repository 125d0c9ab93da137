// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the checker on any file, and what it finds no error or warning in really is a
// playable world. Without the search, which would spend its time limit on every world.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz/driver.h"
#include "game/check/worldcheck.h"
#include "tools/check/report.h"

using namespace kemuret;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto path = fuzz::workFolder() / "check.gam";
    fuzz::writeFile(path, file);
    std::ostringstream out;
    checktool::FileCheck check;
    check.paths = {path.string()};
    check.options.prove = false;
    const int status = checktool::checkFiles(check, out);
    if (status < 0 || status > 2) {
        std::fprintf(stderr, "checker status %d\n", status);
        std::abort();
    }

    WorldFileReader reader;
    if (!reader.open(path)) {
        // A file of another kind: the game does not play it, and the checker says so.
        if (reader.failure() != ReadFailure::NotAWorldFile || status != 2 ||
            out.str().find("Das ist keine Weltdatei") == std::string::npos)
            std::abort();
        return 0;
    }
    WorldLine line;
    while (reader.readLine(line)) {
        bool bad = false;
        for (const Finding& f : checkLine(line, check.options)) bad = bad || f.severity != Severity::Note;
        if (bad)
            continue;
        // Notes at most: no "8" or "9", one hero, one door, a coin, at most 41 guards.
        int heroes = 0, doors = 0, coins = 0, guards = 0;
        for (char c : line.text) {
            if (c == '8' || c == '9')
                std::abort();
            heroes += c == '4';
            doors += c == '5';
            coins += c == '2';
            guards += c == '6';
        }
        if (heroes != 1 || doors != 1 || coins == 0 || guards > kMaxGuards) {
            std::fprintf(stderr, "a world called fine: %zu long, %d heroes, %d doors, %d coins, %d guards\n",
                         line.length, heroes, doors, coins, guards);
            std::abort();
        }
    }
    return 0;
}
