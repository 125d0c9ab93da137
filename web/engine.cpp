// SPDX-License-Identifier: GPL-3.0-or-later
// The game's engine as the page calls it: plain C functions over one Game. What the field and
// the status panel show is kept in one byte array that the page reads after every command;
// what the page must do next (a box, the victory window) comes back as a few bits.
#include <emscripten/emscripten.h>

#include <sys/stat.h>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/files/worldfile.h"
#include "game/rules/game.h"
#include "game/rules/texts.h"

namespace {

using namespace kemuret;

// Bits of the page's answer; page.js has the same three.
constexpr std::uint32_t kShowVictory = 1, kShowGameOver = 2, kShowLoadFailure = 4;

// A chosen file larger than this is refused before the game reads it: no world file comes near
// it (32767 worlds of 302 characters are 10 MB), and the page need not hold more of it.
constexpr std::size_t kMaxChosenFile = std::size_t{16} << 20;

// The field's 300 cells, then the digit cells: Punkte 0..4, Leben 0..1, Welt 0..1.
constexpr int kDigitsAt = kCells, kViewSize = kCells + 5 + 2 + 2;

class PageScreen : public Screen {
public:
    std::array<std::uint8_t, kViewSize> view{};

    void cellChanged(int index, Picture picture) override
    {
        view[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(pictureId(picture));
    }
    void digitChanged(StatusField field, int cell, int number) override
    {
        const int first = field == StatusField::Points ? 0 : field == StatusField::Lives ? 5 : 7;
        view[static_cast<std::size_t>(kDigitsAt + first + cell)] = static_cast<std::uint8_t>(number);
    }
    // The page draws as soon as the command returns, before it shows any box.
    void repaintNow() override {}
};

PageScreen screen;
Game game(screen);
std::string failure;

std::uint32_t answer(const Outcome& o)
{
    std::uint32_t bits = 0;
    if (o.has(Outcome::AllWorldsWon))
        bits |= kShowVictory;
    if (o.has(Outcome::GameOver))
        bits |= kShowGameOver;
    if (o.has(Outcome::LoadFailed)) {
        bits |= kShowLoadFailure;
        failure = o.loadFailure();
    }
    return bits;
}

bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

// Where the page puts the player's chosen files, and the one the game plays now.
constexpr const char* kChosenFolder = "/eigene";
std::string chosen;

// The chosen file goes once another file is played: 30 chosen files of 16 MiB would otherwise
// all stay in the page's memory.
void forgetChosen(const std::string& playing)
{
    if (chosen.empty() || chosen == playing)
        return;
    std::error_code ec;
    std::filesystem::remove(chosen, ec);
    chosen.clear();
}

// A file of another kind, as the game's reader tells it.
bool notWorlds(const std::uint8_t* data, std::size_t size)
{
    return notAWorldFile(foreignBytes({reinterpret_cast<const char*>(data), size}));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kem_view()
{
    return screen.view.data();
}

EMSCRIPTEN_KEEPALIVE int kem_picture_count()
{
    return kPictureCount;
}

// The picture file (without ".xpm") that picture `id` of the field comes from.
EMSCRIPTEN_KEEPALIVE const char* kem_picture_name(int id)
{
    static std::array<std::string, kPictureCount> names = [] {
        std::array<std::string, kPictureCount> n;
        for (int k = 0; k < 8; ++k)
            n[static_cast<std::size_t>(pictureId(block(k)))] = "block" + std::to_string(k);
        for (int h = 0; h < 4; ++h) {
            n[static_cast<std::size_t>(pictureId(heroPicture(h)))] = "player" + std::to_string(h);
            n[static_cast<std::size_t>(pictureId(guardPicture(h)))] = "waechter" + std::to_string(h);
        }
        n[static_cast<std::size_t>(pictureId(Picture::DoorOpen))] = "door";
        return n;
    }();
    return id >= 0 && id < kPictureCount ? names[static_cast<std::size_t>(id)].c_str() : "";
}

// The game's own texts, so that the page shows them exactly as the desktop does.
EMSCRIPTEN_KEEPALIVE const char* kem_text(int id)
{
    static const std::array<std::string, 6> all = {
        std::string(texts::kTitle),           std::string(texts::kGameOver),
        std::string(texts::kQuitFromMenu),    std::string(texts::kQuitFromPicture),
        std::string(texts::kChooseGameTitle), std::string(texts::kChooseGameFilter),
    };
    return id >= 0 && id < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(id)].c_str() : "";
}

EMSCRIPTEN_KEEPALIVE int kem_tick_ms()
{
    return kTickMilliseconds;
}

EMSCRIPTEN_KEEPALIVE const char* kem_failure()
{
    return failure.c_str();
}

// The shipped world files go here before the game starts.
EMSCRIPTEN_KEEPALIVE int kem_put_file(const char* path, const std::uint8_t* data, std::size_t size)
{
    return writeFile(path, data, size) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kem_start()
{
    // "Neu" looks for game.dat in the current folder: the shipped worlds' folder.
    std::error_code ec;
    std::filesystem::create_directories("/worlds", ec);
    std::filesystem::current_path("/worlds", ec);
    game.start();
    return 0;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kem_new()
{
    return answer(game.newGame());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kem_reload()
{
    return answer(game.restartWorld());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kem_step(int heading)
{
    if (heading < 0 || heading > 3)
        return 0;
    return answer(game.step(static_cast<Heading>(heading)));
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kem_tick()
{
    return answer(game.tick());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t kem_continue()
{
    return answer(game.continueAfterGameOver());
}

// "Spiel laden..." with a shipped file.
EMSCRIPTEN_KEEPALIVE std::uint32_t kem_play(const char* path)
{
    const std::uint32_t bits = answer(game.playFile(path));
    forgetChosen(path);
    return bits;
}

// "Spiel laden..." with the player's own file, as far as the page read it. A file too large
// or binary is refused with the game's one failure message, and the game goes on untouched.
EMSCRIPTEN_KEEPALIVE std::uint32_t kem_play_bytes(const char* path, const std::uint8_t* data,
                                                  std::size_t size)
{
    if (size > kMaxChosenFile || notWorlds(data, size) || !writeFile(path, data, size)) {
        failure = texts::loadFailure(path);
        return kShowLoadFailure;
    }
    // The game reads the file again at every load of a world, so it stays where it is, and
    // only it: the one chosen before is played no more.
    const std::uint32_t bits = answer(game.playFile(path));
    forgetChosen(path);
    chosen = path;
    return bits;
}

// For the browser tests' state checks only.
EMSCRIPTEN_KEEPALIVE int kem_value(int id)
{
    switch (id) {
        case 0: return game.world();
        case 1: return game.lives();
        case 2: return game.points();
        case 3: {  // the chosen files the page keeps
            std::error_code ec;
            int n = 0;
            for (auto it = std::filesystem::directory_iterator(kChosenFolder, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
                ++n;
            return n;
        }
        default: return 0;
    }
}
}
