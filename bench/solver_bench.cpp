// SPDX-License-Identifier: GPL-3.0-or-later
// The solver with its default limits on every world of a file, each search in a process of its
// own so that its peak memory is its own: the plain search for a win (what `kemuret-solve FILE
// WORLD` does) and the proof of the fewest ticks (`--fewest`), with states per second.
//   bench-solver [FILE...]     (make bench-solver; without FILE every shipped world file)
// Exits 1 when a plain search is not decided within 1 s and 100 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/files/worldfile.h"
#include "game/solver/solver.h"

namespace {

using namespace kemuret;

constexpr double kSeconds = 1.0;
constexpr double kMegabytes = 100.0;

struct Run {
    int verdict = -1;  // the verdict's number; -1 when the child died
    int ticks = 0;
    bool fewest = false;
    double states = 0;
    double seconds = 0;
    double megabytes = 0;  // the process's peak resident memory
};

// One search in a child process; its figures come back through a pipe.
Run runWorld(const std::string& line, solver::Goal goal)
{
    Run r;
    int fds[2];
    if (::pipe(fds) != 0)
        return r;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        solver::Options o;
        o.goal = goal;
        const auto begun = std::chrono::steady_clock::now();
        const solver::Result s = solver::solve(line, o);
        const auto took = std::chrono::steady_clock::now() - begun;
        Run out;
        out.verdict = static_cast<int>(s.verdict);
        out.ticks = s.ticks;
        out.fewest = s.fewest;
        out.states = static_cast<double>(s.states);
        out.seconds = std::chrono::duration<double>(took).count();  // the whole answer
        const bool written = ::write(fds[1], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    Run got;
    const bool read = child > 0 && ::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got);
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && read) {
        r = got;
        r.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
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

double perSecond(const Run& r)
{
    return r.seconds > 0 ? r.states / r.seconds : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty())
        files.push_back((std::filesystem::path(KEMURET_SOURCE_DIR) / "worlds" / "game.dat").string());
    bool within = true;
    int worlds = 0, proved = 0;
    double plainTotal = 0, fewestTotal = 0, states = 0, worstMegabytes = 0;
    for (const std::string& path : files) {
        std::vector<WorldLine> lines;
        std::string error;
        if (!readWorldFile(path, WorldFileReader::LineEnds::Cr, lines, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        std::printf("%s, Vorgaben (64 MB, 60 s)\n", path.c_str());
        std::printf("%4s  %-13s %6s %8s %7s | %7s %10s %8s %10s %7s\n", "Welt", "Urteil", "Ticks", "Sek.",
                    "MB", "wenigste", "Zustände", "Sek.", "Zust./s", "MB");
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const Run plain = runWorld(lines[n].text, solver::Goal::AnyWin);
            const Run best = runWorld(lines[n].text, solver::Goal::Fewest);
            const bool decided = plain.verdict >= 0 && plain.verdict <= 2;
            const bool ok = decided && plain.seconds <= kSeconds && plain.megabytes <= kMegabytes;
            within = within && ok;
            ++worlds;
            proved += best.verdict == 0 && best.fewest;
            plainTotal += plain.seconds;
            fewestTotal += best.seconds;
            states += best.states;
            worstMegabytes = std::max({worstMegabytes, plain.megabytes, best.megabytes});
            const std::string fewest = best.verdict == 0
                                           ? std::to_string(best.ticks) + (best.fewest ? " " : "*")
                                           : std::string(word(best.verdict)).substr(0, 7);
            std::printf("%4zu  %-13s %6d %8.3f %7.1f | %7s %10.0f %8.3f %10.0f %7.1f%s\n", n + 1,
                        word(plain.verdict), plain.verdict == 0 ? plain.ticks : 0, plain.seconds,
                        plain.megabytes, fewest.c_str(), best.states, best.seconds, perSecond(best),
                        best.megabytes, ok ? "" : "  <- nicht in 1 s und 100 MB entschieden");
        }
    }
    std::printf(
        "%d Welten: Siege zusammen %.3f s; wenigste Ticks in %d bewiesen, zusammen %.3f s, "
        "%.0f Zustände/s; höchstens %.1f MB\n",
        worlds, plainTotal, proved, fewestTotal, fewestTotal > 0 ? states / fewestTotal : 0, worstMegabytes);
    std::printf("* nicht bewiesen, dass kein Sieg kürzer ist (eine Grenze war erreicht)\n");
    return within ? 0 : 1;
}
