// Checks a world for what makes it unplayable; shared by the editor and kemuret-check.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/tiles.h"
#include "game/worldcodec.h"
#include "game/worldfile.h"

namespace kemuret {

// The problems of one world, each one German sentence (e.g. "Kein Held.", "3 Helden." ...),
// empty when the world is fine: hero count (exactly one), door count (exactly one), no coin,
// more than 41 guards, coins or door unreachable from the hero (through anything but walls
// and closed doors; stones and guards count as passable; the door counts as reached when a
// reached cell touches it).
std::vector<std::string> checkWorld(const WorldCodes& codes);

// The problems of one line of a world file as the game reads it: characters other than
// "0" to "7", a length other than 300, and then everything checkWorld finds.
std::vector<std::string> checkLine(const WorldLine& line);

// One finding of a whole file; `world` counts from 1, 0 for the file as a whole.
struct WorldFinding {
    int world = 0;
    std::string message;
};

// Everything wrong with the lines of one world file, in world order. A file whose lines end
// with a lone LF is reported once for the file (the game reads it as a single world).
std::vector<WorldFinding> checkWorldFile(const std::vector<WorldLine>& lines);

// What kemuret-check does: reads every file with the game's reader and writes one line per
// finding, "FILE:WORLD: message" (or "FILE: message" for the file as a whole), then a
// summary line. Returns the exit status: 0 clean, 1 findings, 2 a file could not be read.
int checkFiles(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace kemuret
