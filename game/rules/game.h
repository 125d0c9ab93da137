// SPDX-License-Identifier: GPL-3.0-or-later
// The running game: field cells, `area`, game values and every rule. It owns its state,
// pushes what changed through a Screen, returns what happened from every command and
// never waits for the player: the window shows the boxes an Outcome asks for.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/outcome.h"
#include "game/rules/screen.h"
#include "game/rules/texts.h"
#include "game/rules/tiles.h"
#include "game/rules/worldcodec.h"

namespace kemuret {

namespace testing {
struct GameProbe;
}

// `area` with its border of walls: x -1..21, y -1..16. Only reached through (x, y), so its
// memory layout is nobody's business but its own.
class Area {
public:
    std::int16_t operator()(int x, int y) const { return cells_[index(x, y)]; }
    std::int16_t& operator()(int x, int y) { return cells_[index(x, y)]; }
    void fill(std::int16_t code) { cells_.fill(code); }
    bool operator==(const Area&) const = default;

private:
    static constexpr int kWidth = kColumns + 3, kHeight = kRows + 3;
    static constexpr std::size_t index(int x, int y)
    {
        return static_cast<std::size_t>((x + 1) * kHeight + (y + 1));  // column by column
    }
    std::array<std::int16_t, static_cast<std::size_t>(kWidth* kHeight)> cells_{};
};

struct Position {
    std::int16_t x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

struct GuardState {
    std::int16_t x = 0, y = 0, heading = Right;
    bool operator==(const GuardState&) const = default;
};

// Everything that changes while one world is played, as one copyable value: the solver
// and the tests take it with snapshot() and put it back with restore().
struct PlayState {
    Area area;
    std::array<Picture, kCells> pictures{};  // what each field cell shows
    Position hero;                           // the last hero cell of the world
    std::int16_t coins = 0;                  // coins of the world
    std::int16_t coinsTaken = 0;
    Position door;                // the last door cell
    std::int16_t guardCount = 0;  // guards in the table, in scan order
    std::array<GuardState, kMaxGuards> guards{};
    bool hasHero = false;  // without a hero cell no step is taken
    bool hasDoor = false;  // without a door cell the last coin opens nothing
    bool operator==(const PlayState&) const = default;
};

// One field cell as the game holds it.
struct Cell {
    Picture picture;
    std::uint8_t code;  // the tile code of the world as loaded
};

// The guards take one step every this many milliseconds, for as long as the game is open.
constexpr int kTickMilliseconds = 100;

class Game {
public:
    explicit Game(Screen& screen);

    // --- commands: each returns what happened ---
    // Lays out the empty field and chooses "game.dat" in the current folder; no world is loaded.
    void start();
    // "Neu": a new game on "game.dat" in the current folder.
    Outcome newGame();
    // "Level neuladen": the world again, at the cost of a life.
    Outcome restartWorld();
    // "Spiel laden..." once a file was chosen: a new game on that file.
    Outcome playFile(const std::string& path);
    // A new game on world `worldNumber` of a file (the editor's "play this world").
    Outcome playWorld(const std::string& path, int worldNumber);
    // A new game on world lines held in memory instead of a file (the editor's test-play):
    // every load, after a door, a catch or Game Over, reads them as it reads a file's lines,
    // and no file is opened. newGame, playFile and playWorld go back to files.
    Outcome playLines(std::vector<std::string> lines);
    // One hero step. Held while paused or while the game waits for its "Game Over" box.
    Outcome step(Heading heading);
    // One guard tick. Held while paused or while the game waits for its "Game Over" box.
    Outcome tick();
    // The "Game Over" box was answered: the game starts again at world 1 of the same file.
    Outcome continueAfterGameOver();
    bool waitingForGameOver() const { return waitingForGameOver_; }
    // The pause (P or the Pause key): no tick and no step until it ends; nothing else changes.
    // "Neu", "Level neuladen", a file or world chosen and any world loaded end it.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Steps and ticks do nothing now.
    bool held() const { return paused_ || waitingForGameOver_; }

    // Shows one world line (as it stands in a world file) and plays it; the game values
    // stay. False, with the field left as walls where it stopped, when the line does not
    // load (lineProblem tells why).
    bool startWorld(std::string_view line);

    // --- state, read only ---
    Cell cell(int index) const
    {
        return {play_.pictures[static_cast<std::size_t>(index)], codes_[static_cast<std::size_t>(index)]};
    }
    // The live tile code of (x, y), walls all round: x -1..21, y -1..16.
    std::int16_t area(int x, int y) const { return play_.area(x, y); }
    Position hero() const { return play_.hero; }
    bool hasHero() const { return play_.hasHero; }
    std::int16_t coins() const { return play_.coins; }
    std::int16_t coinsTaken() const { return play_.coinsTaken; }
    Position door() const { return play_.door; }
    bool hasDoor() const { return play_.hasDoor; }
    int guardCount() const { return play_.guardCount; }
    GuardState guard(int i) const { return play_.guards[static_cast<std::size_t>(i)]; }
    const std::string& worldFile() const { return worldFile_; }
    std::int16_t world() const { return world_; }
    std::int16_t lives() const { return lives_; }
    std::int16_t points() const { return points_; }
    std::int16_t bonus() const { return bonus_; }

    // --- the played world as one value ---
    const PlayState& snapshot() const { return play_; }
    // Puts a state taken with snapshot() back; cells that show another picture are pushed.
    void restore(const PlayState& state);

    // The full path of "game.dat" in the current directory.
    static std::string defaultWorldFile();

private:
    friend struct testing::GameProbe;

    void layOutField();
    void resetGame();
    void useFile(std::string path);
    void loadWorld();
    bool loadFromSource(int depth);
    bool showWorld(std::string_view line);
    bool scanWorld(const LineProblem& problem);
    void pickUp();
    void loseLife();
    void showStatus(StatusField field);
    void setPicture(int x, int y, Picture p);
    void setCell(int i, Picture p, std::uint8_t code);
    void wallUp();
    // Starts the outcome of a command.
    Outcome& begin();
    Outcome finish();

    Screen& screen_;
    PlayState play_;
    WorldCodes codes_{};  // as loaded; play changes `area` only
    std::string worldFile_;
    std::vector<std::string> lines_;  // the worlds when they come from memory
    bool fromMemory_ = false;
    std::int16_t world_ = 0, lives_ = 0, points_ = 0, bonus_ = 0;
    bool reloaded_ = false;  // the step's pick-up loaded a world: the step leaves `area` alone
    bool waitingForGameOver_ = false;
    bool paused_ = false;
    WorldFileReader file_;
    Outcome outcome_;
};

}  // namespace kemuret
