// SPDX-License-Identifier: GPL-3.0-or-later
// Plays events on the real game through a screen that shows nothing and settles every
// outcome as the window does: the common ground of the play fuzz target and the soak.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/invariants.h"
#include "game/rules/game.h"
#include "game/rules/screen.h"

namespace kemuret::fuzz {

class ScriptScreen : public Screen {
public:
    long messages = 0, victories = 0, failedLoads = 0;

    void cellChanged(int, Picture) override {}
    void digitChanged(StatusField, int cell, int number) override
    {
        if (cell < 0 || cell > 4 || number < 0 || number > 10)
            std::abort();  // no such digit cell or picture
    }
    void repaintNow() override {}

    // What the window does with an outcome: the victory window, the boxes, and after
    // "Game Over" the game going on.
    void settle(Game& game, const Outcome& o)
    {
        if (o.has(Outcome::AllWorldsWon))
            ++victories;
        if (o.has(Outcome::LoadFailed)) {
            ++messages;
            ++failedLoads;
        }
        if (o.has(Outcome::GameOver)) {
            ++messages;
            settle(game, game.continueAfterGameOver());
        }
    }
};

// Event codes: what one byte of a fuzz input or one draw of the soak does.
enum Event : std::uint8_t {
    KeyUp,
    KeyRight,
    KeyDown,
    KeyLeft,
    Tick,
    Reload,       // "Level neuladen"
    New,          // "Neu": game.dat in the current folder
    LoadGame,     // "Spiel laden...", chosen or cancelled
    End,          // "Ende", answered
    QuitPicture,  // the quit picture, answered
    TestPlay,     // the editor's test-play of a world
    Snapshot,     // take the play state
    Restore,      // put it back
    StartLine,    // a world started from a line
    PlayLines,    // the editor's test-play: a game on lines held in memory
    kEvents
};

class Driver {
public:
    explicit Driver(std::string file) : file_(std::move(file))
    {
        game.start();
        screen.settle(game, game.playFile(file_));
        saved_ = game.snapshot();
    }

    // Plays event `e` with `arg` for its choices; returns the rules it broke.
    std::vector<std::string> play(int e, std::uint8_t arg, std::string_view line = {})
    {
        const Numbers before = numbersOf(game);
        Outcome o;
        switch (e % kEvents) {
            case KeyUp: o = game.step(Up); break;
            case KeyRight: o = game.step(Right); break;
            case KeyDown: o = game.step(Down); break;
            case KeyLeft: o = game.step(Left); break;
            case Tick: o = game.tick(); break;
            case Reload: o = game.restartWorld(); break;
            case New: o = game.newGame(); break;
            case LoadGame:
                // Cancelled, the game does not hear of it.
                if (arg & 2)
                    o = game.playFile(file_);
                break;
            case End:
            case QuitPicture:
                // Answered "No" the game goes on; "Yes" would end the program.
                break;
            case TestPlay: o = game.playWorld(file_, arg % 8 + 1); break;
            case Snapshot: saved_ = game.snapshot(); break;
            case Restore: {
                game.restore(saved_);
                if (!(game.snapshot() == saved_))
                    return {"restore did not give back the snapshot"};
                break;
            }
            case StartLine: (void)game.startWorld(line); break;
            case PlayLines: {
                // The file's text cut at CR, as many lines as `arg` says (none is a game without worlds).
                std::vector<std::string> lines;
                for (std::string_view rest = line; lines.size() < arg % 9u && !rest.empty();) {
                    const auto cr = rest.find('\r');
                    lines.emplace_back(rest.substr(0, cr));
                    rest = cr == std::string_view::npos ? std::string_view() : rest.substr(cr + 1);
                }
                o = game.playLines(std::move(lines));
                break;
            }
        }
        screen.settle(game, o);
        return brokenRules(game, before);
    }

    ScriptScreen screen;
    Game game{screen};

private:
    std::string file_;
    PlayState saved_;
};

// A private folder for the files of one process, its current directory for "Neu".
inline std::filesystem::path workFolder()
{
    static const std::filesystem::path dir = [] {
        // In memory where there is such a folder: saves sync, and a sync to a disk is slow.
        std::error_code ec;
        const auto base = std::filesystem::is_directory("/dev/shm", ec)
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path();
        auto d = base / ("kemuret-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::filesystem::current_path(d);
        return d;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kemuret::fuzz
