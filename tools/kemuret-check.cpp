// kemuret-check FILE...: reads world files as the game reads them and reports every
// finding as "FILE:WORLD: message", so that editors can jump to the world.
// Exit status: 0 clean, 1 findings, 2 a file could not be read.
#include <iostream>
#include <string>
#include <vector>

#include "game/worldcheck.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "Aufruf: kemuret-check DATEI...\n";
        return 2;
    }
    const std::vector<std::string> paths(argv + 1, argv + argc);
    return kemuret::checkFiles(paths, std::cout);
}
