// SPDX-License-Identifier: GPL-3.0-or-later
// The game's engine as the page calls it: plain C functions over one Game. What the field and
// the status panel show is kept in one byte array that the page reads after every command;
// every answer is a small JSON text whose names the page reads (web/page/engine.js): what
// follows the command (followUps) and the pause, or the values.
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
#include <string_view>

#include "game/files/worldfile.h"
#include "game/look/look.h"
#include "game/rules/followup.h"
#include "game/rules/game.h"
#include "game/rules/texts.h"

namespace {

using namespace kemuret;

// A chosen file larger than this is refused before the game reads it: no world file comes near
// it (32767 worlds of 302 characters are 10 MB), and the page need not hold more of it.
constexpr std::size_t kMaxChosenFile = std::size_t{16} << 20;

// The field's 300 cells, then the digit cells field by field, cell 0 first.
constexpr int kPointsAt = kCells, kLivesAt = kPointsAt + 5, kWorldAt = kLivesAt + 2, kViewSize = kWorldAt + 2;

class PageScreen : public Screen {
public:
    std::array<std::uint8_t, kViewSize> view{};

    void cellChanged(int index, Picture picture) override
    {
        view[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(pictureId(picture));
    }
    void digitChanged(StatusField field, int cell, int number) override
    {
        const int first = field == StatusField::Points  ? kPointsAt
                          : field == StatusField::Lives ? kLivesAt
                                                        : kWorldAt;
        view[static_cast<std::size_t>(first + cell)] = static_cast<std::uint8_t>(number);
    }
    // The page draws as soon as the command returns, before it shows any box.
    void repaintNow() override {}
};

PageScreen screen;
Game game(screen);
look::Walker walker;
std::string answer;

std::string jsonText(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* flag(bool b)
{
    return b ? "true" : "false";
}

// {"followUps": [...], "paused": ...}: what the page shows after the command, in order.
const char* reply(const Outcome& o)
{
    answer = "{\"followUps\": [";
    bool first = true;
    for (const FollowUp& f : followUps(o)) {
        answer += first ? "" : ", ";
        first = false;
        if (f.kind == FollowUp::Kind::VictoryWindow)
            answer += "{\"show\": \"victory\"}";
        else
            answer += "{\"show\": \"box\", \"text\": " + jsonText(f.text) +
                      ", \"continuesGame\": " + flag(f.continuesGame) + "}";
    }
    answer += std::string("], \"paused\": ") + flag(game.paused()) + "}";
    return answer.c_str();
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

// The chosen files the page keeps.
int chosenFiles()
{
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator(kChosenFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kem_view()
{
    return screen.view.data();
}

// Where the view's parts begin: {"cells": 0, "count": ..., "points": ..., "lives": ..., "world": ...}.
EMSCRIPTEN_KEEPALIVE const char* kem_view_layout()
{
    answer = "{\"cells\": 0, \"count\": " + std::to_string(kViewSize) +
             ", \"points\": " + std::to_string(kPointsAt) + ", \"lives\": " + std::to_string(kLivesAt) +
             ", \"world\": " + std::to_string(kWorldAt) + "}";
    return answer.c_str();
}

// The shipped world files go here before the game starts.
EMSCRIPTEN_KEEPALIVE int kem_put_file(const char* path, const std::uint8_t* data, std::size_t size)
{
    return writeFile(path, data, size) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kem_start()
{
    // "Neu" looks for game.dat in the current folder: the shipped worlds' folder.
    std::error_code ec;
    std::filesystem::create_directories("/worlds", ec);
    std::filesystem::current_path("/worlds", ec);
    game.start();
    return reply(Outcome{});
}

EMSCRIPTEN_KEEPALIVE const char* kem_new()
{
    return reply(game.newGame());
}

EMSCRIPTEN_KEEPALIVE const char* kem_reload()
{
    return reply(game.restartWorld());
}

EMSCRIPTEN_KEEPALIVE const char* kem_step(int heading)
{
    if (heading < Up || heading > Left)
        return reply(Outcome{});
    return reply(game.step(static_cast<Heading>(heading)));
}

EMSCRIPTEN_KEEPALIVE const char* kem_tick()
{
    return reply(game.tick());
}

EMSCRIPTEN_KEEPALIVE const char* kem_continue()
{
    return reply(game.continueAfterGameOver());
}

// P or the Pause key.
EMSCRIPTEN_KEEPALIVE const char* kem_set_paused(int paused)
{
    game.setPaused(paused != 0);
    return reply(Outcome{});
}

// "Spiel laden..." with a shipped file.
EMSCRIPTEN_KEEPALIVE const char* kem_play(const char* path)
{
    const char* r = reply(game.playFile(path));
    forgetChosen(path);
    return r;
}

// "Spiel laden..." with the player's own file, as far as the page read it. A file too large
// is refused with the game's one failure message, and the game goes on untouched.
EMSCRIPTEN_KEEPALIVE const char* kem_play_bytes(const char* path, const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxChosenFile || !writeFile(path, data, size)) {
        Outcome refused;
        refused.failLoad(texts::loadFailure(path));
        return reply(refused);
    }
    // The game reads the file again at every load of a world, so it stays where it is, and
    // only it: the one chosen before is played no more.
    const char* r = reply(game.playFile(path));
    forgetChosen(path);
    chosen = path;
    return r;
}

// The about window's soldier: back to his corner, or one step in a window of that outer size
// (in twips). {"x": twips, "y": twips, "picture": the field picture's id}.
EMSCRIPTEN_KEEPALIVE const char* kem_walker(int restart, int outerWidth, int outerHeight)
{
    if (restart)
        walker = look::Walker{};
    else
        walker.step(outerWidth, outerHeight);
    answer = "{\"x\": " + std::to_string(walker.at.x) + ", \"y\": " + std::to_string(walker.at.y) +
             ", \"picture\": " + std::to_string(pictureId(walker.shows)) + "}";
    return answer.c_str();
}

// The values, for the browser tests' state checks.
EMSCRIPTEN_KEEPALIVE const char* kem_state()
{
    answer = "{\"world\": " + std::to_string(game.world()) + ", \"lives\": " + std::to_string(game.lives()) +
             ", \"points\": " + std::to_string(game.points()) + ", \"paused\": " + flag(game.paused()) +
             ", \"waitingForGameOver\": " + flag(game.waitingForGameOver()) +
             ", \"chosenFiles\": " + std::to_string(chosenFiles()) + "}";
    return answer.c_str();
}
}
