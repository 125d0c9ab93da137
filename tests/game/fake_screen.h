// SPDX-License-Identifier: GPL-3.0-or-later
// A screen that records what the game asks of it, and answers message boxes from a script.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/game.h"
#include "game/rules/screen.h"
#include "game_probe.h"

namespace kemuret::testing {

enum class MessageKind { Ok, Question };

struct RecordedMessage {
    std::string text;
    MessageKind kind;
};

// Records what the game pushes, and does with every outcome what the game window does:
// it counts the victory window and "shows" the boxes (the "Game Over" box answered at once).
class FakeScreen : public Screen {
public:
    std::array<Picture, kCells> cells{};  // what each field cell shows
    std::array<int, 5> pnum{};            // the digit cells as pushed, cell 0 the units
    std::array<int, 2> lnum{}, wnum{};
    std::vector<int> changedCells;
    std::vector<std::pair<StatusField, int>> changedDigits;
    std::vector<RecordedMessage> messages;
    int repaints = 0;
    int victories = 0;
    std::function<void()> duringMessage;  // runs while a box is "open"

    void cellChanged(int index, Picture picture) override
    {
        cells.at(static_cast<std::size_t>(index)) = picture;
        changedCells.push_back(index);
    }
    void digitChanged(StatusField f, int cell, int number) override
    {
        const auto c = static_cast<std::size_t>(cell);
        switch (f) {
            case StatusField::Points: pnum.at(c) = number; break;
            case StatusField::Lives: lnum.at(c) = number; break;
            case StatusField::World: wnum.at(c) = number; break;
        }
        changedDigits.emplace_back(f, cell);
    }
    Picture picture(int x, int y) const { return cells[static_cast<std::size_t>(cellIndex(x, y))]; }
    void repaintNow() override { ++repaints; }

    // The window's part after a command: victory first, then "Game Over" (and the game goes
    // on), then the load failure. Returns the outcome with whatever followed merged in.
    Outcome settle(Game& game, Outcome o);

private:
    void showBox(std::string_view text);
};

// A Game whose commands are settled on its FakeScreen, as the window settles them.
class TestGame : public Game {
public:
    explicit TestGame(FakeScreen& screen) : Game(screen), screen_(screen) {}
    Outcome newGame() { return screen_.settle(*this, Game::newGame()); }
    Outcome restartWorld() { return screen_.settle(*this, Game::restartWorld()); }
    Outcome playFile(const std::string& path) { return screen_.settle(*this, Game::playFile(path)); }
    Outcome playWorld(const std::string& path, int world)
    {
        return screen_.settle(*this, Game::playWorld(path, world));
    }
    Outcome playLines(std::vector<std::string> lines)
    {
        return screen_.settle(*this, Game::playLines(std::move(lines)));
    }
    Outcome step(Heading h) { return screen_.settle(*this, Game::step(h)); }
    Outcome tick() { return screen_.settle(*this, Game::tick()); }
    Outcome loadWorld() { return screen_.settle(*this, GameProbe::loadWorld(*this)); }

private:
    FakeScreen& screen_;
};

// A temporary folder that holds world files written by a test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` exactly as given and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// A world line from rows of up to 20 characters (missing rows and cells are empty).
std::string worldLine(const std::vector<std::string>& rows);

// The same from rows drawn with "." for empty fields (as the checker's tests draw them).
std::string digits(const std::vector<std::string>& rows);

// Joins world lines with CR LF after each.
std::string worldFile(const std::vector<std::string>& lines);

// Turns guard `guard` to `heading` through the game's own state value.
void turnGuard(Game& g, int guard, int heading);

// Rows of the live `area` as digits, for readable failures.
std::vector<std::string> areaRows(const Game& g);

// The shipped worlds and their recorded wins, and how many worlds there are.
constexpr const char* kShippedWorlds = KEMURET_SOURCE_DIR "/worlds/game.dat";
constexpr const char* kShippedWins = KEMURET_SOURCE_DIR "/worlds/game.wins";
int shippedWorldCount();
// Every shipped world file, as worlds/shipped.txt lists them: game.dat first, then the chapters.
std::vector<std::filesystem::path> shippedWorldFiles();
// The recorded wins of a shipped world file: its name with ".wins" instead of its ending.
std::filesystem::path winsOf(const std::filesystem::path& worldFile);
// "World07": a case name per world, the same from run to run.
std::string worldCaseName(const ::testing::TestParamInfo<int>& info);

using Worlds = std::vector<std::vector<std::string>>;

// A game started on a world file written from rows: world 1 is loaded with 5 lives.
struct Session {
    explicit Session(const Worlds& worlds);
    enum class Raw { Bytes };
    Session(Raw, const std::string& file);  // the world file exactly as given

    // Plays a script: U R D L are hero steps, "." is one guard tick; other characters are ignored.
    void play(std::string_view script);

    TempDir dir;
    FakeScreen screen;
    TestGame game{screen};
};

}  // namespace kemuret::testing
