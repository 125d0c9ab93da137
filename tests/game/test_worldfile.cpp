// SPDX-License-Identifier: GPL-3.0-or-later
// The world file reader on its own: why it fails, what it opens, where lines end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "fake_screen.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

using Ends = WorldFileReader::LineEnds;

struct FailureCase {
    const char* name;
    std::function<std::string(const TempDir&)> makePath;
    ReadFailure failure;
};

class ReaderFailure : public ::testing::TestWithParam<FailureCase> {};

}  // namespace

TEST_P(ReaderFailure, SaysWhy)
{
    const FailureCase& c = GetParam();
    TempDir dir;
    const std::string path = c.makePath(dir);
    WorldFileReader reader;
    EXPECT_FALSE(reader.open(path));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.failure(), c.failure);
    std::vector<WorldLine> lines;
    std::string error;
    EXPECT_FALSE(readWorldFile(path, Ends::Cr, lines, error));
    EXPECT_EQ(error, readFailureText(c.failure));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ReaderFailure,
    ::testing::Values(
        FailureCase{"Missing", [](const TempDir& d) { return (d.path() / "nope.gam").string(); },
                    ReadFailure::Missing},
        FailureCase{"MissingFolderOnTheWay",
                    [](const TempDir& d) { return (d.path() / "no" / "x.gam").string(); },
                    ReadFailure::Missing},
        FailureCase{"FileUsedAsFolder", [](const TempDir& d) { return d.write("plain", "1\r") + "/x.gam"; },
                    ReadFailure::Missing},
        FailureCase{"DanglingLink",
                    [](const TempDir& d) {
                        const auto p = d.path() / "link.gam";
                        std::filesystem::create_symlink(d.path() / "gone.gam", p);
                        return p.string();
                    },
                    ReadFailure::Missing},
        FailureCase{"Empty", [](const TempDir&) { return std::string(); }, ReadFailure::Missing},
        FailureCase{"Folder", [](const TempDir& d) { return d.path().string(); }, ReadFailure::NotRegular},
        FailureCase{"Fifo",
                    [](const TempDir& d) {
                        const auto p = (d.path() / "fifo.gam").string();
                        ::mkfifo(p.c_str(), 0600);
                        return p;
                    },
                    ReadFailure::NotRegular},
        FailureCase{"Device", [](const TempDir&) { return std::string("/dev/null"); },
                    ReadFailure::NotRegular}),
    [](const auto& info) { return std::string(info.param.name); });

// Run in a child that is not root (root reads every file).
TEST(ReaderFailure, UnreadableFile)
{
    TempDir dir;
    const std::string path = dir.write("locked.gam", "4 5 2\r\n");
    ::chmod(path.c_str(), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0)
            ::_exit(3);
        WorldFileReader reader;
        const bool opened = reader.open(path);
        ::_exit(!opened && reader.failure() == ReadFailure::Unreadable && reader.errorNumber() == EACCES ? 0
                                                                                                         : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A FIFO swapped in for the file between a look at the path and the open must not block
// the open: the reader opens without blocking and then looks at what it got. The child
// flips the path between a file and a FIFO while opening it over and over; a blocked
// open is ended by the alarm and fails the test.
TEST(ReaderFifo, FifoSwappedInNeverBlocksTheOpen)
{
    TempDir dir;
    const auto regular = dir.write("regular.gam", "4 5 2\r\n");
    const auto fifo = dir.path() / "fifo.gam";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto target = dir.path() / "game.dat";
    const auto spare = dir.path() / "next";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        std::atomic<bool> stop{false};
        std::thread flipper([&] {
            for (bool toFifo = false; !stop; toFifo = !toFifo) {
                std::error_code ec;
                std::filesystem::remove(spare, ec);
                std::filesystem::create_symlink(toFifo ? fifo : std::filesystem::path(regular), spare, ec);
                std::filesystem::rename(spare, target, ec);
            }
        });
        int opened = 0, refused = 0;
        for (int i = 0; i < 20000 || opened == 0 || refused == 0; ++i) {
            WorldFileReader reader;
            if (reader.open(target)) {
                WorldLine line;
                if (!reader.readLine(line) || line.text != "4 5 2")
                    ::_exit(4);
                ++opened;
            } else if (reader.failure() == ReadFailure::NotRegular) {
                ++refused;
            }
        }
        stop = true;
        flipper.join();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the open blocked (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ------------------------------------------------------------------ line ends

namespace {

struct SplitCase {
    const char* name;
    std::string bytes;
    Ends ends;
    std::vector<std::string> lines;
};

class ReaderLines : public ::testing::TestWithParam<SplitCase> {};

}  // namespace

TEST_P(ReaderLines, SplitsAsTheGameReads)
{
    const SplitCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("w.gam", c.bytes);
    std::vector<WorldLine> lines;
    std::string error;
    ASSERT_TRUE(readWorldFile(path, c.ends, lines, error)) << error;
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.text);
    EXPECT_EQ(texts, c.lines);
    EXPECT_EQ(countWorlds(path, c.ends, error), static_cast<long long>(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReaderLines,
    ::testing::Values(SplitCase{"Empty", "", Ends::Cr, {}}, SplitCase{"OneCr", "\r", Ends::Cr, {""}},
                      SplitCase{"CrLfIsOneEnd", "1\r\n2\r\n", Ends::Cr, {"1", "2"}},
                      SplitCase{"CrCrIsAnEmptyLine", "1\r\r2", Ends::Cr, {"1", "", "2"}},
                      SplitCase{"LfCrIsACharacterThenAnEnd", "1\n\r2", Ends::Cr, {"1\n", "2"}},
                      SplitCase{"LoneLfIsACharacter", "1\n2\r\n", Ends::Cr, {"1\n2"}},
                      SplitCase{"LoneLfEndsWhenRepairing", "1\n2\r\n3", Ends::CrOrLf, {"1", "2", "3"}},
                      SplitCase{"CrLfStaysOneEndWhenRepairing", "1\r\n\n2", Ends::CrOrLf, {"1", "", "2"}},
                      SplitCase{"LastLineWithoutEnd", "1\r\n22", Ends::Cr, {"1", "22"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A CR at the very end of one read and its LF at the start of the next are still one line
// end; so are lines that straddle reads. Lengths around the powers of two hit every buffer.
TEST(ReaderLines, EndsAcrossReadsAreFoundOnce)
{
    TempDir dir;
    for (std::size_t size = 1 << 12; size <= std::size_t{1} << 20; size <<= 1) {
        for (std::size_t n : {size - 2, size - 1, size}) {
            const std::string path =
                dir.write("w.gam", std::string(n, '1') + "\r\n7\r\n\n" + std::string(n, '2'));
            WorldFileReader reader;
            ASSERT_TRUE(reader.open(path));
            WorldLine line;
            ASSERT_TRUE(reader.readLine(line));
            EXPECT_EQ(line.length, n);
            EXPECT_EQ(line.text, std::string(300, '1'));
            EXPECT_EQ(line.loneLineFeeds, 0u);
            ASSERT_TRUE(reader.readLine(line)) << n;
            EXPECT_EQ(line.text, "7") << n;
            ASSERT_TRUE(reader.readLine(line)) << n;
            EXPECT_EQ(line.loneLineFeeds, 1u) << n;
            EXPECT_EQ(line.length, n + 1) << n;
            EXPECT_FALSE(line.endedByCr);
            EXPECT_FALSE(reader.readLine(line));
            EXPECT_FALSE(reader.failed());
            std::string error;
            EXPECT_EQ(countWorlds(path, Ends::Cr, error), 3) << n;
            EXPECT_EQ(countWorlds(path, Ends::CrOrLf, error), 4) << n;
        }
    }
}

// A file whose folder name is not UTF-8 (Latin-1 "welt-ä") opens by its bytes, and the game
// started in that folder finds its game.dat.
TEST(ReaderPaths, ForeignFolderNameIsKeptAsBytes)
{
    TempDir dir;
    const std::filesystem::path folder = dir.path() / std::string("welt-\xe4");
    std::filesystem::create_directory(folder);
    {
        std::ofstream(folder / "game.dat", std::ios::binary) << "4 5 2\r\n";
    }
    WorldFileReader reader;
    ASSERT_TRUE(reader.open(folder / "game.dat"));

    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    FakeScreen screen;
    TestGame game(screen);
    game.start();
    game.newGame();
    std::filesystem::current_path(before);
    EXPECT_TRUE(screen.messages.empty()) << screen.messages[0].text;
    EXPECT_EQ(game.worldFile(), (folder / "game.dat").string());
    EXPECT_TRUE(game.hasHero());
}
