// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/game.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace kemuret {

Game::Game(Screen& screen) : screen_(screen) {}

std::string Game::defaultWorldFile()
{
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return (cwd / "game.dat").string();
}

// Clears outcome_ and hands out a reference to it. Commands such as step and tick call it once at
// their start, and private methods add to the same outcome_. A command called from inside another
// would wipe what was collected so far, which is why pickUp uses loseLife and not restartWorld.
Outcome& Game::begin()
{
    outcome_ = Outcome{};
    return outcome_;
}

Outcome Game::finish()
{
    // The member is replaced after the move, so nothing of this command leaks into the next. A
    // reference from begin() then points to the emptied member.
    Outcome done = std::move(outcome_);
    outcome_ = Outcome{};
    return done;
}

// ---------------------------------------------------------------- start-up and menu commands

void Game::start()
{
    // No world is loaded here; newGame or one of the play methods does that.
    layOutField();
    worldFile_ = defaultWorldFile();
}

void Game::layOutField()
{
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) setCell(cellIndex(x, y), block(Empty), Empty);
}

void Game::resetGame()
{
    // showStatus stops at the first blank it writes: after 1234, a new 0 would leave the 1 and the
    // 2 standing.
    for (int i = 0; i < 5; ++i) screen_.digitChanged(StatusField::Points, i, 0);
    world_ = 1;
    lives_ = 5;
    points_ = 0;
    // Every game earns its first extra life at 100 points.
    bonus_ = 0;
    showStatus(StatusField::Lives);
    showStatus(StatusField::World);
    showStatus(StatusField::Points);
}

void Game::useFile(std::string path)
{
    worldFile_ = std::move(path);
    fromMemory_ = false;
    // A new game answers any Game Over still waiting for its box, and ends a pause.
    waitingForGameOver_ = false;
    paused_ = false;
}

Outcome Game::newGame()
{
    begin();
    useFile(defaultWorldFile());
    resetGame();
    loadWorld();
    return finish();
}

Outcome Game::restartWorld()
{
    Outcome& out = begin();
    paused_ = false;
    if (waitingForGameOver_)
        out.add(Outcome::Held);
    else
        loseLife();
    return finish();
}

Outcome Game::playFile(const std::string& path)
{
    begin();
    useFile(path);
    resetGame();
    loadWorld();
    return finish();
}

Outcome Game::playWorld(const std::string& path, int worldNumber)
{
    begin();
    useFile(path);
    resetGame();
    world_ = sat16(std::max(worldNumber, 1));
    showStatus(StatusField::World);
    loadWorld();
    return finish();
}

Outcome Game::playLines(std::vector<std::string> lines)
{
    begin();
    lines_ = std::move(lines);
    fromMemory_ = true;
    waitingForGameOver_ = false;
    paused_ = false;
    resetGame();
    loadWorld();
    return finish();
}

Outcome Game::continueAfterGameOver()
{
    begin();
    // Without a pending Game Over nothing changes and the outcome is empty, so a second call does
    // not restart the new game.
    if (!waitingForGameOver_)
        return finish();
    waitingForGameOver_ = false;
    resetGame();
    showStatus(StatusField::Lives);
    loadWorld();
    return finish();
}

// ---------------------------------------------------------------- loading

void Game::loadWorld()
{
    if (loadFromSource(0)) {
        // A new world starts unpaused: the player sees it begin.
        paused_ = false;
        outcome_.add(Outcome::WorldLoaded);
        return;
    }
    // The file is closed on every path, also before the box waits for the player.
    file_.close();
    outcome_.failLoad(texts::loadFailure(worldFile_));
}

void Game::setCell(int i, Picture p, std::uint8_t code)
{
    const auto at = static_cast<std::size_t>(i);
    codes_[at] = code;
    play_.pictures[at] = p;
    screen_.cellChanged(i, p);
}

void Game::wallUp()
{
    play_.area.fill(Wall);
    play_.hasHero = false;
    play_.hasDoor = false;
    for (int i = 0; i < kCells; ++i) setCell(i, block(Wall), Empty);
}

bool Game::showWorld(std::string_view line)
{
    const WorldCodes codes = decodeWorld(line);
    const LineProblem problem = lineProblem(line);
    // A code without picture stops the cells where it stands; too many guards show every cell.
    const int shown = problem.kind == LineProblem::NoPicture ? problem.cell : kCells;
    for (int i = 0; i < shown; ++i) {
        const int c = codes[static_cast<std::size_t>(i)];
        setCell(i, block(c), static_cast<std::uint8_t>(c));
    }
    if (problem.kind == LineProblem::NoPicture)
        return false;
    return scanWorld(problem);
}

// Puts a single world on the field without using file_ or lines_ and without changing world_,
// lives_ or points_. The outcome is dropped; only success is returned.
bool Game::startWorld(std::string_view line)
{
    begin();
    wallUp();
    const bool loaded = showWorld(line);
    finish();
    return loaded;
}

bool Game::loadFromSource(int depth)
{
    file_.close();
    wallUp();
    if (fromMemory_) {
        if (world_ < 1 || static_cast<std::size_t>(world_) > lines_.size()) {
            // The same end as a file's: victory and world 1, unless there is no world at all.
            if (world_ <= 1 || depth > 0)
                return false;
            outcome_.add(Outcome::AllWorldsWon);
            resetGame();
            return loadFromSource(depth + 1);
        }
        return showWorld(lines_[static_cast<std::size_t>(world_ - 1)]);
    }
    // Any byte that is no digit is an empty field, whatever else the file holds: the game
    // plays what the checker calls no world file at all (the checker and the editor say so).
    if (!file_.open(worldFile_, WorldFileReader::LineEnds::Cr, kMaxWorldFileBytes,
                    WorldFileReader::Contents::Any))
        return false;
    WorldLine line;
    for (int k = 2; k <= world_; ++k) {
        if (!file_.skipLine())
            return false;  // fewer lines than worlds to skip
    }
    if (file_.atEnd()) {
        // A file without a single line would win for ever; it is a failed load instead.
        if (file_.failed() || world_ <= 1 || depth > 0)
            return false;
        file_.close();
        outcome_.add(Outcome::AllWorldsWon);
        resetGame();
        return loadFromSource(depth + 1);
    }
    if (!file_.readLine(line))
        return false;
    file_.close();
    return showWorld(line.text);
}

bool Game::scanWorld(const LineProblem& problem)
{
    PlayState& p = play_;
    p.coins = 0;
    p.coinsTaken = 0;
    p.hasHero = false;
    p.hasDoor = false;
    int n = 0;
    for (int i = 0; i < kCells; ++i) {
        const int y = i / kColumns;
        const int x = i - kColumns * y;
        const int v = codes_[static_cast<std::size_t>(i)];
        p.area(x, y) = static_cast<std::int16_t>(v);
        if (v == Coin)
            ++p.coins;
        if (v == Hero) {
            p.hero.x = static_cast<std::int16_t>(x);
            p.hero.y = static_cast<std::int16_t>(y);
            p.hasHero = true;
        }
        if (v == Door) {
            p.door.x = static_cast<std::int16_t>(x);
            p.door.y = static_cast<std::int16_t>(y);
            p.hasDoor = true;
        }
        if (v == Guard) {
            if (problem.kind == LineProblem::TooManyGuards && i == problem.cell)
                return false;  // the guard table is full
            p.guards[n].x = static_cast<std::int16_t>(x);
            p.guards[n].y = static_cast<std::int16_t>(y);
            p.guards[n].heading = Right;
            ++n;
        }
    }
    p.guardCount = static_cast<std::int16_t>(n);
    return true;
}

void Game::restore(const PlayState& state)
{
    // Eight pictures at a time: the solver puts states back millions of times, and between
    // two of them only a few cells differ.
    static_assert(sizeof(Picture) == 1 && kCells % 4 == 0);
    const auto* now = reinterpret_cast<const unsigned char*>(play_.pictures.data());
    const auto* then = reinterpret_cast<const unsigned char*>(state.pictures.data());
    auto changed = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            if (now[k] != then[k])
                screen_.cellChanged(k, state.pictures[static_cast<std::size_t>(k)]);
    };
    constexpr int whole = kCells / 8 * 8;
    for (int i = 0; i < whole; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, now + i, 8);
        std::memcpy(&b, then + i, 8);
        if (a != b)
            changed(i, i + 8);
    }
    changed(whole, kCells);
    play_ = state;
}

// ---------------------------------------------------------------- status display

void Game::showStatus(StatusField field)
{
    // With 99 points and bonus 0, winning a world gives 109, and 109 > 99 grants a life; bonus_
    // becomes 1 and the next life waits for 200. `value` is read after this, so the lives shown
    // include the new one.
    if (points_ > (bonus_ + 1) * 100 - 1) {
        bonus_ = sat16(bonus_ + 1);
        lives_ = sat16(lives_ + 1);
        showStatus(StatusField::Lives);
    }
    const std::int16_t value = field == StatusField::Points  ? points_
                               : field == StatusField::Lives ? lives_
                                                             : world_;
    const int cells = field == StatusField::Points ? 5 : 2;

    // The value with one blank in front; digits[1] is the units, 10 marks a blank.
    const std::string t = " " + std::to_string(value < 0 ? 0 : value);
    const int len = static_cast<int>(t.size());
    std::array<int, 7> digits{};
    // For 42 the text " 42" gives digits[1] = 2 and digits[2] = 4; the blank falls in digits[3],
    // which the next loop sets to 10. A five-digit value reaches digits[6], hence seven entries.
    for (int i = 1; i <= len; ++i) digits[static_cast<std::size_t>(i)] = charCode(t[len - i]);
    for (int i = len; i <= 5; ++i) digits[static_cast<std::size_t>(i)] = 10;
    // A score of 42 sends 3, 5 and then 0 for the blank. Lives and world have two cells, so 105
    // shows as 05.
    for (int i = 1; i <= cells; ++i) {
        const int d = digits[static_cast<std::size_t>(i)];
        if (d == 10) {
            screen_.digitChanged(field, i - 1, 0);
            return;
        }
        screen_.digitChanged(field, i - 1, d + 1);
    }
}

// ---------------------------------------------------------------- hero

void Game::setPicture(int x, int y, Picture p)
{
    const int i = cellIndex(x, y);
    play_.pictures[static_cast<std::size_t>(i)] = p;
    screen_.cellChanged(i, p);
}

Outcome Game::step(Heading heading)
{
    Outcome& out = begin();
    PlayState& p = play_;
    if (held()) {
        out.add(Outcome::Held);
        return finish();
    }
    // Without a hero cell no step is taken.
    const int dx = headingDx(heading), dy = headingDy(heading);
    const int tx = p.hero.x + dx, ty = p.hero.y + dy;
    if (!p.hasHero || p.area(tx, ty) == Wall || p.area(tx, ty) == Door) {
        out.add(Outcome::Blocked);
        return finish();
    }
    if (p.area(tx, ty) == Stone) {
        const int bx = tx + dx, by = ty + dy;
        if (p.area(bx, by) != Empty) {
            out.add(Outcome::Blocked);
            return finish();
        }
        p.area(bx, by) = Stone;
        setPicture(bx, by, block(Stone));
        out.add(Outcome::StonePushed);
    }
    out.add(Outcome::Moved);
    const int oldx = p.hero.x, oldy = p.hero.y;
    p.hero.x = static_cast<std::int16_t>(tx);
    p.hero.y = static_cast<std::int16_t>(ty);
    setPicture(oldx, oldy, block(Empty));
    setPicture(tx, ty, heroPicture(heading));
    screen_.repaintNow();
    pickUp();
    if (reloaded_) {
        reloaded_ = false;
        return finish();
    }
    p.area(p.hero.x, p.hero.y) = Hero;
    p.area(oldx, oldy) = Empty;
    return finish();
}

void Game::pickUp()
{
    PlayState& p = play_;
    if (p.area(p.hero.x, p.hero.y) == Coin) {
        p.coinsTaken = sat16(p.coinsTaken + 1);
        outcome_.add(Outcome::CoinTaken);
        // A world without a door cell has no door to open.
        if (p.coinsTaken == p.coins && p.hasDoor) {
            p.area(p.door.x, p.door.y) = OpenDoor;
            setPicture(p.door.x, p.door.y, Picture::DoorOpen);
            outcome_.add(Outcome::DoorOpened);
        }
        points_ = sat16(points_ + 1);
        showStatus(StatusField::Points);
    }
    if (p.area(p.hero.x, p.hero.y) == OpenDoor) {
        outcome_.add(Outcome::WorldWon);
        world_ = sat16(world_ + 1);
        points_ = sat16(points_ + 10);
        showStatus(StatusField::World);
        showStatus(StatusField::Points);
        reloaded_ = true;
        loadWorld();
    }
    // After a load the hero position is only trusted if the new world has a hero.
    if (p.hasHero && p.area(p.hero.x, p.hero.y) == Guard) {
        reloaded_ = true;
        outcome_.add(Outcome::Caught);
        loseLife();
    }
}

void Game::loseLife()
{
    outcome_.add(Outcome::LifeLost);
    lives_ = sat16(lives_ - 1);
    // From 5 lives, the sixth loss gives -1. waitingForGameOver_ then holds steps, ticks and
    // restarts until continueAfterGameOver or a new game clears it.
    if (lives_ == -1) {
        // The box comes first; the new game starts when it is answered.
        outcome_.add(Outcome::GameOver);
        waitingForGameOver_ = true;
        return;
    }
    showStatus(StatusField::Lives);
    loadWorld();
}

// ---------------------------------------------------------------- guards

Outcome Game::tick()
{
    Outcome& out = begin();
    if (held()) {
        out.add(Outcome::Held);
        return finish();
    }
    PlayState& p = play_;
    const int n = p.guardCount;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const int d = p.guards[i].heading;
        if (d < Up || d > Left)
            continue;
        const int x = p.guards[i].x, y = p.guards[i].y;
        const int ax = x + headingDx(d), ay = y + headingDy(d);
        const int c = p.area(ax, ay);
        if (c == Hero) {
            out.add(Outcome::Caught);
            loseLife();
            return finish();
        }
        if (c > 0) {
            p.guards[i].heading = static_cast<std::int16_t>((d + 1) % 4);
        } else {
            p.guards[i].x = static_cast<std::int16_t>(ax);
            p.guards[i].y = static_cast<std::int16_t>(ay);
            setPicture(ax, ay, guardPicture(d));
            setPicture(x, y, block(Empty));
            p.area(ax, ay) = Guard;
            p.area(x, y) = Empty;
        }
    }
    return finish();
}

}  // namespace kemuret
