// The running game: field cells, `area`, game values, and every procedure of the
// game window that decides a rule. It shows things only through a Screen.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/screen.h"
#include "game/tiles.h"
#include "game/worldfile.h"

namespace kemuret {

struct Cell {
    Picture picture = block(Empty);
    std::string Tag = "0";  // the tile code of the world as loaded
};

class Game {
public:
    explicit Game(Screen& screen);

    // --- state (read by the screen and the tests) ---
    std::array<Cell, kCells> Feld{};
    std::string gamefile;
    std::int16_t world = 0, lives = 0, points = 0;
    std::int16_t herox = 0, heroy = 0, coins = 0, gotcoins = 0, doorx = 0, doory = 0;
    std::int16_t guards = 0;
    std::array<std::int16_t, kMaxGuards> guardx{}, guardy{}, guarddir{};
    std::int16_t reloaded = 0;
    std::int16_t bonus = 0;
    std::array<std::int16_t, 7> digits{};
    // Digit cells as `Number` indices (0 blank, d + 1 the digit d); cell 0 is the units.
    std::array<std::uint8_t, 5> pnum{};
    std::array<std::uint8_t, 2> lnum{}, wnum{};

    // `area` is indexed x -1..21, y -1..16.
    std::int16_t& area(int x, int y) { return area_[x + 1][y + 1]; }
    std::int16_t area(int x, int y) const { return area_[x + 1][y + 1]; }

    // True while the loaded world has a hero cell; without one no step is taken.
    bool hasHero() const { return hasHero_; }
    bool hasDoor() const { return hasDoor_; }
    // True while a message box of the game is open: ticks and steps are dropped then.
    bool inMessage() const { return modal_ > 0; }

    // --- start-up and the reset of a new game ---
    void Form_Load();
    void makenewfields();
    void cleardata();

    // --- world loading ---
    void loadnewgame();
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

    // Plays world `worldNumber` of another file from a fresh game (the editor's test-play).
    void playWorld(const std::string& path, int worldNumber);

    // The full path of "game.dat" in the current directory.
    static std::string defaultGamefile();

private:
    void loseLife();
    MessageResult message(std::string_view text, MessageKind kind);
    void setPicture(int x, int y, Picture p);
    bool loadWorld(int depth);
    void setDigit(StatusField f, int cell, std::uint8_t number);

    Screen& screen_;
    std::array<std::array<std::int16_t, kRows + 3>, kColumns + 3> area_{};
    WorldFileReader file_;
    bool hasHero_ = false;
    bool hasDoor_ = false;
    int modal_ = 0;
};

// The one message for every failed load.
std::string loadFailureText(const std::string& gamefile);

}  // namespace kemuret
