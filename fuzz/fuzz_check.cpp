// Fuzz target: the checker on any file, and what it calls fine really is a playable world.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz/driver.h"
#include "game/worldcheck.h"

using namespace kemuret;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto path = fuzz::workFolder() / "check.gam";
    fuzz::writeFile(path, file);
    std::ostringstream out;
    const int status = checkFiles({path.string()}, out);
    if (status != 0 && status != 1) {
        std::fprintf(stderr, "checker status %d on a regular file\n", status);
        std::abort();
    }

    WorldFileReader reader;
    if (!reader.open(path))
        std::abort();
    WorldLine line;
    while (reader.readLine(line)) {
        if (!checkLine(line).empty())
            continue;
        // No finding: 300 tile digits, one hero, one door, a coin, at most 41 guards.
        int heroes = 0, doors = 0, coins = 0, guards = 0;
        for (char c : line.text) {
            if (c < '0' || c > '7')
                std::abort();
            heroes += c == '4';
            doors += c == '5';
            coins += c == '2';
            guards += c == '6';
        }
        if (line.length != 300 || heroes != 1 || doors != 1 || coins == 0 || guards > kMaxGuards) {
            std::fprintf(stderr, "a world called fine: %zu long, %d heroes, %d doors, %d coins, %d guards\n",
                         line.length, heroes, doors, coins, guards);
            std::abort();
        }
    }
    return 0;
}
