// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the hot paths: a guard tick, a hero step, a world load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/rules/game.h"
#include "game/rules/nullscreen.h"
#include "guard_field.h"

namespace {

using namespace kemuret;

std::string writeFile(const std::string& name, int worlds)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    out << encodeWorlds(std::vector<WorldCodes>(static_cast<std::size_t>(worlds), bench::guardField()));
    return path.string();
}

void BM_GuardTick(benchmark::State& state)
{
    NullScreen screen;
    Game game(screen);
    game.start();
    game.playLines({encodeWorld(bench::guardField())});
    for (auto _ : state) {
        game.tick();
        benchmark::DoNotOptimize(game.snapshot());
    }
    state.counters["guards"] = game.guardCount();
}
BENCHMARK(BM_GuardTick);

void BM_HeroStep(benchmark::State& state)
{
    NullScreen screen;
    Game game(screen);
    game.start();
    WorldCodes w{};
    w[0] = Hero;
    w[299] = Door;
    w[298] = Coin;
    game.playLines({encodeWorld(w)});
    bool right = true;
    for (auto _ : state) {
        // Back and forth along the empty top row.
        if (right)
            game.step(Right);
        else
            game.step(Left);
        if (game.hero().x == 18 || game.hero().x == 0)
            right = !right;
    }
}
BENCHMARK(BM_HeroStep);

void BM_LoadWorld(benchmark::State& state)
{
    NullScreen screen;
    Game game(screen);
    game.start();
    const std::string path = writeFile("kemuret-bench-3.gam", 10000);
    for (auto _ : state) game.playWorld(path, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadWorld)->Arg(1)->Arg(10000);

// ---------------------------------------------------------------- huge files

// 100,000 worlds of 300 characters and CR LF: 30.2 MB.
const std::string& hugeFile()
{
    static const std::string path = writeFile("kemuret-bench-huge.gam", 100000);
    return path;
}

// What loading world `n` does with the file: skip n - 1 lines, read the next one.
std::size_t loadFarWorld(const std::string& path, int n)
{
    WorldFileReader reader;
    if (!reader.open(path))
        return 0;
    for (int k = 2; k <= n; ++k)
        if (!reader.skipLine())
            return 0;
    WorldLine line;
    return reader.readLine(line) ? line.text.size() : 0;
}

// The least any reader of the file has to do: read the same bytes in blocks and find the
// same line ends with memchr, keeping nothing.
std::size_t memchrScan(const std::string& path, int n)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(256 * 1024);
    std::size_t lines = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        const char* p = buffer.data();
        const char* end = p + got;
        while ((p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
    }
    ::close(fd);
    return lines >= static_cast<std::size_t>(n) - 1 ? 300 : 0;
}

void BM_LoadWorld100000(benchmark::State& state)
{
    const std::string& path = hugeFile();
    for (auto _ : state) benchmark::DoNotOptimize(loadFarWorld(path, 100000));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadWorld100000)->Unit(benchmark::kMillisecond);

void BM_MemchrScan(benchmark::State& state)
{
    const std::string& path = hugeFile();
    for (auto _ : state) benchmark::DoNotOptimize(memchrScan(path, 100000));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond);

// Both side by side, alternating, in one run: the ratio must stay at most 1.5.
void BM_LoadWorld100000VsMemchr(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string& path = hugeFile();
    Clock::duration load{}, scan{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(loadFarWorld(path, 100000));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(memchrScan(path, 100000));
        load += t1 - t0;
        scan += Clock::now() - t1;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(load).count() / std::chrono::duration<double>(scan).count();
}
BENCHMARK(BM_LoadWorld100000VsMemchr)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The game itself: the farthest world a 16-bit world number reaches, 32,767, of that file.
void BM_GameLoadsWorld32767(benchmark::State& state)
{
    NullScreen screen;
    Game game(screen);
    game.start();
    const std::string& path = hugeFile();
    for (auto _ : state) game.playWorld(path, 32767);
}
BENCHMARK(BM_GameLoadsWorld32767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
