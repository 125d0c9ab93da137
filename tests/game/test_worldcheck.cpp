// SPDX-License-Identifier: GPL-3.0-or-later
// The world checker shared by the editor and kemuret-check.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "drawn_worlds.h"
#include "fake_screen.h"
#include "game/check/worldcheck.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

// Turns drawn rows into codes through one line of text. The loop reads 300 characters, so digits()
// has to return a full line however few rows are given.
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
        // Order and grade are part of the text, so a comparison of two joined lists also fails
        // when the findings are right but come in another order.
        s += (s.empty() ? "" : " | ") + std::string(1, grade) + " " + message(f);
    }
    return s;
}

// Joins the expected texts with the same separator, so a failed comparison prints both lists in
// full.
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
    // With the proof off, the small worlds below yield only what counting and reach can tell. Many
    // of them are drawn for one problem and are not meant to be judged as puzzles.
    o.prove = false;
    return o;
}

// Builds what WorldFileReader hands over for a line: the text cut at 300 characters, but the
// length uncut. Without the full length the "too long" note could not be tested.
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
    // One row of 20 guards, used twice: with "6" that makes 41 guards, with "66" 42.
    const std::string fortyOne(20, '6');
    // Reach goes from the last hero in four directions. Walls stop it; stones, guards and forest
    // do not. A door can be reached but not passed: in "a coin only behind the door" the door at
    // (3, 1) draws no warning, while the coin in the row below it does. In the corner case the
    // open cell (2, 0) touches the door at (3, 1) only diagonally, which is no step.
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
        // Adds the case's name to a failure, as the loop runs all cases in one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(checkWorld(codes(c.rows), cellsOnly())), joined(c.expected));
    }
}

TEST(WorldCheck, ReachRunsAcrossTheWholeField)
{
    // A winding way from the top left to the bottom right corner.
    std::vector<std::string> rows(15, std::string(20, '1'));
    // Odd rows get one gap each: on the left in rows 3, 7 and 11, on the right in rows 1, 5, 9 and
    // 13. The next loop then opens the even rows fully, so the way runs right, down, left, down,
    // through 8 * 20 + 7 = 167 cells.
    for (int y = 0; y < 15; ++y) rows[y][y % 4 == 3 ? 0 : 19] = '0';
    for (int y = 0; y < 15; y += 2) rows[y] = std::string(20, '0');
    rows[0][0] = '4';
    rows[14][19] = '2';
    // The way comes down at (19, 14), so the hero meets the coin first and the door beside it
    // afterwards.
    rows[14][18] = '5';
    // Default options, unlike the cases above, so this world must also pass the proof without a
    // finding.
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
    // The changed cells are empty in the fine line, so hero, coin and door stay and no finding
    // about the world joins in. Messages count places from 1: index 10 is reported as 11, index 20
    // as 21. The two letters count as 2 characters but are named once.
    strange[10] = '8';
    strange[20] = 'a';
    strange[21] = 'a';
    std::string lineFeed = fine;
    lineFeed[5] = '\n';
    // Findings about the line come before those about the world, as the empty line shows. An "8"
    // is an error because the load fails on it; other odd characters are notes because they load
    // as empty fields. Control characters are named by their hex value.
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

TEST(WorldCheck, EveryWarningOfAWorldIsSaid)
{
    // Cut off by a stone that can never move, and caught by the guard before the first step.
    const std::string line = kemuret::testing::drawn({"########", "#G@$.OG#", "######D#"});
    const std::string found = joined(checkLine(lineOf(line)));
    // Looks for the start of the sentence only, since more text may follow and other findings may
    // stand around it.
    EXPECT_NE(found.find("W Die Welt ist nicht zu gewinnen: Steine und Wächter, die sich nie bewegen können"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("W Ein Wächter fängt den Helden im 1. Tick, vor seinem ersten möglichen Schritt."),
              std::string::npos)
        << found;
    // Said once, when the search itself says it.
    const std::string unfair = joined(checkLine(lineOf(kemuret::testing::unfairStart())));
    // Compares the whole list, so a second copy of the warning would fail here, which the searches
    // above would not notice.
    EXPECT_EQ(unfair, "W Ein Wächter fängt den Helden im 1. Tick, vor seinem ersten möglichen Schritt.");
}

TEST(WorldCheck, TheTimeLimitItSpeaksOfIsTheOneGiven)
{
    CheckOptions o;
    o.solve = true;
    o.solveOptions.limits.seconds = 0.4;
    // One GiB leaves the memory limit well away, so that the 0.4 seconds run out first and the
    // note speaks of time.
    o.solveOptions.limits.memoryBytes = std::size_t{1} << 30;
    const std::string found = joined(checkLine(lineOf(kemuret::testing::sealedCoinRoom()), o));
    // The text breaks off after "nach" because what follows depends on the run.
    EXPECT_NE(found.find("N Unentschieden: Die Zeitgrenze von 0.4 s ist nach "), std::string::npos) << found;
}
