// SPDX-License-Identifier: GPL-3.0-or-later
// The running game: field cells, `area`, game values, and every procedure of the
// game window that decides a rule. It owns its state and shows it only through a Screen.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/screen.h"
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

// Everything that changes while one world is played, as one copyable value: the solver
// and the tests take it with snapshot() and put it back with restore().
struct PlayState {
    Area area;
    std::array<Picture, kCells> pictures{};  // what each field cell shows
    std::int16_t herox = 0, heroy = 0, coins = 0, gotcoins = 0, doorx = 0, doory = 0;
    std::int16_t guards = 0;
    std::array<std::int16_t, kMaxGuards> guardx{}, guardy{}, guarddir{};
    bool hasHero = false;  // without a hero cell no step is taken
    bool hasDoor = false;  // without a door cell the last coin opens nothing
    bool operator==(const PlayState&) const = default;
};

// One field cell as the game holds it.
struct Cell {
    Picture picture;
    std::string_view Tag;  // the tile code of the world as loaded
};

class Game {
public:
    explicit Game(Screen& screen);

    // --- state, read only ---
    Cell Feld(int index) const
    {
        return {play_.pictures[static_cast<std::size_t>(index)], tags_[static_cast<std::size_t>(index)]};
    }
    std::int16_t area(int x, int y) const { return play_.area(x, y); }
    std::int16_t herox() const { return play_.herox; }
    std::int16_t heroy() const { return play_.heroy; }
    std::int16_t coins() const { return play_.coins; }
    std::int16_t gotcoins() const { return play_.gotcoins; }
    std::int16_t doorx() const { return play_.doorx; }
    std::int16_t doory() const { return play_.doory; }
    std::int16_t guards() const { return play_.guards; }
    std::int16_t guardx(int i) const { return play_.guardx[static_cast<std::size_t>(i)]; }
    std::int16_t guardy(int i) const { return play_.guardy[static_cast<std::size_t>(i)]; }
    std::int16_t guarddir(int i) const { return play_.guarddir[static_cast<std::size_t>(i)]; }
    bool hasHero() const { return play_.hasHero; }
    bool hasDoor() const { return play_.hasDoor; }
    const std::string& gamefile() const { return gamefile_; }
    std::int16_t world() const { return world_; }
    std::int16_t lives() const { return lives_; }
    std::int16_t points() const { return points_; }
    std::int16_t bonus() const { return bonus_; }
    std::int16_t reloaded() const { return reloaded_; }
    // How often the hero went through an open door, and how often a life was lost (caught or
    // reloaded), since the game was made: what ended a world, for replays and the solver.
    std::uint32_t wonWorlds() const { return wonWorlds_; }
    std::uint32_t lostLives() const { return lostLives_; }
    // True while a message box of the game is open: ticks and steps are dropped then.
    bool inMessage() const { return modal_ > 0; }

    // --- the played world as one value ---
    const PlayState& snapshot() const { return play_; }
    // Puts a state taken with snapshot() back; cells that show another picture are pushed.
    void restore(const PlayState& state);

    // --- start-up and the reset of a new game ---
    void Form_Load();
    void makenewfields();
    void cleardata();
    // The world file the next load reads.
    void setGamefile(std::string path)
    {
        gamefile_ = std::move(path);
        fromMemory_ = false;
    }

    // --- world loading ---
    void loadnewgame();
    // Shows one world line (as it stands in a world file) and plays it; the game values
    // stay. False, with the field left as walls where it stopped, when the line holds a
    // code without picture ("8", "9") or more guards than the table has slots.
    bool startWorld(std::string_view line);
    // Builds `area` from the cells' tags and finds hero, coins, door and guards;
    // false when the world holds more guards than the table has slots.
    bool fn2area();

    // --- status display ---
    void showpoints(std::string_view geraet, std::int16_t punkte);

    // --- hero ---
    void keyleft() { step(Left); }
    void keyup() { step(Up); }
    void keyright() { step(Right); }
    void keydown() { step(Down); }
    void step(int heading);
    void getthing();

    // --- guards ---
    void Timer1_Timer();

    // --- menu commands; the two quit commands return true when the program is to end ---
    void menunew_Click();
    void menureload_Click();
    void menuloadgame_Click();
    bool menuend_Click();
    bool Image1_Click();

    // Plays world `worldNumber` of another file from a fresh game.
    void playWorld(const std::string& path, int worldNumber);
    // A fresh game on world lines held in memory instead of a file (the editor's test-play):
    // every load, after a door, a catch or Game Over, reads them as it reads a file's lines,
    // and no file is opened. "Neu", "Spiel laden..." and setGamefile go back to files.
    void playLines(std::vector<std::string> lines);

    // The full path of "game.dat" in the current directory.
    static std::string defaultGamefile();

private:
    friend struct testing::GameProbe;

    void loseLife();
    MessageResult message(std::string_view text, MessageKind kind);
    void setPicture(int x, int y, Picture p);
    void setCell(int i, Picture p, std::string_view tag);
    void wallUp();
    bool showWorld(std::string_view line);
    bool loadWorld(int depth);
    void setDigit(StatusField f, int cell, int number);

    Screen& screen_;
    PlayState play_;
    std::array<std::string, kCells> tags_;
    std::string gamefile_;
    std::vector<std::string> lines_;  // the worlds when they come from memory
    bool fromMemory_ = false;
    std::int16_t world_ = 0, lives_ = 0, points_ = 0, bonus_ = 0, reloaded_ = 0;
    std::array<std::int16_t, 7> digits_{};
    WorldFileReader file_;
    int modal_ = 0;
    std::uint32_t wonWorlds_ = 0, lostLives_ = 0;
};

// The one message for every failed load.
std::string loadFailureText(const std::string& gamefile);

}  // namespace kemuret
