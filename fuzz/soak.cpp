// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: random keys, ticks, menu commands and message-box answers over the shipped
// worlds and random ones, with the rules of play checked after every event.
//   kemuret-soak [--events N] [--seed S] [WORLDFILE...]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fuzz/driver.h"

using namespace kemuret;
using namespace kemuret::fuzz;

namespace {

// A world file of 1 to 8 worlds: mostly playable-looking lines, now and then a short or
// long one, a stray character, an "8" or "9", a lone LF, or far too many guards.
std::string randomFile(std::mt19937_64& rng)
{
    // Gives a number from 0 to n - 1, so n must be positive. Each choice in the file draws from
    // the one generator, which keeps a run tied to its seed.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Each character's share of these 24 is its chance per cell: twelve "0" leave about half of
    // the 300 cells empty, and the single "6" gives 12 or 13 guards on average.
    static const std::string kCommon = "000000000000111112223367";
    std::string file;
    const int worlds = 1 + pick(8);
    for (int w = 0; w < worlds; ++w) {
        std::string line(300, '0');
        for (char& c : line) c = kCommon[static_cast<std::size_t>(pick(static_cast<int>(kCommon.size())))];
        line[static_cast<std::size_t>(pick(300))] = '4';
        line[static_cast<std::size_t>(pick(300))] = '5';
        if (pick(4) == 0)  // walls round the field, as designers draw it
            for (int i = 0; i < 300; ++i)
                if (i < 20 || i >= 280 || i % 20 == 0 || i % 20 == 19)
                    line[static_cast<std::size_t>(i)] = '1';
        // Six of the 16 values spoil the line, so about five worlds in eight stay as drawn. This
        // comes after the hero, door and walls because those index all 300 cells, which a
        // shortened line no longer has.
        switch (pick(16)) {
            case 0: line.resize(static_cast<std::size_t>(pick(300))); break;
            case 1: line += std::string(static_cast<std::size_t>(pick(50)), '7'); break;
            case 2: line[static_cast<std::size_t>(pick(300))] = static_cast<char>('8' + pick(2)); break;
            case 3: line[static_cast<std::size_t>(pick(300))] = static_cast<char>(pick(256)); break;
            case 4:
                for (int g = 0; g < 45; ++g) line[static_cast<std::size_t>(pick(300))] = '6';
                break;
            case 5: line[static_cast<std::size_t>(pick(300))] = '\n'; break;
            default: break;
        }
        file += line;
        file += pick(3) == 0 ? "\r" : "\r\n";
    }
    // A quarter of the files lose their last byte. After "\r\n" a bare CR remains; after "\r" the
    // last line has no end at all. There is at least one world, so the string is not empty here.
    if (pick(4) == 0)
        file.pop_back();
    return file;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Returns 0 when all events ran, 1 at the first broken rule and 2 for an argument that is neither
// an option with its value nor a regular file. An option in last place, without a value, also ends
// there.
int main(int argc, char** argv)
{
    long events = 1000000;
    unsigned long long seed = 1;
    std::vector<std::string> shipped;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--events" && i + 1 < argc)
            events = std::atol(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (std::filesystem::is_regular_file(a))
            shipped.push_back(readFile(a));
        else {
            std::fprintf(stderr, "soak: no world file %s\n", a.c_str());
            return 2;
        }
    }
    std::mt19937_64 rng(seed);
    const auto dir = workFolder();
    const auto path = dir / "game.dat";

    constexpr long kPerFile = 20000;
    long files = 0, failedLoads = 0, victories = 0, messages = 0;
    // The inner loop advances `done` and this one only `files`, so the event limit holds across
    // files. The default million events make 50 files.
    for (long done = 0; done < events; ++files) {
        // Shipped and random files by turns.
        const bool useShipped = !shipped.empty() && files % 2 == 0;
        // Even turns walk through the shipped files in order and start over: with three of them,
        // files 0, 2, 4 and 6 use shipped 0, 1, 2 and 0.
        const std::string file =
            useShipped ? shipped[static_cast<std::size_t>(files / 2) % shipped.size()] : randomFile(rng);
        writeFile(path, file);
        Driver d(path.string());
        for (long k = 0; k < kPerFile && done < events; ++k, ++done) {
            // Mostly steps and ticks, as a player's game is.
            const unsigned r = static_cast<unsigned>(rng() % 100);
            // Of 100 values, 0 to 47 give events 0 to 3 with equal chances, 48 to 89 give a tick,
            // and the last ten spread evenly over Reload up to kEvents - 1.
            int e;
            if (r < 48)
                e = static_cast<int>(r % 4);
            else if (r < 90)
                e = Tick;
            else
                e = Reload + static_cast<int>(rng() % (kEvents - Reload));
            const auto arg = static_cast<std::uint8_t>(rng());
            const auto broken = d.play(e, arg, file);
            if (!broken.empty()) {
                // The event number counts through the whole run, not within the file: with 20000
                // events a file, event 45000 is the 5001st of file 2.
                std::fprintf(stderr, "soak: seed %llu, event %ld (%d) of file %ld: %s\n", seed, done, e,
                             files, broken.front().c_str());
                writeFile(dir.parent_path() / ("kemuret-soak-finding-" + std::to_string(seed) + ".gam"),
                          file);
                return 1;
            }
        }
        failedLoads += d.screen.failedLoads;
        victories += d.screen.victories;
        messages += d.screen.messages;
    }
    // The process leaves the work folder before deleting it, since some systems refuse to remove a
    // current folder. The error code keeps a failed cleanup from throwing and from changing the
    // result.
    std::error_code ec;
    std::filesystem::current_path(dir.parent_path(), ec);
    std::filesystem::remove_all(dir, ec);
    std::printf(
        "soak: %ld events over %ld files (seed %llu): %ld message boxes, %ld failed loads, %ld victories, "
        "no rule broken\n",
        events, files, seed, messages, failedLoads, victories);
    return 0;
}
