// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_screen.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>

namespace kemuret::testing {

// Gives the game's tests their files, worlds and scripted play. Rows of characters become
// 300-character lines, the lines become a file in a temporary folder, and a Session starts the
// game on that file and drives it one character at a time. FakeScreen records message boxes
// instead of showing them, and its settle answers the outcomes a player would otherwise have to
// deal with.
TempDir::TempDir()
{
    // The counter separates folders within one process, the process id those of tests running side
    // by side.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kemuret-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name, so it is emptied
    // first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const auto p = path_ / name;
    // Binary mode keeps CR and LF exactly as given. The stream closes on return, so the bytes are
    // written out before the caller uses the path.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p.string();
}

std::string worldLine(const std::vector<std::string>& rows)
{
    // Cells not drawn stay '0', and rows past 15 or columns past 20 are cut off. Row 2, column 3
    // lands at 2 * 20 + 3 = 43.
    std::string line(300, '0');
    for (std::size_t y = 0; y < rows.size() && y < 15; ++y)
        for (std::size_t x = 0; x < rows[y].size() && x < 20; ++x) line[y * 20 + x] = rows[y][x];
    return line;
}

std::string worldFile(const std::vector<std::string>& lines)
{
    std::string out;
    // The last line gets its CR LF too; the CR is what ends a line for the game's reader.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

int shippedWorldCount()
{
    std::string error;
    return static_cast<int>(countWorlds(kShippedWorlds, WorldFileReader::LineEnds::Cr, error));
}

std::vector<std::filesystem::path> shippedWorldFiles()
{
    const std::filesystem::path folder = std::filesystem::path(kShippedWorlds).parent_path();
    std::vector<std::filesystem::path> files;
    // One file name per line, relative to the folder of the shipped worlds; a list that cannot be
    // opened yields no files.
    std::ifstream list(folder / "shipped.txt");
    for (std::string name; std::getline(list, name);) files.push_back(folder / name);
    return files;
}

std::filesystem::path winsOf(const std::filesystem::path& worldFile)
{
    // Works on a copy, since replace_extension changes the path in place.
    return std::filesystem::path(worldFile).replace_extension(".wins");
}

std::string worldCaseName(const ::testing::TestParamInfo<int>& info)
{
    const std::string n = std::to_string(info.param);
    // Pads to two digits so that names sort in number order: 7 gives "World07". The size test
    // keeps 2 - n.size() from wrapping around at three digits.
    return "World" + std::string(n.size() < 2 ? 2 - n.size() : 0, '0') + n;
}

void turnGuard(Game& g, int guard, int heading)
{
    PlayState s = g.snapshot();
    // at() throws for a guard index out of range, before anything is restored into the game.
    s.guards.at(static_cast<std::size_t>(guard)).heading = static_cast<std::int16_t>(heading);
    g.restore(s);
}

std::vector<std::string> areaRows(const Game& g)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 15; ++y) {
        std::string r;
        for (int x = 0; x < 20; ++x) r += static_cast<char>('0' + g.area(x, y));
        rows.push_back(r);
    }
    return rows;
}

std::string digits(const std::vector<std::string>& rows)
{
    // Padding comes first, so the result has 300 characters; then each '.' becomes '0' and other
    // characters stay as drawn.
    std::string line = worldLine(rows);
    for (char& c : line)
        if (c == '.')
            c = '0';
    return line;
}

Session::Session(const Worlds& worlds)
{
    std::vector<std::string> lines;
    for (const auto& w : worlds) lines.push_back(worldLine(w));
    game.start();
    game.playFile(dir.write("test.gam", worldFile(lines)));
}

Session::Session(Raw, const std::string& file)
{
    // Takes the bytes as they are, so a test can supply line ends or lengths that worldFile would
    // not produce.
    game.start();
    game.playFile(dir.write("test.gam", file));
}

void Session::play(std::string_view script)
{
    for (const char c : script) {
        switch (c) {
            case '.': game.tick(); break;
            case 'U': game.step(Up); break;
            case 'R': game.step(Right); break;
            case 'D': game.step(Down); break;
            case 'L': game.step(Left); break;
            // Other characters do nothing, so a script may contain spaces for legibility.
            default: break;
        }
    }
}

void FakeScreen::showBox(std::string_view text)
{
    // Recorded before the callback runs, so the callback already finds this message in the list.
    messages.push_back({std::string(text), MessageKind::Ok});
    if (duringMessage)
        duringMessage();
}

Outcome FakeScreen::settle(Game& game, Outcome o)
{
    if (o.has(Outcome::AllWorldsWon))
        ++victories;
    if (o.has(Outcome::GameOver)) {
        showBox(texts::kGameOver);
        const Outcome after = game.continueAfterGameOver();
        if (after.has(Outcome::LoadFailed))
            showBox(after.loadFailure());
        // The load failure of the continued game has been shown by now; returning here keeps the
        // check below from showing it again.
        o.merge(after);
        return o;
    }
    if (o.has(Outcome::LoadFailed))
        showBox(o.loadFailure());
    return o;
}

}  // namespace kemuret::testing
