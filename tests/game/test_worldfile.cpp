// SPDX-License-Identifier: GPL-3.0-or-later
// The world file reader on its own: why it fails, what it opens, where lines end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "fake_screen.h"
#include "game/rules/texts.h"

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

// ------------------------------------------------------------------ reads that end

namespace {

// Runs `body` in a child that an alarm ends after `seconds`; its exit status, or 128 +
// the signal that ended it (SIGALRM when it hung).
int inChildWithin(unsigned seconds, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What every way of reading says about `path`: 0 when all of them fail with `expected`.
int everyReadFails(const std::filesystem::path& path, ReadFailure expected,
                   WorldFileReader::Contents contents = WorldFileReader::Contents::Worlds)
{
    WorldFileReader reader;
    if (reader.open(path, Ends::Cr, kMaxWorldFileBytes, contents)) {
        WorldLine line;
        while (reader.readLine(line)) {
        }
        if (!reader.failed())
            return 1;
    }
    if (reader.failure() != expected)
        return 2;
    reader.close();  // a trace pipe has one reader at a time
    if (contents == WorldFileReader::Contents::Any)
        return 0;
    const std::string said = reader.failureText();
    std::string error;
    if (countWorlds(path, Ends::CrOrLf, error) != -1 || error != said)
        return 3;
    std::vector<WorldLine> lines;
    if (readWorldFile(path, Ends::Cr, lines, error) || error != said)
        return 4;
    return 0;
}

}  // namespace

// /proc/kmsg is a "regular" file whose read() waits for the next kernel message. Reading
// it needs the right to read the kernel log; waiting messages are taken from it, which is
// why the test looks first and leaves them alone.
TEST(ReaderEnds, KernelLogNeverBlocks)
{
    const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "/proc/kmsg cannot be opened here (" << std::strerror(errno) << ")";
    pollfd p{fd, POLLIN, 0};
    const int waiting = ::poll(&p, 1, 0);
    ::close(fd);
    if (waiting != 0)
        GTEST_SKIP() << "kernel messages are waiting; reading would take them from the log";
    TempDir dir;
    const auto link = dir.path() / "game.dat";
    std::filesystem::create_symlink("/proc/kmsg", link);
    EXPECT_EQ(inChildWithin(10, [&] { return everyReadFails(link, ReadFailure::WouldBlock); }), 0);
}

// The same kind of file where the kernel log cannot be tried: trace_pipe of a tracefs of
// the test's own (a private mount), a regular file whose read() waits for trace events.
TEST(ReaderEnds, TracePipeNeverBlocks)
{
    TempDir dir;
    const auto mountPoint = dir.path() / "tracing";
    std::filesystem::create_directory(mountPoint);
    const int status = inChildWithin(10, [&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("nodev", mountPoint.c_str(), "tracefs", 0, nullptr) != 0)
            return 77;
        const auto link = dir.path() / "game.dat";
        std::filesystem::create_symlink(mountPoint / "trace_pipe", link);
        return everyReadFails(link, ReadFailure::WouldBlock);
    });
    if (status == 77)
        GTEST_SKIP() << "no tracefs of our own here";
    EXPECT_EQ(status, 0) << (status == 128 + SIGALRM ? "the read blocked" : "");
}

// /proc/self/pagemap tells the size 0 and reads as hundreds of gigabytes.
TEST(ReaderEnds, EndlessProcFileStopsAtTheBound)
{
    TempDir dir;
    const auto link = dir.path() / "game.dat";
    std::filesystem::create_symlink("/proc/self/pagemap", link);
    if (::access(link.c_str(), R_OK) != 0)
        GTEST_SKIP() << "/proc/self/pagemap cannot be read here";
    // Read as any text, the bound stops it; as worlds, its binary head already does.
    EXPECT_EQ(
        inChildWithin(
            20, [&] { return everyReadFails(link, ReadFailure::TooLarge, WorldFileReader::Contents::Any); }),
        0);
    EXPECT_EQ(inChildWithin(20, [&] { return everyReadFails(link, ReadFailure::NotAWorldFile); }), 0);
    EXPECT_NE(readFailureText(ReadFailure::TooLarge).find("64 MB"), std::string::npos);
}

// A file of exactly the bound is read (sparse past a head of text, so it costs no disk);
// one byte more is refused by its size at once.
TEST(ReaderEnds, BoundIsTheLargestFileRead)
{
    TempDir dir;
    const std::string path = dir.write("big.gam", "4 5 2\r\n" + std::string(kWorldFileHeadBytes, '0'));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxWorldFileBytes)), 0);
    std::string error;
    EXPECT_EQ(countWorlds(path, Ends::Cr, error), 2) << error;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxWorldFileBytes + 1)), 0);
    WorldFileReader reader;
    EXPECT_FALSE(reader.open(path));
    EXPECT_EQ(reader.failure(), ReadFailure::TooLarge);
    EXPECT_EQ(everyReadFails(path, ReadFailure::TooLarge), 0);
}

// The game itself: "Neu" with a game.dat that links to such a file ends at once in the one
// load-failure message, as every other failed load does.
TEST(ReaderEnds, NewGameOnSuchAFileShowsTheLoadFailure)
{
    TempDir dir;
    const auto mountPoint = dir.path() / "tracing";
    std::filesystem::create_directory(mountPoint);
    for (const char* target : {"/proc/self/pagemap", "trace_pipe"}) {
        SCOPED_TRACE(target);
        const int status = inChildWithin(10, [&] {
            std::filesystem::path linked = target;
            if (linked.is_relative()) {
                if (::unshare(CLONE_NEWNS) != 0 ||
                    ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("nodev", mountPoint.c_str(), "tracefs", 0, nullptr) != 0)
                    return 77;
                linked = mountPoint / linked;
            }
            const auto folder = dir.path() / "game";
            std::filesystem::create_directory(folder);
            std::filesystem::create_symlink(linked, folder / "game.dat");
            std::filesystem::current_path(folder);
            FakeScreen screen;
            TestGame game(screen);
            game.start();
            const Outcome o = game.newGame();
            if (!o.has(Outcome::LoadFailed) || screen.messages.size() != 1)
                return 1;
            return screen.messages[0].text == texts::loadFailure((folder / "game.dat").string()) ? 0 : 2;
        });
        if (status == 77)
            continue;  // no tracefs of our own here
        EXPECT_EQ(status, 0) << (status == 128 + SIGALRM ? "the load did not end" : "");
        std::filesystem::remove_all(dir.path() / "game");
    }
}
