// The world checker shared by the editor and kemuret-check.
#include <gtest/gtest.h>

#include <sstream>

#include "fake_screen.h"
#include "game/worldcheck.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// A world line from rows drawn with "." for empty fields.
std::string digits(const std::vector<std::string>& rows)
{
    std::string line = worldLine(rows);
    for (char& c : line)
        if (c == '.')
            c = '0';
    return line;
}

WorldCodes codes(const std::vector<std::string>& rows)
{
    const std::string line = digits(rows);
    WorldCodes c{};
    for (int i = 0; i < kCells; ++i) c[i] = static_cast<std::uint8_t>(charCode(line[i]));
    return c;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& p : v) s += (s.empty() ? "" : " | ") + p;
    return s;
}

WorldLine lineOf(const std::string& text)
{
    WorldLine l;
    l.text = text.substr(0, 300);
    l.length = text.size();
    return l;
}

}  // namespace

TEST(WorldCheck, FindsEachProblemOfAWorld)
{
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        std::vector<std::string> expected;
    };
    const std::string fortyOne(20, '6');
    const std::vector<Case> cases = {
        {"a fine world", {"4.2.5"}, {}},
        {"no hero", {"..2.5"}, {"Kein Held."}},
        {"three heroes", {"4.2.5", "4", "4"}, {"3 Helden."}},
        {"no door", {"4.2"}, {"Keine Tür."}},
        {"two doors", {"4.2.5", "5"}, {"2 Türen."}},
        {"no coin", {"4...5"}, {"Keine Münze."}},
        {"nothing at all", {""}, {"Kein Held.", "Keine Tür.", "Keine Münze."}},
        {"41 guards are allowed", {"4.2.5", fortyOne, fortyOne, "6"}, {}},
        {"42 guards", {"4.2.5", fortyOne, fortyOne, "66"}, {"42 Wächter, höchstens 41 sind erlaubt."}},
        {"a coin walled in", {"4.5.121", "....111"}, {"1 Münze ist für den Helden nicht erreichbar."}},
        {"two coins walled in",
         {"4.2.5", "", "", "1111", "2.21", "1111"},
         {"2 Münzen sind für den Helden nicht erreichbar."}},
        {"a coin only behind the door",
         {"4....", "11151", "1.2.1", "11111"},
         {"1 Münze ist für den Helden nicht erreichbar."}},
        {"stones, guards and forest do not cut the way", {"4763.2.5", "11111111"}, {}},
        {"the door walled in", {"4.2.151", "....111"}, {"Die Tür ist für den Helden nicht erreichbar."}},
        {"the door touched only corner to corner",
         {"4.21", "1115"},
         {"Die Tür ist für den Helden nicht erreichbar."}},
        {"a door in the corner of the field", {"5.2", ".", "4"}, {}},
        {"the door behind a second door", {"4.2.55"}, {"2 Türen."}},
        {"two doors, neither reachable",
         {"4.2.15151", "111111111"},
         {"2 Türen.", "Keine Tür ist für den Helden erreichbar."}},
        {"the hero walled in",
         {"41.2.5", "1"},
         {"1 Münze ist für den Helden nicht erreichbar.", "Die Tür ist für den Helden nicht erreichbar."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(checkWorld(codes(c.rows))), joined(c.expected));
    }
}

TEST(WorldCheck, ReachRunsAcrossTheWholeField)
{
    // A winding way from the top left to the bottom right corner.
    std::vector<std::string> rows(15, std::string(20, '1'));
    for (int y = 0; y < 15; ++y) rows[y][y % 4 == 3 ? 0 : 19] = '0';
    for (int y = 0; y < 15; y += 2) rows[y] = std::string(20, '0');
    rows[0][0] = '4';
    rows[14][19] = '2';
    rows[14][18] = '5';
    EXPECT_EQ(joined(checkWorld(codes(rows))), "");
    rows[13][19] = '1';  // cut the way just before the end
    EXPECT_EQ(joined(checkWorld(codes(rows))),
              "1 Münze ist für den Helden nicht erreichbar. | "
              "Die Tür ist für den Helden nicht erreichbar.");
}

TEST(WorldCheck, FindsWhatIsWrongWithALine)
{
    const std::string fine = digits({"4.2.5"});
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> expected;
    };
    std::string strange = fine;
    strange[10] = '8';
    strange[20] = 'a';
    strange[21] = 'a';
    std::string lineFeed = fine;
    lineFeed[5] = '\n';
    const std::vector<Case> cases = {
        {"a fine line", fine, {}},
        {"other characters",
         strange,
         {"3 Zeichen außer \"0\" bis \"7\" (\"8\", \"a\"), das erste an Stelle 11."}},
        {"a control character", lineFeed, {"1 Zeichen außer \"0\" bis \"7\" (0x0A), das erste an Stelle 6."}},
        {"too short", fine.substr(0, 299), {"Die Zeile ist 299 Zeichen lang, zu kurz (300 sind richtig)."}},
        {"too long", fine + "0", {"Die Zeile ist 301 Zeichen lang, zu lang (300 sind richtig)."}},
        {"empty",
         "",
         {"Die Zeile ist 0 Zeichen lang, zu kurz (300 sind richtig).", "Kein Held.", "Keine Tür.",
          "Keine Münze."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(checkLine(lineOf(c.text))), joined(c.expected));
    }
}

TEST(WorldCheck, LineCodesAreWhatTheGameLoads)
{
    const WorldCodes c = decodeWorld(lineOf("4x72").text);
    EXPECT_EQ(c[0], Hero);
    EXPECT_EQ(c[1], Empty);  // not a digit
    EXPECT_EQ(c[2], Stone);
    EXPECT_EQ(c[3], Coin);
    EXPECT_EQ(c[4], Empty);  // beyond the end of the line
    EXPECT_EQ(c[299], Empty);
}

namespace {

struct FileRun {
    int status;
    std::string out;
};

FileRun run(const std::vector<std::string>& paths)
{
    std::ostringstream out;
    const int status = checkFiles(paths, out);
    return {status, out.str()};
}

}  // namespace

TEST(CheckFiles, ReportsLikeACompiler)
{
    TempDir dir;
    const std::string good = digits({"4.2.5"});
    const std::string clean = dir.write("clean.dat", worldFile({good, good}));
    const std::string bad = dir.write("bad.dat", worldFile({good, digits({"4.2.55"}), good.substr(0, 20)}));
    const std::string lf = dir.write("lf.dat", good + "\n" + good + "\n");

    const FileRun ok = run({clean});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "1 Datei mit 2 Welten geprüft, 0 Befunde.\n");

    const FileRun found = run({clean, bad});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.out, bad + ":2: 2 Türen.\n" + bad +
                             ":3: Die Zeile ist 20 Zeichen lang, zu kurz (300 sind richtig).\n" +
                             "2 Dateien mit 5 Welten geprüft, 2 Befunde.\n");

    // Read by the game as one world of 602 characters.
    const FileRun single = run({lf});
    EXPECT_EQ(single.status, 1);
    EXPECT_EQ(single.out.rfind(lf + ": Die Zeilen enden mit LF statt CR LF; das Spiel liest "
                                    "die Datei als eine einzige Welt.\n",
                               0),
              0u)
        << single.out;
    EXPECT_NE(single.out.find(lf + ":1: Die Zeile ist 602 Zeichen lang"), std::string::npos) << single.out;

    // One stray LF in a file of CR LF lines joins two worlds into one.
    const std::string stray = dir.write("stray.dat", good + "\n" + good + "\r\n" + good + "\r\n");
    const FileRun joinedRun = run({stray});
    EXPECT_EQ(joinedRun.status, 1);
    EXPECT_EQ(joinedRun.out.rfind(stray + ": 1 einzelnes LF ohne CR davor; das Spiel liest dort "
                                          "kein Zeilenende.\n",
                                  0),
              0u)
        << joinedRun.out;
    EXPECT_NE(joinedRun.out.find("1 Datei mit 2 Welten geprüft"), std::string::npos) << joinedRun.out;
}

TEST(CheckFiles, UnreadableFilesWinOverFindings)
{
    TempDir dir;
    const std::string bad = dir.write("bad.dat", worldFile({digits({"4.2"})}));
    const std::string missing = (dir.path() / "missing.dat").string();
    const FileRun r = run({bad, missing, dir.path().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(bad + ":1: Keine Tür.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(missing + ": Die Datei gibt es nicht.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.path().string() + ": Das ist keine gewöhnliche Datei.\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1 Datei mit 1 Welt geprüft, 1 Befund, 2 Dateien nicht lesbar.\n"),
              std::string::npos)
        << r.out;
}

TEST(CheckFiles, AnEmptyFileHasNoWorld)
{
    TempDir dir;
    const std::string empty = dir.write("empty.dat", "");
    const FileRun r = run({empty});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, empty +
                         ": Die Datei enthält keine Welt.\n"
                         "1 Datei mit 0 Welten geprüft, 1 Befund.\n");
}

TEST(CheckFiles, TheShippedWorldsAreClean)
{
    const FileRun r = run({std::string(KEMURET_SOURCE_DIR) + "/worlds/game.dat"});
    EXPECT_EQ(r.status, 0) << r.out;
}
