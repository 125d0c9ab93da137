// kemuret-check FILE...: reads world files as the game reads them and reports every
// finding as "FILE:WORLD: message", so that editors can jump to the world.
// Exit status: 0 clean, 1 findings, 2 a file could not be read.
#include <cstdio>
#include <string>
#include <vector>

#include "game/worldcheck.h"
#include "game/worldfile.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: kemuret-check DATEI...\n");
        return 2;
    }
    int files = 0, unreadable = 0, worlds = 0;
    std::size_t findings = 0;
    for (int a = 1; a < argc; ++a) {
        const std::string path = argv[a];
        std::vector<kemuret::WorldLine> lines;
        std::string error;
        if (!kemuret::readWorldFile(path, kemuret::WorldFileReader::LineEnds::Cr, lines, error)) {
            std::printf("%s: %s\n", path.c_str(), error.c_str());
            ++unreadable;
            continue;
        }
        ++files;
        worlds += static_cast<int>(lines.size());
        for (const auto& f : kemuret::checkWorldFile(lines)) {
            if (f.world > 0)
                std::printf("%s:%d: %s\n", path.c_str(), f.world, f.message.c_str());
            else
                std::printf("%s: %s\n", path.c_str(), f.message.c_str());
            ++findings;
        }
    }
    std::printf("%d %s mit %d %s geprüft, %zu %s", files, files == 1 ? "Datei" : "Dateien",
                worlds, worlds == 1 ? "Welt" : "Welten", findings,
                findings == 1 ? "Befund" : "Befunde");
    if (unreadable > 0)
        std::printf(", %d %s nicht lesbar", unreadable, unreadable == 1 ? "Datei" : "Dateien");
    std::printf(".\n");
    if (unreadable > 0)
        return 2;
    return findings > 0 ? 1 : 0;
}
