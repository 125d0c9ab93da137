// SPDX-License-Identifier: GPL-3.0-or-later
// kemuret-solve's command line: every mistake gets a clear sentence, every mode its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <sstream>

#include "game/drawn_worlds.h"
#include "game/fake_screen.h"
#include "tools/solve/modes.h"
#include "tools/solve/options.h"

using namespace kemuret;
using namespace kemuret::solvetool;

// Only a part of each sentence is compared, so the wording around it may change freely. The test
// creates no w.dat, so each sentence has to come from the arguments alone.
TEST(SolveCommand, MistakesAreNamed)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;  // a part of it
    };
    // Each row breaks one rule. Most rows still name w.dat, so that the complaint about a missing
    // world file does not stand in for the one being tested.
    const std::vector<Case> cases = {
        {{}, "Es fehlt die Weltdatei"},
        {{"--per-tick", "3", "w.dat"}, "--per-tick will 1 oder 2, nicht \"3\""},
        {{"--reaction", "2x", "w.dat"}, "--reaction will eine ganze Zahl von 0 bis 50"},
        {{"--reaction"}, "Nach \"--reaction\" fehlt der Wert."},
        {{"--pace", "0", "w.dat"}, "--pace will"},
        {{"--memory", "0", "w.dat"}, "--memory will"},
        {{"--time", "-1", "w.dat"}, "--time will Sekunden"},
        {{"--time", "nan", "w.dat"}, "--time will Sekunden"},
        {{"--frobnicate", "w.dat"}, "Unbekannte Option \"--frobnicate\""},
        {{"w.dat", "0"}, "WELT ist die Nummer einer Welt ab 1"},
        {{"w.dat", "1", "2"}, "Zu viele Angaben"},
        {{"--replay", "RRX", "w.dat", "1"}, "\"X\" gehört nicht dazu"},
        {{"--replay", "RR", "w.dat"}, "Zu einer Aufnahme gehört die Nummer ihrer WELT"},
        {{"--report", "w.dat", "2"}, "ohne WELT"},
        {{"--report", "--frames", "R", "w.dat", "1"}, "geht nicht zusammen"},
        {{"--wins", "w.wins", "w.dat"}, "--wins gehört zu --report"},
        {{"--report", "w.dat", "--wins"}, "Nach \"--wins\" fehlt der Wert."},
        // Every number is read alike: no blanks around it, no sign, no other base, no exponent.
        {{"--time", " 5", "w.dat"}, "--time will Sekunden"},
        {{"--time", "5 ", "w.dat"}, "--time will Sekunden"},
        {{"--time", "0x10", "w.dat"}, "--time will Sekunden"},
        {{"--time", "+5", "w.dat"}, "--time will Sekunden"},
        {{"--time", "1e1", "w.dat"}, "--time will Sekunden"},
        {{"--memory", " 8", "w.dat"}, "--memory will"},
        {{"w.dat", " 1"}, "WELT ist die Nummer einer Welt ab 1"},
        {{"--", "w.dat", "--time"}, "WELT ist die Nummer einer Welt ab 1, nicht \"--time\""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        // All rows share the same two checks, so a failure can be told apart only by the arguments
        // printed with it.
        SCOPED_TRACE(joined);
        // Declared inside the loop: a sentence left over from the row before could otherwise
        // satisfy this one.
        std::string error;
        EXPECT_FALSE(parseArguments(c.args, error).has_value());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Options with and without a value are mixed here: --fewest stands directly before --memory and
// must not swallow it as a value. The numbers differ from each other where they can, so that a
// value stored in the wrong field shows up.
TEST(SolveCommand, OptionsReachTheSearch)
{
    std::string error;
    const auto c = parseArguments({"--pace", "3", "--fewest", "--memory", "8", "--time", "2.5", "--reaction",
                                   "0", "--per-tick", "1", "w.dat", "4"},
                                  error);
    // A failed ASSERT leaves the test at once, which keeps the lines below from dereferencing an
    // empty result.
    ASSERT_TRUE(c.has_value()) << error;
    EXPECT_EQ(c->mode, Mode::Solve);
    EXPECT_EQ(c->file, "w.dat");
    EXPECT_EQ(c->world, 4);
    EXPECT_EQ(c->options.player.pace, 3);
    EXPECT_EQ(c->options.player.perTick, 1);
    EXPECT_EQ(c->options.player.reaction, 0);
    EXPECT_EQ(c->options.goal, solver::Goal::Fewest);
    // --memory counts in units of 2^20 bytes, so 8 becomes 8,388,608. The shift is done in
    // std::size_t, the type of the limit.
    EXPECT_EQ(c->options.limits.memoryBytes, std::size_t{8} << 20);
    // 2.5 has an exact binary form, so comparing for equality needs no tolerance.
    EXPECT_EQ(c->options.limits.seconds, 2.5);
}

// After "--" every argument is FILE or WORLD, even one that starts with "-".
TEST(SolveCommand, AfterTwoDashesComeOnlyFileAndWorld)
{
    std::string error;
    // --time stands before the two dashes and still counts as an option; "-w.dat" stands after
    // them and is taken as the file despite its dash.
    const auto c = parseArguments({"--time", "1.5", "--", "-w.dat", "3"}, error);
    ASSERT_TRUE(c.has_value()) << error;
    EXPECT_EQ(c->file, "-w.dat");
    EXPECT_EQ(c->world, 3);
    EXPECT_EQ(c->options.limits.seconds, 1.5);
    // The blanks on both sides matter: a bare "--" would also be found at the start of --time or
    // any other long option, and the check would pass without an entry of its own.
    EXPECT_NE(helpText().find("  --  "), std::string::npos);
}

// A world file or recordings that never answer (a pipe no writer opens) are given up after
// the bound, which the sentence names.
TEST(SolveCommand, AFileThatNeverAnswersIsGivenUp)
{
    kemuret::testing::TempDir dir;
    const std::string pipe = (dir.path() / "stumm").string();
    // Opening a FIFO for reading blocks until somebody opens it for writing, which nobody does
    // while the commands run.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string file =
        dir.write("w.dat", kemuret::testing::worldFile({kemuret::testing::trivialWorld()}));
    // Four ways to the same pipe: one world, all worlds, a report, and a report's recordings. In
    // the last the world file is readable, so only the recordings can hold the run up.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {pipe, "1"}, {pipe}, {"--report", pipe}, {"--report", "--wins", pipe, file}}) {
        SCOPED_TRACE(args.front());
        std::string error;
        auto c = parseArguments(args, error);
        ASSERT_TRUE(c.has_value()) << error;
        // The bound is shortened on the parsed command, not by an option. Four runs then cost
        // about 0.8 seconds of waiting, and the sentence below has to name this very value.
        c->answerBound = std::chrono::milliseconds(200);
        std::ostringstream out, err;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(run(*c, out, err), 2);
        // Far more than the 200 milliseconds, so that a slow machine does not fail the test, yet a
        // run that really waits for the pipe does.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_NE(err.str().find(pipe + ": Die Datei antwortet nicht: nach 200 Millisekunden"),
                  std::string::npos)
            << err.str();
    }
    // Let the listeners go.
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // With O_NONBLOCK, opening for writing fails when no reader is waiting, and then there is
    // nobody to release. Otherwise the open lets a blocked reader through, and the close gives it
    // the end of the file.
    if (fd >= 0)
        ::close(fd);
}

// --time bounds a whole row of --report, the measuring of every slip of a long recorded win
// included: a win of 14,000 steps has 28,000 slips, each a replay of all of it.
TEST(SolveCommand, AReportRowKeepsToTheTimeLimit)
{
    kemuret::testing::TempDir dir;
    const std::string file = dir.write("w.dat", "4 25\r\n");  // the hero, a coin, the door
    std::string walk = "...";
    // Each round steps right and back left within one tick, so the hero is at his starting cell
    // again and never touches the coin two cells away. 7000 rounds make 14,000 steps without
    // changing how the world ends.
    for (int i = 0; i < 7000; ++i) walk += "RL.";
    // From the first cell, RR takes the coin on the third and, a tick later, R enters the door on
    // the fourth. In all the recording has 3 + 7000 + 1 = 7004 ticks.
    walk += "RR.R";
    const std::string wins = dir.write("w.wins", walk + "\r\n");
    std::string error;
    const auto c = parseArguments({"--report", "--time", "1", "--wins", wins, file}, error);
    ASSERT_TRUE(c.has_value()) << error;
    std::ostringstream out, err;
    const auto started = std::chrono::steady_clock::now();
    // Slips left unmeasured do not spoil the status: the world is won, so the row still counts as
    // 0.
    EXPECT_EQ(run(*c, out, err), 0) << err.str();
    // The limit is 1 second; the rest is slack for start-up and slow machines. The bound must stay
    // well below what measuring all the slips would take, or the test proves nothing.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    // The recording lasts 7004 ticks, so the 4 in this row cannot be its length: it belongs to the
    // win the search found itself.
    EXPECT_NE(out.str().find("   1 gewonnen            4 "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("- nicht gemessen: die Zeitgrenze der Zeile (--time) war erreicht"),
              std::string::npos)
        << out.str();
}

TEST(SolveCommand, HelpNamesEveryOption)
{
    std::string error;
    // --help is accepted without a world file, although an empty command line is a mistake.
    const auto c = parseArguments({"--help"}, error);
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(c->help);
    // This list is kept by hand: an option new to the parser is checked here only once its name is
    // added.
    for (const char* option : {"--reaction", "--per-tick", "--pace", "--fewest", "--memory", "--time",
                               "--report", "--replay", "--frames", "--help"})
        EXPECT_NE(helpText().find(option), std::string::npos) << option;
}

// The statuses seen here are 0 for a win, 1 for no win or a recording that does not win, 2 for
// input that cannot be used and 3 for an undecided search. Each row runs the whole way from the
// arguments through parseArguments and run to both streams.
TEST(SolveCommand, ExitStatusIsTheWorstVerdict)
{
    kemuret::testing::TempDir dir;
    // The world without a win stands between two that have one. A run over the whole file must
    // therefore return 1 although its last world is won, which a status taken from the last world
    // would miss.
    const std::string file = dir.write(
        "w.dat", kemuret::testing::worldFile({kemuret::testing::trivialWorld(), kemuret::testing::guardPlug(),
                                              kemuret::testing::trivialWorld()}));
    const std::string room =
        dir.write("room.dat", kemuret::testing::worldFile({kemuret::testing::openRoom(true, true)}));
    // One line for each world, in file order. The blank second line keeps the place of world 2,
    // which has no win; without it the third recording would be held against the wrong world.
    const std::string wins = dir.write("w.wins", "....R.R\r\n\r\n...RR\r\n");
    // The first two codes load and the third does not, which is why the message names place 3.
    const std::string eight = dir.write("eight.dat", "428\r\n");
    const std::string plug =
        dir.write("plug.dat", kemuret::testing::worldFile({kemuret::testing::sealedCoinRoom()}));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // parts of them
    };
    // When solving, the recordings go to out and the verdicts to err, so out can be kept as a file
    // of wins: "...RR\n\n...RR\n" has a blank line for world 2, the same layout as w.wins. With
    // --replay and --report the verdict itself is the result and goes to out.
    const std::vector<Case> cases = {
        {{file, "1"}, 0, "...RR\n", ":1: gewonnen nach 3 Ticks mit 2 Schritten"},
        {{file, "2"}, 1, "", ":2: kein Sieg möglich"},
        {{file}, 1, "...RR\n\n...RR\n", ":3: gewonnen"},
        {{file, "4"}, 2, "", "Die Datei hat nur 3 Welten, keine Welt 4."},
        {{(dir.path() / "none.dat").string()}, 2, "", "Die Datei gibt es nicht."},
        {{"--replay", "...RR", file, "1"}, 0, "gewonnen mit Zeichen 5 von 5", ""},
        {{"--replay", "...R", file, "1"}, 1, "nicht fertig: die Aufnahme endet vor der Tür\n", ""},
        // Won, and characters left after the win: not the recording of a win.
        {{"--replay", "...RR.", file, "1"}, 1, "gewonnen mit Zeichen 5 von 6\n", ""},
        {{"--replay", "...LLL", file, "1"}, 1, "zu viele Schritte zwischen zwei Ticks bei Zeichen 6\n", ""},
        {{"--replay", "R", eight, "1"},
         2,
         "lädt nicht: An Stelle 3 steht \"8\": dafür hat das Spiel kein Bild.\n",
         ""},
        {{"--report", file}, 1, "   2 kein Sieg", ""},
        // The forgiveness of the recorded wins: "....R.R" has one step to move a tick later
        // and one a tick earlier, and both still win (no guard).
        {{"--report", "--wins", wins, file},
         1,
         "   1 gewonnen            3         2    0    0    0     1        0     0 100 % 100 % 100 %",
         ""},
        {{"--report", "--wins", (dir.path() / "none.wins").string(), file},
         2,
         "",
         "none.wins: Die Datei gibt es nicht."},
        // A limit stops the proof: the win in hand, said to be unproved, with its bound.
        {{"--memory", "1", "--fewest", std::string(KEMURET_SOURCE_DIR) + "/worlds/game.dat", "20"},
         0,
         "...",
         "nicht bewiesen, dass kein Sieg kürzer ist; keiner hat weniger als "},
        // Unknown only when no win at all was found.
        {{"--memory", "1", "--fewest", plug}, 3, "", "unentschieden: Die Speichergrenze von 1 MB"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        std::string error;
        const auto command = parseArguments(c.args, error);
        // The rows here must all parse; a mistake in the arguments would belong to the first test.
        // ASSERT ends the test, since the command is dereferenced below.
        ASSERT_TRUE(command.has_value()) << error;
        std::ostringstream out, err;
        // Both streams are printed on a wrong status, because the reason may stand in either.
        EXPECT_EQ(run(*command, out, err), c.status) << out.str() << err.str();
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
}
