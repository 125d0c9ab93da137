// SPDX-License-Identifier: GPL-3.0-or-later
// The world checker shared by the editor and kemuret-check.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "drawn_worlds.h"
#include "fake_screen.h"
#include "game/check/worldcheck.h"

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

// Findings as "E ...", "W ...", "N ..." (error, warning, note), joined by " | ".
std::string joined(const std::vector<Finding>& v)
{
    std::string s;
    for (const auto& f : v) {
        const char grade = f.severity == Severity::Error ? 'E' : f.severity == Severity::Warning ? 'W' : 'N';
        s += (s.empty() ? "" : " | ") + std::string(1, grade) + " " + f.message;
    }
    return s;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& p : v) s += (s.empty() ? "" : " | ") + p;
    return s;
}

// What the cells show, without the search.
CheckOptions cellsOnly()
{
    CheckOptions o;
    o.prove = false;
    return o;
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
        {"no hero", {"..2.5"}, {"W Kein Held."}},
        {"three heroes", {"4.2.5", "4", "4"}, {"W 3 Helden; das Spiel nimmt den letzten."}},
        {"no door", {"4.2"}, {"W Keine Tür."}},
        {"two doors", {"4.2.5", "5"}, {"W 2 Türen; nur die letzte geht auf."}},
        {"no coin", {"4...5"}, {"W Keine Münze; die Tür geht nie auf."}},
        {"nothing at all", {""}, {"W Kein Held.", "W Keine Tür.", "W Keine Münze; die Tür geht nie auf."}},
        {"41 guards are allowed", {"4.2.5", fortyOne, fortyOne, "6"}, {}},
        {"42 guards",
         {"4.2.5", fortyOne, fortyOne, "66"},
         {"E 42 Wächter, höchstens 41 sind erlaubt; das Spiel lädt die Welt nicht."}},
        {"a coin walled in", {"4.5.121", "....111"}, {"W 1 Münze ist für den Helden nicht erreichbar."}},
        {"two coins walled in",
         {"4.2.5", "", "", "1111", "2.21", "1111"},
         {"W 2 Münzen sind für den Helden nicht erreichbar."}},
        {"a coin only behind the door",
         {"4....", "11151", "1.2.1", "11111"},
         {"W 1 Münze ist für den Helden nicht erreichbar."}},
        {"stones, guards and forest do not cut the way", {"4763.2.5", "11111111"}, {}},
        {"the door walled in", {"4.2.151", "....111"}, {"W Die Tür ist für den Helden nicht erreichbar."}},
        {"the door touched only corner to corner",
         {"4.21", "1115"},
         {"W Die Tür ist für den Helden nicht erreichbar."}},
        {"a door in the corner of the field", {"5.2", ".", "4"}, {}},
        {"the door behind a second door", {"4.2.55"}, {"W 2 Türen; nur die letzte geht auf."}},
        {"two doors, neither reachable",
         {"4.2.15151", "111111111"},
         {"W 2 Türen; nur die letzte geht auf.", "W Keine Tür ist für den Helden erreichbar."}},
        {"the hero walled in",
         {"41.2.5", "1"},
         {"W 1 Münze ist für den Helden nicht erreichbar.",
          "W Die Tür ist für den Helden nicht erreichbar."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(checkWorld(codes(c.rows), cellsOnly())), joined(c.expected));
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
              "W 1 Münze ist für den Helden nicht erreichbar. | "
              "W Die Tür ist für den Helden nicht erreichbar.");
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
        {"an 8 stops the load, letters are harmless",
         strange,
         {"E An Stelle 11 steht \"8\"; dafür hat das Spiel kein Bild, es lädt die Welt nicht.",
          "N 2 Zeichen außer \"0\" bis \"9\" (\"a\"), das erste an Stelle 21; das Spiel liest sie als leere "
          "Felder."}},
        {"a control character",
         lineFeed,
         {"N 1 Zeichen außer \"0\" bis \"9\" (0x0A), das erste an Stelle 6; das Spiel liest sie als leere "
          "Felder."}},
        {"too short",
         fine.substr(0, 299),
         {"N Die Zeile ist 299 Zeichen lang, zu kurz (300 sind richtig); der Rest ist leer."}},
        {"too long",
         fine + "0",
         {"N Die Zeile ist 301 Zeichen lang, zu lang (300 sind richtig); das Spiel liest nur die ersten "
          "300."}},
        {"empty",
         "",
         {"N Die Zeile ist 0 Zeichen lang, zu kurz (300 sind richtig); der Rest ist leer.", "W Kein Held.",
          "W Keine Tür.", "W Keine Münze; die Tür geht nie auf."}},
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

FileRun run(const std::vector<std::string>& paths, const std::string& wins = {})
{
    std::ostringstream out;
    FileCheck check;
    check.paths = paths;
    check.wins = wins;
    const int status = checkFiles(check, out);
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
    EXPECT_EQ(ok.out, "1 Datei mit 2 Welten geprüft: 0 Fehler, 0 Warnungen, 0 Hinweise.\n");

    const FileRun found = run({clean, bad});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.out,
              bad + ":2: Warnung: 2 Türen; nur die letzte geht auf.\n" + bad +
                  ":3: Hinweis: Die Zeile ist 20 Zeichen lang, zu kurz (300 sind richtig); der Rest "
                  "ist leer.\n" +
                  "2 Dateien mit 5 Welten geprüft: 0 Fehler, 1 Warnung, 1 Hinweis.\n");

    // Read by the game as one world of 602 characters: the designer meant two.
    const FileRun single = run({lf});
    EXPECT_EQ(single.status, 2);
    EXPECT_NE(single.out.find(lf + ":1: Hinweis: Die Zeile ist 602 Zeichen lang"), std::string::npos)
        << single.out;
    EXPECT_NE(
        single.out.find(lf + ": Fehler: Die Zeilen enden mit LF statt CR LF; das Spiel liest die Datei als "
                             "eine einzige Welt.\n"),
        std::string::npos)
        << single.out;

    // One stray LF in a file of CR LF lines joins two worlds into one.
    const std::string stray = dir.write("stray.dat", good + "\n" + good + "\r\n" + good + "\r\n");
    const FileRun joinedRun = run({stray});
    EXPECT_EQ(joinedRun.status, 2);
    EXPECT_NE(joinedRun.out.find(stray + ": Fehler: 1 einzelnes LF ohne CR davor; das Spiel liest dort kein "
                                         "Zeilenende.\n"),
              std::string::npos)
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
    EXPECT_NE(r.out.find(bad + ":1: Warnung: Keine Tür.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(missing + ": Fehler: Die Datei gibt es nicht.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.path().string() + ": Fehler: Das ist keine gewöhnliche Datei.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find("1 Datei mit 1 Welt geprüft: 0 Fehler, 1 Warnung, 0 Hinweise; 2 Dateien nicht lesbar.\n"),
        std::string::npos)
        << r.out;
}

TEST(CheckFiles, AnEmptyFileHasNoWorld)
{
    TempDir dir;
    const std::string empty = dir.write("empty.dat", "");
    const FileRun r = run({empty});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, empty +
                         ": Fehler: Die Datei enthält keine Welt; das Spiel lädt sie nicht.\n"
                         "1 Datei mit 0 Welten geprüft: 1 Fehler, 0 Warnungen, 0 Hinweise.\n");
}

TEST(CheckFiles, TheShippedWorldsAreCleanAndTheirRecordingsWin)
{
    for (const auto& file : shippedWorldFiles()) {
        const FileRun r = run({file.string()}, winsOf(file).string());
        EXPECT_EQ(r.status, 0) << r.out;
    }
}

// Every grade with the exit status it gives a file of that one world.
TEST(CheckFiles, EachCaseGetsItsGradeAndStatus)
{
    std::string eight = kemuret::testing::trivialWorld();
    eight[25] = '8';
    std::string dots = kemuret::testing::trivialWorld();
    dots[0] = '.';
    struct Case {
        std::string name;
        std::string line;
        int status;
        std::string finding;  // a part of the one finding expected, empty for none
    };
    const std::vector<Case> cases = {
        {"does not load: an 8", eight, 2, "Fehler: An Stelle 26 steht \"8\""},
        {"does not load: 42 guards", kemuret::testing::manyGuards(true), 2,
         "Fehler: 42 Wächter, höchstens 41"},
        {"41 guards are fine", kemuret::testing::manyGuards(false), 0, ""},
        {"the unfair start", kemuret::testing::unfairStart(), 1,
         "Warnung: Ein Wächter fängt den Helden im 1. Tick, vor seinem ersten möglichen Schritt."},
        {"a stone dead end", kemuret::testing::stoneDeadEnd(), 1, "Warnung: Die Welt ist nicht zu gewinnen"},
        {"a guard plug", kemuret::testing::guardPlug(), 1, "die Wächter versperren den Weg"},
        {"a guard locked in by a stone", kemuret::testing::drawn({"#######", "#@$.OG#", "#####D#"}), 1,
         "Warnung: Die Welt ist nicht zu gewinnen: Steine und Wächter, die sich nie bewegen können"},
        {"trivially won", kemuret::testing::trivialWorld(), 0, ""},
        {"no win: no coin", kemuret::testing::drawn({"####", "#@.D"}), 1,
         "Warnung: Keine Münze; die Tür geht nie auf."},
        {"only a note", dots, 0, "Hinweis: 1 Zeichen außer \"0\" bis \"9\" (\".\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const FileRun r = run({dir.write("w.dat", worldFile({c.line}))});
        EXPECT_EQ(r.status, c.status) << r.out;
        const std::size_t lines = static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
        EXPECT_EQ(lines, c.finding.empty() ? 1u : 2u) << r.out;
        if (!c.finding.empty()) {
            EXPECT_NE(r.out.find(c.finding), std::string::npos) << r.out;
        }
    }
}

TEST(CheckFiles, SolveAddsTheVerdictOfEveryWorld)
{
    TempDir dir;
    const std::string path =
        dir.write("w.dat", worldFile({kemuret::testing::trivialWorld(), kemuret::testing::guardPlug(),
                                      kemuret::testing::stoneDeadEnd()}));
    std::ostringstream out;
    FileCheck check;
    check.paths = {path};
    check.options.solve = true;
    EXPECT_EQ(checkFiles(check, out), 1);
    EXPECT_NE(out.str().find(path + ":1: Hinweis: Zu gewinnen: gewonnen nach 3 Ticks mit 2 Schritten."),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(path + ":2: Warnung: Die Welt ist nicht zu gewinnen"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(path + ":3: Warnung: Die Welt ist nicht zu gewinnen"), std::string::npos)
        << out.str();
}

TEST(CheckFiles, RecordingsMustWinTheirWorlds)
{
    TempDir dir;
    const std::string worlds =
        dir.write("w.dat", worldFile({kemuret::testing::trivialWorld(), kemuret::testing::trivialWorld(),
                                      kemuret::testing::trivialWorld()}));
    struct Case {
        std::string name;
        std::string wins;
        int status;
        std::string finding;
    };
    const std::vector<Case> cases = {
        {"all win", "...RR\r\n.RR\r\nRR\r\n", 0, ""},
        {"one loses nothing but ends early", "...RR\r\n.R\r\nRR\r\n", 2,
         "w.wins:2: Fehler: Die Aufnahme gewinnt nicht: nicht zu Ende gespielt."},
        {"one goes on after the win", "...RR\r\n.RRL\r\nRR\r\n", 2,
         "w.wins:2: Fehler: Die Aufnahme gewinnt bei Zeichen 3 von 4 und geht danach weiter."},
        {"three steps in a tick", "...RR\r\nLRR\r\nRR\r\n", 2,
         "w.wins:2: Fehler: Die Aufnahme gewinnt nicht: mehr als"},
        {"one missing", "...RR\r\nRR\r\n", 1, "w.wins: Warnung: 2 Aufnahmen für 3 Welten."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wins = dir.write("w.wins", c.wins);
        const FileRun r = run({worlds}, wins);
        EXPECT_EQ(r.status, c.status) << r.out;
        if (!c.finding.empty()) {
            EXPECT_NE(r.out.find(c.finding), std::string::npos) << r.out;
        }
    }
    EXPECT_EQ(run({worlds}, (dir.path() / "none.wins").string()).status, 2);
}

// Recordings are read alongside the worlds: ten million empty ones (10 MB of bare LFs) take
// no more memory than three. Measured in a child of its own, whose peak is its own.
TEST(CheckFiles, RecordingsAreReadInConstantMemory)
{
    TempDir dir;
    const std::string worlds =
        dir.write("w.dat", worldFile({kemuret::testing::trivialWorld(), kemuret::testing::trivialWorld(),
                                      kemuret::testing::trivialWorld()}));
    const std::string wins = dir.write("w.wins", std::string(10'000'000, '\n'));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        const FileRun r = run({worlds}, wins);
        ::getrusage(RUSAGE_SELF, &after);
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        if (r.out.find("w.wins: Warnung: 10.000.000 Aufnahmen für 3 Welten.") == std::string::npos &&
            r.out.find("w.wins: Warnung: 10000000 Aufnahmen für 3 Welten.") == std::string::npos)
            ::_exit(2);
        ::_exit(grownKiB < 32 * 1024 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: grew by 32 MB or more, 2: no count of the recordings";
}
