// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/game.h"

#include <filesystem>
#include <system_error>

namespace kemuret {

namespace {

// Counts a message box as open for as long as it is on screen, so that guard ticks
// and steps arriving meanwhile are dropped: one catch must never cost two lives.
class ModalScope {
public:
    explicit ModalScope(int& depth) : depth_(depth) { ++depth_; }
    ~ModalScope() { --depth_; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int& depth_;
};

}  // namespace

std::string loadFailureText(const std::string& gamefile)
{
    return "Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\r" + gamefile;
}

Game::Game(Screen& screen) : screen_(screen)
{
    tags_.fill("0");
}

std::string Game::defaultGamefile()
{
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return (cwd / "game.dat").string();
}

void Game::Form_Load()
{
    makenewfields();
    gamefile_ = defaultGamefile();
}

void Game::makenewfields()
{
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) setCell(cellIndex(x, y), block(Empty), "0");
}

void Game::cleardata()
{
    for (int i = 0; i < 5; ++i) setDigit(StatusField::Punkte, i, 0);
    world_ = 1;
    lives_ = 5;
    points_ = 0;
    // Every game earns its first extra life at 100 points.
    bonus_ = 0;
    showpoints("Leben", lives_);
    showpoints("Welt", world_);
    showpoints("Punkte", points_);
}

// ---------------------------------------------------------------- loading

void Game::loadnewgame()
{
    if (!loadWorld(0)) {
        // The file is closed on every path, also before the message waits for the player.
        file_.close();
        message(loadFailureText(gamefile_), MessageKind::Ok);
    }
}

void Game::setCell(int i, Picture p, std::string_view tag)
{
    const auto at = static_cast<std::size_t>(i);
    tags_[at] = tag;
    play_.pictures[at] = p;
    screen_.cellChanged(i, p);
}

void Game::wallUp()
{
    play_.area.fill(Wall);
    play_.hasHero = false;
    play_.hasDoor = false;
    for (int i = 0; i < kCells; ++i) setCell(i, block(Wall), "0");
}

bool Game::showWorld(std::string_view line)
{
    const WorldCodes codes = decodeWorld(line);
    static const std::array<std::string, 8> kTags{"0", "1", "2", "3", "4", "5", "6", "7"};
    for (int i = 0; i < kCells; ++i) {
        const int c = codes[static_cast<std::size_t>(i)];
        if (c > Stone)
            return false;  // no picture for "8" or "9"
        setCell(i, block(c), kTags[static_cast<std::size_t>(c)]);
    }
    return fn2area();
}

bool Game::startWorld(std::string_view line)
{
    wallUp();
    return showWorld(line);
}

bool Game::loadWorld(int depth)
{
    file_.close();
    wallUp();
    if (fromMemory_) {
        if (world_ < 1 || static_cast<std::size_t>(world_) > lines_.size()) {
            // The same end as a file's: victory and world 1, unless there is no world at all.
            if (world_ <= 1 || depth > 0)
                return false;
            screen_.showVictory();
            cleardata();
            return loadWorld(depth + 1);
        }
        return showWorld(lines_[static_cast<std::size_t>(world_ - 1)]);
    }
    if (!file_.open(gamefile_))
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
        screen_.showVictory();
        cleardata();
        return loadWorld(depth + 1);
    }
    if (!file_.readLine(line))
        return false;
    file_.close();
    return showWorld(line.text);
}

bool Game::fn2area()
{
    PlayState& p = play_;
    p.coins = 0;
    p.gotcoins = 0;
    p.hasHero = false;
    p.hasDoor = false;
    int n = 0;
    for (int i = 0; i < kCells; ++i) {
        const int y = i / kColumns;
        const int x = i - kColumns * y;
        const int v = tagValue(tags_[static_cast<std::size_t>(i)]);
        p.area(x, y) = sat16(v);
        if (v == Coin)
            ++p.coins;
        if (v == Hero) {
            p.herox = static_cast<std::int16_t>(x);
            p.heroy = static_cast<std::int16_t>(y);
            p.hasHero = true;
        }
        if (v == Door) {
            p.doorx = static_cast<std::int16_t>(x);
            p.doory = static_cast<std::int16_t>(y);
            p.hasDoor = true;
        }
        if (v == Guard) {
            if (n == kMaxGuards)
                return false;  // the guard table is full
            p.guardx[n] = static_cast<std::int16_t>(x);
            p.guardy[n] = static_cast<std::int16_t>(y);
            p.guarddir[n] = Right;
            ++n;
        }
    }
    p.guards = static_cast<std::int16_t>(n);
    return true;
}

void Game::restore(const PlayState& state)
{
    for (int i = 0; i < kCells; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (play_.pictures[at] != state.pictures[at])
            screen_.cellChanged(i, state.pictures[at]);
    }
    play_ = state;
}

// ---------------------------------------------------------------- status display

void Game::setDigit(StatusField f, int cell, int number)
{
    screen_.digitChanged(f, cell, number);
}

void Game::showpoints(std::string_view geraet, std::int16_t punkte)
{
    if (points_ > (bonus_ + 1) * 100 - 1) {
        bonus_ = sat16(bonus_ + 1);
        lives_ = sat16(lives_ + 1);
        showpoints("Leben", lives_);
    }

    // The value with one blank in front; digits(1) is the units, 10 marks a blank.
    const std::string t = " " + std::to_string(punkte < 0 ? 0 : punkte);
    const int len = static_cast<int>(t.size());
    for (int i = 1; i <= len; ++i) digits_[i] = static_cast<std::int16_t>(charCode(t[len - i]));
    for (int i = len; i <= 5; ++i) digits_[i] = 10;

    StatusField field;
    int n;
    if (geraet == "Punkte") {
        field = StatusField::Punkte;
        n = 5;
    } else if (geraet == "Leben") {
        field = StatusField::Leben;
        n = 2;
    } else if (geraet == "Welt") {
        field = StatusField::Welt;
        n = 2;
    } else {
        return;
    }
    for (int i = 1; i <= n; ++i) {
        if (digits_[i] == 10) {
            setDigit(field, i - 1, 0);
            return;
        }
        setDigit(field, i - 1, digits_[i] + 1);
    }
}

// ---------------------------------------------------------------- hero

void Game::setPicture(int x, int y, Picture p)
{
    const int i = cellIndex(x, y);
    play_.pictures[static_cast<std::size_t>(i)] = p;
    screen_.cellChanged(i, p);
}

void Game::step(int heading)
{
    PlayState& p = play_;
    if (modal_ > 0 || !p.hasHero)
        return;
    const int dx = headingDx(heading), dy = headingDy(heading);
    const int tx = p.herox + dx, ty = p.heroy + dy;
    const int target = p.area(tx, ty);
    if (target == Wall || target == Door)
        return;
    if (target == Stone) {
        const int bx = tx + dx, by = ty + dy;
        if (p.area(bx, by) != Empty)
            return;
        p.area(bx, by) = Stone;
        setPicture(bx, by, block(Stone));
    }
    const int oldx = p.herox, oldy = p.heroy;
    p.herox = static_cast<std::int16_t>(tx);
    p.heroy = static_cast<std::int16_t>(ty);
    setPicture(oldx, oldy, block(Empty));
    setPicture(tx, ty, player(heading));
    screen_.repaintNow();
    getthing();
    if (reloaded_ == 1) {
        reloaded_ = 0;
        return;
    }
    p.area(p.herox, p.heroy) = Hero;
    p.area(oldx, oldy) = Empty;
}

void Game::getthing()
{
    PlayState& p = play_;
    if (p.area(p.herox, p.heroy) == Coin) {
        p.gotcoins = sat16(p.gotcoins + 1);
        // A world without a door cell has no door to open.
        if (p.gotcoins == p.coins && p.hasDoor) {
            p.area(p.doorx, p.doory) = OpenDoor;
            setPicture(p.doorx, p.doory, Picture::DoorOpen);
        }
        points_ = sat16(points_ + 1);
        showpoints("Punkte", points_);
    }
    if (p.area(p.herox, p.heroy) == OpenDoor) {
        ++wonWorlds_;
        world_ = sat16(world_ + 1);
        points_ = sat16(points_ + 10);
        showpoints("Welt", world_);
        showpoints("Punkte", points_);
        reloaded_ = 1;
        loadnewgame();
    }
    // After a load the hero position is only trusted if the new world has a hero.
    if (p.hasHero && p.area(p.herox, p.heroy) == Guard) {
        reloaded_ = 1;
        loseLife();
    }
}

void Game::loseLife()
{
    ++lostLives_;
    lives_ = sat16(lives_ - 1);
    if (lives_ == -1) {
        message("Game Over", MessageKind::Ok);
        cleardata();
    }
    showpoints("Leben", lives_);
    loadnewgame();
}

// ---------------------------------------------------------------- guards

void Game::Timer1_Timer()
{
    if (modal_ > 0)
        return;
    PlayState& p = play_;
    const int n = p.guards;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const int d = p.guarddir[i];
        if (d < Up || d > Left)
            continue;
        const int x = p.guardx[i], y = p.guardy[i];
        const int ax = x + headingDx(d), ay = y + headingDy(d);
        const int c = p.area(ax, ay);
        if (c == Hero) {
            loseLife();
            return;
        }
        if (c > 0) {
            p.guarddir[i] = static_cast<std::int16_t>((d + 1) % 4);
        } else {
            p.guardx[i] = static_cast<std::int16_t>(ax);
            p.guardy[i] = static_cast<std::int16_t>(ay);
            setPicture(ax, ay, waechter(d));
            setPicture(x, y, block(Empty));
            p.area(ax, ay) = Guard;
            p.area(x, y) = Empty;
        }
    }
}

// ---------------------------------------------------------------- menu commands

MessageResult Game::message(std::string_view text, MessageKind kind)
{
    ModalScope scope(modal_);
    return screen_.message(text, kind);
}

void Game::menunew_Click()
{
    setGamefile(defaultGamefile());
    cleardata();
    loadnewgame();
}

void Game::menureload_Click()
{
    loseLife();
}

void Game::menuloadgame_Click()
{
    std::error_code ec;
    const std::string start = std::filesystem::current_path(ec).string();
    std::string path;
    {
        // Nobody can steer while choosing a file, so the guards wait too.
        ModalScope scope(modal_);
        path = screen_.chooseFile("Wähle ein Spiel!", "Spiel (*.gam)", start);
    }
    if (path.empty())
        return;
    setGamefile(path);
    cleardata();
    loadnewgame();
}

bool Game::menuend_Click()
{
    return message("Wollen sie wircklich beenden?", MessageKind::Question) == MessageResult::Yes;
}

bool Game::Image1_Click()
{
    return message("Wollen sie wirklich beenden? ", MessageKind::Question) == MessageResult::Yes;
}

void Game::playWorld(const std::string& path, int worldNumber)
{
    setGamefile(path);
    cleardata();
    world_ = sat16(std::max(worldNumber, 1));
    showpoints("Welt", world_);
    loadnewgame();
}

void Game::playLines(std::vector<std::string> lines)
{
    lines_ = std::move(lines);
    fromMemory_ = true;
    cleardata();
    loadnewgame();
}

}  // namespace kemuret
