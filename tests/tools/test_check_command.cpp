// SPDX-License-Identifier: GPL-3.0-or-later
// kemuret-check's report: the findings file by file, their grades, the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "game/drawn_worlds.h"
#include "game/fake_screen.h"
#include "tools/check/report.h"

using namespace kemuret;
using namespace kemuret::testing;
using kemuret::checktool::checkFiles;
using kemuret::checktool::FileCheck;

namespace {

}  // namespace

namespace {

// One call of checkFiles as its caller sees it: the value it returned and everything it printed.
// The tests below pin the scale of status: 0 when there is nothing worse than a note, 1 when the
// worst finding is a warning, 2 when there is an error or a file could not be read.
struct FileRun {
    int status;
    std::string out;
};

// Checks paths in the order given and catches the report in a string stream, so a test can compare
// it whole or search it. Every field of FileCheck besides paths and wins keeps its default; tests
// that need solve, answerBound or maxBytes fill a FileCheck themselves.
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
    // Findings are named by path and line, so each file gets its own name here and the expected
    // text is built from the path that write returned.
    TempDir dir;
    const std::string good = digits({"4.2.5"});
    const std::string clean = dir.write("clean.dat", worldFile({good, good}));
    const std::string bad = dir.write("bad.dat", worldFile({good, digits({"4.2.55"}), good.substr(0, 20)}));
    const std::string lf = dir.write("lf.dat", good + "\n" + good + "\n");

    // The whole output is compared, not searched: a file without findings adds no line of its own,
    // only its share of the summary.
    const FileRun ok = run({clean});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "1 Datei mit 2 Welten geprüft: 0 Fehler, 0 Warnungen, 0 Hinweise.\n");

    // The summary adds up both files, 2 + 3 = 5 worlds, and the one warning outweighs the note,
    // giving status 1. The singular forms "1 Warnung, 1 Hinweis" beside "0 Fehler" are part of
    // what is compared.
    const FileRun found = run({clean, bad});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.out,
              bad + ":2: Warnung: 2 Türen; nur die letzte geht auf.\n" + bad +
                  ":3: Hinweis: Die Zeile ist 20 Zeichen lang, zu kurz (300 sind richtig); der Rest "
                  "ist leer.\n" +
                  "2 Dateien mit 5 Welten geprüft: 0 Fehler, 1 Warnung, 1 Hinweis.\n");

    // Read by the game as one world of 602 characters: the designer meant two.
    const FileRun single = run({lf});
    // The length of the joined line is only a note: 300 + 1 + 300 + 1 = 602 characters, as both
    // LFs count as characters. The status of 2 comes from the error about the line ends of the
    // whole file, which carries no line number.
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
    // Here CR LF does occur, so the message differs from that for a file with LF alone: it counts
    // the single LFs. Three worlds were written, but the first two share a line, so the summary
    // must say 2.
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
    // The missing file and the folder stand after a readable file with a warning. That warning
    // alone would give 1; the unreadable paths raise the status to 2 without hiding the finding
    // already made.
    const FileRun r = run({bad, missing, dir.path().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(bad + ":1: Warnung: Keine Tür.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(missing + ": Fehler: Die Datei gibt es nicht.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.path().string() + ": Fehler: Das ist keine gewöhnliche Datei.\n"),
              std::string::npos)
        << r.out;
    // Unreadable paths are counted apart: they are neither among the checked files nor among the
    // errors, which is why the summary says 1 file and 0 errors although two lines above it read
    // "Fehler".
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
    // Zero lines is an error of the file itself, so it has no line number, and the file still
    // counts as checked, with 0 worlds.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, empty +
                         ": Fehler: Die Datei enthält keine Welt; das Spiel lädt sie nicht.\n"
                         "1 Datei mit 0 Welten geprüft: 1 Fehler, 0 Warnungen, 0 Hinweise.\n");
}

TEST(CheckFiles, TheShippedWorldsAreCleanAndTheirRecordingsWin)
{
    for (const auto& file : shippedWorldFiles()) {
        // The recordings are passed along, so status 0 asks for more than worlds without warnings:
        // a recording that does not win would give 2, and a number of recordings that differs from
        // the number of worlds would give 1. Notes are still allowed.
        const FileRun r = run({file.string()}, winsOf(file).string());
        EXPECT_EQ(r.status, 0) << r.out;
    }
}

// Every grade with the exit status it gives a file of that one world.
TEST(CheckFiles, EachCaseGetsItsGradeAndStatus)
{
    // Index 25 is reported as "Stelle 26", since the report counts places in a line from 1.
    // Compare the dot below, a character that is no digit: it costs only a note, while the digit 8
    // keeps the world from loading.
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
    // Each row is a file of one world. The guard rows sit on both sides of the limit, 41 accepted
    // and 42 refused. Rows with status 0 may still expect a finding, as the last one does with its
    // note.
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
        // Counting line ends catches findings that nobody expected: the summary is one line and
        // the expected finding a second, so an extra warning fails the case even when its grade
        // leaves the status unchanged.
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
    // With solve on, a world that can be won gets a line too, graded as a note. The status is
    // therefore still decided by the two worlds that cannot be won, whose warnings make it 1.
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
        // Each case writes w.wins anew over the last one, while the world file stays the same for
        // all of them.
        const std::string wins = dir.write("w.wins", c.wins);
        const FileRun r = run({worlds}, wins);
        EXPECT_EQ(r.status, c.status) << r.out;
        if (!c.finding.empty()) {
            EXPECT_NE(r.out.find(c.finding), std::string::npos) << r.out;
        }
    }
    // Recordings that were asked for but cannot be opened count as heavily as an unreadable world
    // file: 2, not the 1 of a wrong number of recordings.
    EXPECT_EQ(run({worlds}, (dir.path() / "none.wins").string()).status, 2);
}

TEST(CheckFiles, AFileOfAnotherKindGetsOneFinding)
{
    struct Case {
        std::string name;
        std::string bytes;
        bool foreign;
        std::string finding;  // a part of it
    };
    // The literal is split after \x7f because E is a hex digit and would otherwise be taken into
    // the escape. The seven bytes here fill places 0 to 6, so the NUL appended next is byte 7, the
    // place named in the finding.
    std::string program =
        "\x7f"
        "ELF\x02\x01\x01";
    // The NUL is added as a string of length 1; inside a plain literal it would end the text
    // there. The closing digits and CR LF give the binary bytes an ordinary line end.
    program += std::string(1, '\0') + std::string(4000, '\x90') + "4000\r\n";
    std::string latin(3000, '\xe4');
    // Four digits come first, so the first odd byte is byte 4. Of 3004 bytes 3000 are high, 99.87
    // percent, which the report cuts to 99 rather than rounding up to 100.
    latin = "1234" + latin;
    std::string text = worldFile({digits({"4.2.5"}), digits({"4.2.5"})});
    // Printable characters other than digits do not make a file foreign. Such worlds may still get
    // other findings, so the loop checks for these rows only that the foreign message is absent.
    std::string drawnWithLetters = worldFile({std::string(300, 'x'), std::string(300, '#')});
    const std::vector<Case> cases = {
        {"a program", program, true, "Byte 0 (ab 0 gezählt) ist 0x7F, und an Byte 7 steht ein NUL-Byte"},
        {"a NUL in a world", text.substr(0, 40) + std::string(1, '\0') + text.substr(40), true,
         "Byte 40 (ab 0 gezählt) ist 0x00, und an Byte 40 steht ein NUL-Byte"},
        {"mostly high bytes", latin, true, "Byte 4 (ab 0 gezählt) ist 0xE4, und 99 % der ersten 3004 Bytes"},
        {"worlds", text, false, ""},
        {"worlds drawn with other characters", drawnWithLetters, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.write("w.dat", c.bytes);
        const FileRun r = run({path});
        const auto lines = std::count(r.out.begin(), r.out.end(), '\n');
        const bool saidForeign = r.out.find("Das ist keine Weltdatei") != std::string::npos;
        EXPECT_EQ(saidForeign, c.foreign) << r.out;
        if (c.foreign) {
            EXPECT_EQ(lines, 2) << r.out;  // the finding and the summary
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.out.find(path + ": Fehler: Das ist keine Weltdatei: " + c.finding), std::string::npos)
                << r.out;
        }
    }
}

TEST(CheckFiles, AFileGetsAFewDozenLinesAtMost)
{
    // 100 worlds without a hero, one warning each, and a note each for their letters.
    const std::vector<std::string> worlds(100, std::string(300, 'x'));
    TempDir dir;
    const std::string path = dir.write("w.dat", worldFile(worlds));
    const std::string other = dir.write("ok.dat", worldFile({digits({"4.2.5"}), digits({"4.2"})}));
    const FileRun r = run({path, other});
    EXPECT_EQ(r.status, 1);
    const auto lines = std::count(r.out.begin(), r.out.end(), '\n');
    // The cap, one line for the rest, the other file's one warning, the summary.
    EXPECT_EQ(lines, kemuret::checktool::kFindingsPerFile + 3) << r.out;
    // Three warnings and one note for each of 100 worlds make 400 findings. The number in the
    // "weitere Befunde" line is what remains after the cap, so the test follows kFindingsPerFile
    // if that changes.
    const std::size_t all = 100 * 4;  // no hero, no door, no coin, the letters
    const std::size_t hidden = all - static_cast<std::size_t>(kemuret::checktool::kFindingsPerFile);
    EXPECT_NE(r.out.find(path + ": " + std::to_string(hidden) + " weitere Befunde nicht gezeigt (0 Fehler, "),
              std::string::npos)
        << r.out;
    // The cap holds for each file by itself: the first file using it up must not silence the next.
    // Its one warning makes the 301st in the summary, 3 * 100 + 1.
    EXPECT_NE(r.out.find(other + ":2: Warnung: Keine Tür."), std::string::npos) << r.out;
    // The summary counts every finding, shown or not.
    EXPECT_NE(r.out.find("2 Dateien mit 102 Welten geprüft: 0 Fehler, 301 Warnungen, 100 Hinweise."),
              std::string::npos)
        << r.out;
}

// Recordings are read alongside the worlds: ten million empty ones (10 MB of bare LFs) take
// no more memory than three. Measured in a child of its own, whose peak is its own.
TEST(CheckFiles, RecordingsAreReadInConstantMemory)
{
    TempDir dir;
    const std::string worlds =
        dir.write("w.dat", worldFile({kemuret::testing::trivialWorld(), kemuret::testing::trivialWorld(),
                                      kemuret::testing::trivialWorld()}));
    // Each bare LF ends a recording, unlike in a world file, where a lone LF is a character of the
    // line. That makes ten million recordings from ten million bytes.
    const std::string wins = dir.write("w.wins", std::string(10'000'000, '\n'));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave by _exit on every path, so that it runs neither the rest of the test
    // program nor the destructor of dir, whose files belong to the parent.
    if (child == 0) {
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        const FileRun r = run({worlds}, wins);
        ::getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is a peak in KiB on Linux, so memory that was freed before the second look
        // still shows. Ten million stored strings, even empty ones, would take hundreds of
        // megabytes, far beyond the 32 MB allowed.
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        // Either spelling of the number is accepted, with or without dots between the thousands.
        // Without this check a run that stopped reading early would pass as frugal.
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

namespace {

// A pipe that no writer ever opens: it answers neither data nor an end, as a file on a mount
// that hangs. Opened and closed for writing at the end, it lets the tool's listener go.
struct SilentPipe {
    std::string path;
    explicit SilentPipe(const TempDir& dir) : path((dir.path() / "stumm.gam").string())
    {
        ::mkfifo(path.c_str(), 0600);
    }
    ~SilentPipe()
    {
        // O_NONBLOCK keeps the destructor from hanging: if nobody has the pipe open for reading,
        // the open fails at once instead of waiting for a reader. If somebody does, the close that
        // follows gives that reader its end of file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

// A file that never answers is given up after the bound, named in the finding, and the files
// after it are still checked.
TEST(CheckFiles, AFileThatNeverAnswersIsGivenUpAfterTheBound)
{
    TempDir dir;
    // Declared after dir and so destroyed before it: the destructor opens the pipe by its path,
    // which must still exist then.
    const SilentPipe pipe(dir);
    const std::string good = dir.write("gut.gam", worldFile({digits({"4.2.5"})}));
    std::ostringstream out;
    FileCheck check;
    // The silent pipe comes first, so the good file is reached only if the check goes on after
    // giving up.
    check.paths = {pipe.path, good};
    check.answerBound = std::chrono::milliseconds(300);
    const auto started = std::chrono::steady_clock::now();
    const int status = checkFiles(check, out);
    // The limit is far above the 300 milliseconds so that a slow machine passes, yet a check that
    // waits for the pipe still fails.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.str().find(
                  pipe.path +
                  ": Fehler: Die Datei antwortet nicht: nach 300 Millisekunden ohne Antwort aufgegeben."),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 Datei mit 1 Welt geprüft"), std::string::npos) << out.str();
}

// A file that turns out larger than the bound only as it is read (as one that grows meanwhile,
// or a file of /proc that tells no size) counts as not readable, with none of its findings.
TEST(CheckFiles, AFileThatOutgrowsTheBoundCountsNothing)
{
    // The kernel's symbols: text of some megabytes, with size 0.
    if (::access("/proc/kallsyms", R_OK) != 0)
        GTEST_SKIP() << "/proc/kallsyms cannot be read here";
    TempDir dir;
    const std::string good = dir.write("gut.gam", worldFile({digits({"4.2.5"})}));
    std::ostringstream out;
    FileCheck check;
    check.paths = {"/proc/kallsyms", good};
    // The bound is lowered to 1 MiB so that the symbols exceed it while the small world file stays
    // well below.
    check.maxBytes = 1 << 20;
    EXPECT_EQ(checkFiles(check, out), 2);
    const std::string said = out.str();
    EXPECT_NE(said.find("/proc/kallsyms: Fehler: Die Datei ist zu groß"), std::string::npos) << said;
    EXPECT_NE(said.find("ihre Befunde zählen nicht."), std::string::npos) << said;
    // The line feed in front ties the match to the start of a line, so "1 Datei" cannot be the
    // tail of a larger number. The zeros show that findings made before the bound was reached were
    // dropped from the totals. On failure only the last 400 characters are shown.
    EXPECT_NE(
        said.find("\n1 Datei mit 1 Welt geprüft: 0 Fehler, 0 Warnungen, 0 Hinweise; 1 Datei nicht lesbar.\n"),
        std::string::npos)
        << said.substr(said.size() > 400 ? said.size() - 400 : 0);
}
