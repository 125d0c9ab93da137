// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a world file and a run of events played through the game, with the rules of
// play checked after every event.
//   byte 0      the world to start at (1..8)
//   byte 1      how many event bytes follow
//   event bytes low nibble the event, high nibble its choices (answers, world, cancel)
//   the rest    the world file
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/driver.h"

using namespace kemuret;
using namespace kemuret::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int world = data[0] % 8 + 1;
    const std::size_t events = std::min<std::size_t>(data[1], size - 2);
    const std::uint8_t* event = data + 2;
    const std::string_view file(reinterpret_cast<const char*>(data + 2 + events), size - 2 - events);

    const auto path = workFolder() / "game.dat";
    writeFile(path, file);
    Driver d(path.string());
    d.game.playWorld(path.string(), world);
    for (std::size_t i = 0; i < events; ++i) {
        const auto broken = d.play(event[i] & 15, static_cast<std::uint8_t>(event[i] >> 4), file);
        if (!broken.empty()) {
            std::fprintf(stderr, "after event %zu (%d): %s\n", i, event[i] & 15, broken.front().c_str());
            std::abort();
        }
    }
    return 0;
}
