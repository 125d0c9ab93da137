/*
 * Judges world files and reports in German sentences. checkFiles reads each path and passes its
 * lines to checkWorldFile, which looks at the line ends across the file and hands each line to
 * checkLine; that one tests characters and length and sends the decoded cells to checkWorld for
 * the tile counts and a reachability search. The findings travel back up the same way, gaining the
 * world number in checkWorldFile and the path in checkFiles.
 */
#include "game/worldcheck.h"

#include <ostream>
#include <set>

namespace kemuret {

std::vector<std::string> checkWorld(const WorldCodes& codes)
{
    std::vector<std::string> problems;
    int heroes = 0, doors = 0, coins = 0, guards = 0;
    int hero = -1;
    for (int i = 0; i < kCells; ++i) {
        switch (codes[i]) {
            case Hero:
                ++heroes;
                hero = i;  // the game takes the last one it meets
                break;
            case Door: ++doors; break;
            case Coin: ++coins; break;
            case Guard: ++guards; break;
            default: break;
        }
    }
    if (heroes == 0)
        problems.push_back("Kein Held.");
    else if (heroes > 1)
        problems.push_back(std::to_string(heroes) + " Helden.");
    if (doors == 0)
        problems.push_back("Keine Tür.");
    else if (doors > 1)
        problems.push_back(std::to_string(doors) + " Türen.");
    if (coins == 0)
        problems.push_back("Keine Münze.");
    if (guards > kMaxGuards)
        problems.push_back(std::to_string(guards) + " Wächter, höchstens " + std::to_string(kMaxGuards) +
                           " sind erlaubt.");
    // The search needs a starting cell; without a hero, reachability is not judged and the counts
    // above are the whole result.
    if (hero < 0)
        return problems;

    // Flood from the hero through everything a hero could ever cross: stones may be pushed
    // away and guards walk away, so only walls and closed doors stop him for good.
    std::array<bool, kCells> reached{};
    std::vector<int> todo{hero};
    // Cells are marked when they are pushed, not when they are popped, so each enters the list at
    // most once and the loop ends.
    reached[hero] = true;
    bool doorReached = false;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int x = i % kColumns, y = i / kColumns;
        for (int h = 0; h < 4; ++h) {
            const int nx = x + headingDx(h), ny = y + headingDy(h);
            // Testing x and y separately keeps a step right from the last column from landing on
            // the first cell of the next row.
            if (nx < 0 || nx >= kColumns || ny < 0 || ny >= kRows)
                continue;
            const int n = cellIndex(nx, ny);
            // The door is noted before the skip below, because its cell is never entered: touching
            // it from a reached cell is enough.
            if (codes[n] == Door)
                doorReached = true;
            if (reached[n] || codes[n] == Wall || codes[n] == Door)
                continue;
            reached[n] = true;
            todo.push_back(n);
        }
    }
    int lostCoins = 0;
    for (int i = 0; i < kCells; ++i)
        if (codes[i] == Coin && !reached[i])
            ++lostCoins;
    if (lostCoins == 1)
        problems.push_back("1 Münze ist für den Helden nicht erreichbar.");
    else if (lostCoins > 1)
        problems.push_back(std::to_string(lostCoins) + " Münzen sind für den Helden nicht erreichbar.");
    // One flag serves all doors: with two doors and one of them touched, nothing is reported here,
    // only the count above.
    if (doors > 0 && !doorReached)
        problems.push_back(doors == 1 ? "Die Tür ist für den Helden nicht erreichbar."
                                      : "Keine Tür ist für den Helden erreichbar.");
    return problems;
}

std::vector<std::string> checkLine(const WorldLine& line)
{
    std::vector<std::string> problems;
    std::set<char> strange;
    int firstStrange = -1;
    int strangeCount = 0;
    // Only the kept text is examined, while the length test below uses the full count. For the
    // text "0a1a" strangeCount is 2, the set holds one character and the reported place is 2,
    // counted from 1.
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char c = line.text[i];
        if (c < '0' || c > '7') {
            if (firstStrange < 0)
                firstStrange = static_cast<int>(i);
            ++strangeCount;
            strange.insert(c);
        }
    }
    if (strangeCount > 0) {
        std::string shown;
        for (char c : strange) {
            if (!shown.empty())
                shown += ", ";
            if (c >= 0x21 && c <= 0x7e)
                shown += std::string("\"") + c + "\"";
            else {
                static const char hex[] = "0123456789ABCDEF";
                // A char may be signed, and a negative value would give a negative index into hex.
                // Byte 0xE4 splits into 14 and 4 and is shown as 0xE4; a space is shown as 0x20.
                const auto u = static_cast<unsigned char>(c);
                shown += std::string("0x") + hex[u >> 4] + hex[u & 15];
            }
        }
        problems.push_back(std::to_string(strangeCount) + " Zeichen" + " außer \"0\" bis \"7\" (" + shown +
                           "), das erste an Stelle " + std::to_string(firstStrange + 1) + ".");
    }
    if (line.length < static_cast<std::size_t>(kCells))
        problems.push_back("Die Zeile ist " + std::to_string(line.length) +
                           " Zeichen lang, zu kurz (300 sind richtig).");
    else if (line.length > static_cast<std::size_t>(kCells))
        problems.push_back("Die Zeile ist " + std::to_string(line.length) +
                           " Zeichen lang, zu lang (300 sind richtig).");
    for (auto& p : checkWorld(decodeWorld(line.text))) problems.push_back(std::move(p));
    return problems;
}

std::vector<WorldFinding> checkWorldFile(const std::vector<WorldLine>& lines)
{
    std::vector<WorldFinding> findings;
    std::size_t lineFeeds = 0;
    bool anyCr = false;
    for (const auto& line : lines) {
        lineFeeds += line.loneLineFeeds;
        anyCr = anyCr || line.endedByCr;
    }
    // Without a CR the Cr reader never ends a line, so the whole file arrives as one WorldLine.
    // Two lines ending in LF give loneLineFeeds 2 and endedByCr false, hence one finding about the
    // line ends instead of one per LF.
    if (lineFeeds > 0 && !anyCr)
        findings.push_back({0,
                            "Die Zeilen enden mit LF statt CR LF; das Spiel liest die Datei "
                            "als eine einzige Welt."});
    else if (lineFeeds > 0)
        findings.push_back({0, std::to_string(lineFeeds) +
                                   (lineFeeds == 1 ? " einzelnes LF" : " einzelne LF") +
                                   " ohne CR davor; das Spiel liest dort kein Zeilenende."});
    if (lines.empty())
        findings.push_back({0, "Die Datei enthält keine Welt."});
    for (std::size_t w = 0; w < lines.size(); ++w)
        for (auto& p : checkLine(lines[w])) findings.push_back({static_cast<int>(w + 1), std::move(p)});
    return findings;
}

int checkFiles(const std::vector<std::string>& paths, std::ostream& out)
{
    int files = 0, unreadable = 0, worlds = 0;
    std::size_t findings = 0;
    for (const auto& path : paths) {
        std::vector<WorldLine> lines;
        std::string error;
        if (!readWorldFile(path, WorldFileReader::LineEnds::Cr, lines, error)) {
            out << path << ": " << error << "\n";
            ++unreadable;
            continue;
        }
        ++files;
        worlds += static_cast<int>(lines.size());
        for (const auto& f : checkWorldFile(lines)) {
            out << path;
            if (f.world > 0)
                out << ":" << f.world;
            out << ": " << f.message << "\n";
            ++findings;
        }
    }
    out << files << (files == 1 ? " Datei" : " Dateien") << " mit " << worlds
        << (worlds == 1 ? " Welt" : " Welten") << " geprüft, " << findings
        << (findings == 1 ? " Befund" : " Befunde");
    if (unreadable > 0)
        out << ", " << unreadable << (unreadable == 1 ? " Datei" : " Dateien") << " nicht lesbar";
    out << ".\n";
    // An unreadable file outranks findings: one such file and three findings give 2. The remaining
    // paths have still been checked.
    if (unreadable > 0)
        return 2;
    return findings > 0 ? 1 : 0;
}

}  // namespace kemuret
