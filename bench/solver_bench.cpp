// SPDX-License-Identifier: GPL-3.0-or-later
// The plain command `kemuret-solve FILE WORLD` on every world of a file, as a user runs it, with
// its default options: time, peak memory (the process's own) and verdict per world.
//   bench-solver [FILE...]     (make bench-solver; without FILE every shipped world file)
// Exits 1 when a world is not decided within 1 s and 100 MB.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/files/worldfile.h"

namespace {

using namespace kemuret;

constexpr double kSeconds = 1.0;
constexpr double kMegabytes = 100.0;

struct Run {
    int verdict = -1;  // the child's exit status: the verdict's number
    int ticks = 0;
    double seconds = 0;
    double megabytes = 0;
};

Run runWorld(const std::string& solve, const std::string& file, int world)
{
    Run r;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return r;
    const std::string number = std::to_string(world);
    const auto begun = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        // The recording to nowhere, the verdict line to us.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::execl(solve.c_str(), "kemuret-solve", file.c_str(), number.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        r.verdict = WEXITSTATUS(status);
        r.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
        const std::size_t at = said.find("gewonnen nach ");
        if (at != std::string::npos)
            r.ticks = std::atoi(said.c_str() + at + 14);
    }
    return r;
}

const char* word(int verdict)
{
    switch (verdict) {
        case 0: return "gewonnen";
        case 1: return "kein Sieg";
        case 2: return "lädt nicht";
        case 3: return "unentschieden";
    }
    return "abgestürzt";
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty()) {
        const std::filesystem::path shipped = std::filesystem::path(KEMURET_SOURCE_DIR) / "worlds";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(shipped, ec))
            if (entry.path().extension() == ".dat" || entry.path().extension() == ".gam")
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
    }
    // kemuret-solve lies next to this program.
    const std::string self = argv[0];
    const std::string solve = self.substr(0, self.find_last_of('/') + 1) + "kemuret-solve";
    bool within = true;
    double total = 0, worstSeconds = 0, worstMegabytes = 0;
    int worlds = 0;
    for (const std::string& path : files) {
        std::vector<WorldLine> lines;
        std::string error;
        if (!readWorldFile(path, WorldFileReader::LineEnds::Cr, lines, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        std::printf("%s DATEI WELT, Vorgaben: %s\n", solve.c_str(), path.c_str());
        std::printf("%4s  %-13s %6s %9s %9s\n", "Welt", "Urteil", "Ticks", "Sekunden", "Spitze MB");
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const Run r = runWorld(solve, path, static_cast<int>(n + 1));
            const bool decided = r.verdict == 0 || r.verdict == 1 || r.verdict == 2;
            const bool ok = decided && r.seconds <= kSeconds && r.megabytes <= kMegabytes;
            within = within && ok;
            total += r.seconds;
            ++worlds;
            worstSeconds = std::max(worstSeconds, r.seconds);
            worstMegabytes = std::max(worstMegabytes, r.megabytes);
            std::printf("%4zu  %-13s %6d %9.3f %9.1f%s\n", n + 1, word(r.verdict),
                        r.verdict == 0 ? r.ticks : 0, r.seconds, r.megabytes,
                        ok ? "" : "  <- nicht in 1 s und 100 MB entschieden");
        }
    }
    std::printf("%d Welten zusammen %.3f s; höchstens %.3f s und %.1f MB je Welt\n", worlds, total,
                worstSeconds, worstMegabytes);
    return within ? 0 : 1;
}
