/*
 * Plays the rules of the game window: key presses and timer ticks read and change `area`, and
 * changed pictures and digits go out through the Screen. Loading turns one line of the world file
 * into cell tags, and the tags into `area` and the hero, coin, door and guard data. Taking the
 * open door or meeting a guard loads a world in the middle of a step, and `reloaded` then tells
 * the step to leave the new field alone. Message boxes run inside these calls, so `modal_` holds
 * back ticks and steps until they close.
 */
#include "game/game.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace kemuret {

namespace {

// The numeric value of a cell's Tag: its leading digits, or 0 when it is no number.
int tagValue(const std::string& tag)
{
    int v = 0;
    // Text after the digits is ignored, so "4a" gives 4; an empty tag or a number too large for an
    // int ends in an error and counts as 0.
    const auto [ptr, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), v);
    (void)ptr;
    return ec == std::errc() ? v : 0;
}

// Counts a message box as open for as long as it is on screen, so that guard ticks
// and steps arriving meanwhile are dropped: one catch must never cost two lives.
class ModalScope {
public:
    // A counter and not a flag, because one box may open while another scope is alive; steps
    // resume when the outermost scope ends.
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

Game::Game(Screen& screen) : screen_(screen) {}

std::string Game::defaultGamefile()
{
    std::error_code ec;
    // The error_code form does not throw: if the current directory cannot be told, `cwd` is empty
    // and the result is the bare name "game.dat".
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return (cwd / "game.dat").string();
}

void Game::Form_Load()
{
    // Shows an empty field and leaves `area` alone. No world is loaded yet, so hasHero_ is still
    // false and steps do nothing.
    makenewfields();
    gamefile = defaultGamefile();
}

void Game::makenewfields()
{
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            const int i = cellIndex(x, y);
            Feld[i].Tag = "0";
            Feld[i].picture = block(Empty);
            screen_.cellChanged(i);
        }
    }
}

void Game::cleardata()
{
    // showpoints blanks no more than one cell above the new value, so going from 123 to 0 would
    // leave the 1 standing; all five cells are blanked first.
    for (int i = 0; i < 5; ++i)
        setDigit(StatusField::Punkte, i, 0);
    world = 1;
    lives = 5;
    points = 0;
    // Every game earns its first extra life at 100 points.
    bonus = 0;
    showpoints("Leben", lives);
    showpoints("Welt", world);
    showpoints("Punkte", points);
}

// ---------------------------------------------------------------- loading

void Game::loadnewgame()
{
    if (!loadWorld(0)) {
        // The file is closed on every path, also before the message waits for the player.
        file_.close();
        message(loadFailureText(gamefile), MessageKind::Ok);
    }
}

// Skips `world` - 1 lines and shows the next one. `depth` is 1 on the restart after a victory,
// which keeps that restart from repeating. A false return may leave the file open; loadnewgame
// closes it.
bool Game::loadWorld(int depth)
{
    file_.close();
    // This also fills the rim outside the field, which fn2area does not write: its walls stop
    // hero, stones and guards at the edges. If the load fails before fn2area, all of `area` stays
    // wall.
    for (auto& column : area_)
        column.fill(Wall);
    hasHero_ = false;
    hasDoor_ = false;
    for (int i = 0; i < kCells; ++i) {
        Feld[i].Tag = "0";
        Feld[i].picture = block(Wall);
        screen_.cellChanged(i);
    }
    if (!file_.open(gamefile))
        return false;
    WorldLine line;
    for (int k = 2; k <= world; ++k) {
        if (!file_.skipLine())
            return false;  // fewer lines than worlds to skip
    }
    // With three lines and world 4, the loop skips all three and arrives here: victory, then world
    // 1 again. World 5 would already have failed on the fourth skip.
    if (file_.atEnd()) {
        // A file without a single line would win for ever; it is a failed load instead.
        if (file_.failed() || world <= 1 || depth > 0)
            return false;
        file_.close();
        screen_.showVictory();
        cleardata();
        return loadWorld(depth + 1);
    }
    if (!file_.readLine(line))
        return false;
    for (int i = 0; i < kCells; ++i) {
        // A short line is filled up with 0; text past the last cell is not looked at.
        const int c = i < static_cast<int>(line.text.size()) ? charCode(line.text[i]) : 0;
        if (c > Stone)
            return false;  // no picture for "8" or "9"
        Feld[i].picture = block(c);
        Feld[i].Tag = std::to_string(c);
        screen_.cellChanged(i);
    }
    file_.close();
    return fn2area();
}

bool Game::fn2area()
{
    coins = 0;
    gotcoins = 0;
    hasHero_ = false;
    hasDoor_ = false;
    int n = 0;
    for (int i = 0; i < kCells; ++i) {
        // With 20 columns, cell 45 is row 2, column 5.
        const int y = i / kColumns;
        const int x = i - kColumns * y;
        const int v = tagValue(Feld[i].Tag);
        area(x, y) = sat16(v);
        if (v == Coin)
            ++coins;
        if (v == Hero) {
            herox = static_cast<std::int16_t>(x);
            heroy = static_cast<std::int16_t>(y);
            hasHero_ = true;
        }
        if (v == Door) {
            doorx = static_cast<std::int16_t>(x);
            doory = static_cast<std::int16_t>(y);
            hasDoor_ = true;
        }
        if (v == Guard) {
            if (n == kMaxGuards)
                return false;  // the guard table is full
            guardx[n] = static_cast<std::int16_t>(x);
            guardy[n] = static_cast<std::int16_t>(y);
            guarddir[n] = Right;
            ++n;
        }
    }
    guards = static_cast<std::int16_t>(n);
    return true;
}

// ---------------------------------------------------------------- status display

void Game::setDigit(StatusField f, int cell, std::uint8_t number)
{
    switch (f) {
    case StatusField::Punkte: pnum[cell] = number; break;
    case StatusField::Leben: lnum[cell] = number; break;
    case StatusField::Welt: wnum[cell] = number; break;
    }
    screen_.digitChanged(f, cell);
}

void Game::showpoints(std::string_view geraet, std::int16_t punkte)
{
    // At 100 points with bonus 0, 100 > 99 grants a life and bonus becomes 1, so the next one
    // comes at 200. The check uses `points`, whichever field is shown.
    if (points > (bonus + 1) * 100 - 1) {
        bonus = sat16(bonus + 1);
        lives = sat16(lives + 1);
        showpoints("Leben", lives);
    }

    // The value with one blank in front; digits(1) is the units, 10 marks a blank.
    const std::string t = " " + std::to_string(punkte < 0 ? 0 : punkte);
    const int len = static_cast<int>(t.size());
    for (int i = 1; i <= len; ++i)
        digits[i] = static_cast<std::int16_t>(charCode(t[len - i]));
    for (int i = len; i <= 5; ++i)
        digits[i] = 10;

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
        if (digits[i] == 10) {
            setDigit(field, i - 1, 0);
            return;
        }
        setDigit(field, i - 1, static_cast<std::uint8_t>(digits[i] + 1));
    }
}

// ---------------------------------------------------------------- hero

void Game::setPicture(int x, int y, Picture p)
{
    const int i = cellIndex(x, y);
    Feld[i].picture = p;
    screen_.cellChanged(i);
}

void Game::step(int heading)
{
    if (modal_ > 0 || !hasHero_)
        return;
    const int dx = headingDx(heading), dy = headingDy(heading);
    const int tx = herox + dx, ty = heroy + dy;
    const int target = area(tx, ty);
    if (target == Wall || target == Door)
        return;
    if (target == Stone) {
        const int bx = tx + dx, by = ty + dy;
        if (area(bx, by) != Empty)
            return;
        area(bx, by) = Stone;
        setPicture(bx, by, block(Stone));
    }
    const int oldx = herox, oldy = heroy;
    herox = static_cast<std::int16_t>(tx);
    heroy = static_cast<std::int16_t>(ty);
    setPicture(oldx, oldy, block(Empty));
    setPicture(tx, ty, player(heading));
    screen_.repaintNow();
    // `area` at the new position still holds what lay there, which getthing needs to see; Hero is
    // written only afterwards.
    getthing();
    // After a reload herox, heroy and `area` belong to the new world, and the writes below would
    // punch an empty cell into it at the old position.
    if (reloaded == 1) {
        reloaded = 0;
        return;
    }
    area(herox, heroy) = Hero;
    area(oldx, oldy) = Empty;
}

void Game::getthing()
{
    if (area(herox, heroy) == Coin) {
        gotcoins = sat16(gotcoins + 1);
        // A world without a door cell has no door to open.
        if (gotcoins == coins && hasDoor_) {
            area(doorx, doory) = OpenDoor;
            setPicture(doorx, doory, Picture::DoorOpen);
        }
        points = sat16(points + 1);
        showpoints("Punkte", points);
    }
    if (area(herox, heroy) == OpenDoor) {
        world = sat16(world + 1);
        points = sat16(points + 10);
        showpoints("Welt", world);
        showpoints("Punkte", points);
        reloaded = 1;
        loadnewgame();
    }
    // After a load the hero position is only trusted if the new world has a hero.
    if (hasHero_ && area(herox, heroy) == Guard) {
        reloaded = 1;
        loseLife();
    }
}

void Game::loseLife()
{
    lives = sat16(lives - 1);
    // Zero lives is still playable: from 5, the sixth loss gives -1 and ends the game. cleardata
    // then restores 5 lives and world 1, and the load below starts over in the same file.
    if (lives == -1) {
        message("Game Over", MessageKind::Ok);
        cleardata();
    }
    showpoints("Leben", lives);
    loadnewgame();
}

// ---------------------------------------------------------------- guards

void Game::Timer1_Timer()
{
    if (modal_ > 0)
        return;
    const int n = guards;
    for (int i = 0; i < n; ++i) {
        const int d = guarddir[i];
        if (d < Up || d > Left)
            continue;
        const int x = guardx[i], y = guardy[i];
        const int ax = x + headingDx(d), ay = y + headingDy(d);
        const int c = area(ax, ay);
        if (c == Hero) {
            loseLife();
            // loseLife has started a load, which may have refilled the guard table, so the loop
            // must not go on with it.
            return;
        }
        if (c > 0) {
            guarddir[i] = static_cast<std::int16_t>((d + 1) % 4);
        } else {
            guardx[i] = static_cast<std::int16_t>(ax);
            guardy[i] = static_cast<std::int16_t>(ay);
            setPicture(ax, ay, waechter(d));
            setPicture(x, y, block(Empty));
            area(ax, ay) = Guard;
            area(x, y) = Empty;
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
    gamefile = defaultGamefile();
    cleardata();
    loadnewgame();
}

// Restarting costs a life, just as a catch does, and may end the game.
void Game::menureload_Click() { loseLife(); }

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
    // Without a chosen file the running game goes on unchanged.
    if (path.empty())
        return;
    gamefile = path;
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
    gamefile = path;
    cleardata();
    // Has to follow cleardata, which sets world 1; numbers below 1 count as 1.
    world = sat16(std::max(worldNumber, 1));
    showpoints("Welt", world);
    loadnewgame();
}

}  // namespace kemuret
