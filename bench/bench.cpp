// Timing of the hot paths: a guard tick, a hero step, a world load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game.h"
#include "game/nullscreen.h"

namespace {

using namespace kemuret;

// 41 guards spread over an open field; the hero is walled into a corner so no catch
// (and no reload) ever interrupts the ticks.
std::string openFieldWorld()
{
    std::string line(300, '0');
    int placed = 0;
    for (int i = 20; i < 270 && placed < 41; i += 6) {
        line[i] = '6';
        ++placed;
    }
    line[299] = '4';
    line[298] = '1';
    line[279] = '1';
    line[0] = '5';
    line[1] = '2';
    return line;
}

std::string writeFile(const std::string& name, int worlds)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    const std::string line = openFieldWorld();
    for (int i = 0; i < worlds; ++i)
        out << line << "\r\n";
    return path.string();
}

void BM_GuardTick(benchmark::State& state)
{
    NullScreen screen;
    Game game(screen);
    game.Form_Load();
    game.cleardata();
    game.startWorld(openFieldWorld());
    for (auto _ : state) {
        game.Timer1_Timer();
        benchmark::DoNotOptimize(game.snapshot());
    }
    state.counters["guards"] = game.guards();
}
BENCHMARK(BM_GuardTick);

void BM_HeroStep(benchmark::State& state)
{
    NullScreen screen;
    Game game(screen);
    game.Form_Load();
    std::string line(300, '0');
    line[0] = '4';
    line[299] = '5';
    line[298] = '2';
    game.cleardata();
    game.startWorld(line);
    bool right = true;
    for (auto _ : state) {
        // Back and forth along the empty top row.
        if (right) game.keyright(); else game.keyleft();
        if (game.herox() == 18 || game.herox() == 0)
            right = !right;
    }
}
BENCHMARK(BM_HeroStep);

void BM_LoadWorld(benchmark::State& state)
{
    NullScreen screen;
    Game game(screen);
    game.Form_Load();
    const std::string path = writeFile("kemuret-bench-3.gam", 10000);
    for (auto _ : state)
        game.playWorld(path, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadWorld)->Arg(1)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
