// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a world file: the old file survives every failure byte for byte.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_screen.h"
#include "game/files/atomicsave.h"

using namespace kemuret;
using namespace kemuret::testing;

namespace {

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> entries(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// 20 worlds (6,040 bytes) and 40 worlds (12,080 bytes).
std::string worlds(int n)
{
    return encodeWorlds(std::vector<WorldCodes>(static_cast<std::size_t>(n), WorldCodes{}));
}

// Runs `body` in a child process and gives its exit status; 77 means "cannot be tried here".
int inChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the child checks after a failed save: the old bytes, no stray file, a reason.
int checkFailed(const std::filesystem::path& folder, const std::filesystem::path& file,
                const std::string& old, bool saved, const std::string& error, const std::string& reason)
{
    if (saved)
        return 1;
    if (readAll(file) != old)
        return 2;
    if (entries(folder) != std::vector<std::string>{file.filename().string()})
        return 3;
    if (error != reason)
        return 4;
    return 0;
}

}  // namespace

TEST(Save, WritesTheBytesAndKeepsThePermissions)
{
    TempDir dir;
    const std::string path = dir.write("w.gam", worlds(20));
    ::chmod(path.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(saveWorldFile(path, worlds(40), error)) << error;
    EXPECT_EQ(readAll(path), worlds(40));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"w.gam"});

    // A new file, in a folder whose name is not UTF-8.
    const auto folder = dir.path() / std::string("welt-\xe4");
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(saveWorldFile(folder / "neu.gam", worlds(1), error)) << error;
    EXPECT_EQ(readAll(folder / "neu.gam"), worlds(1));
}

TEST(Save, ThroughALinkReplacesTheFileItPointsTo)
{
    TempDir dir;
    const std::string real = dir.write("real.gam", worlds(1));
    const auto link = dir.path() / "link.gam";
    std::filesystem::create_symlink("real.gam", link);
    std::string error;
    ASSERT_TRUE(saveWorldFile(link, worlds(2), error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readAll(real), worlds(2));
}

TEST(Save, MissingFolderOrAFolderOrFifoInTheWayFails)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(saveWorldFile(dir.path() / "no" / "w.gam", worlds(1), error));
    EXPECT_EQ(error, saveFailureText(ENOENT));
    std::filesystem::create_directory(dir.path() / "sub.gam");
    EXPECT_FALSE(saveWorldFile(dir.path() / "sub.gam", worlds(1), error));
    EXPECT_EQ(error, saveFailureText(EISDIR));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "sub.gam"));
    const auto fifo = dir.path() / "fifo.gam";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(saveWorldFile(fifo, worlds(1), error));
    EXPECT_EQ(error, saveFailureText(ENODEV));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"fifo.gam", "sub.gam"}));
}

// Files may grow to no more than `limit` bytes: the disk is full after 0, 4 or 8 KiB.
TEST(Save, FullDiskLeavesTheOldFileAsItWas)
{
    for (rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{8192}}) {
        TempDir dir;
        const std::string old = worlds(20);
        const auto file = std::filesystem::path(dir.write("w.gam", old));
        const int status = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = limit;
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
                return 77;
            std::string error;
            const bool saved = saveWorldFile(file, worlds(40), error);
            return checkFailed(dir.path(), file, old, saved, error, saveFailureText(EFBIG));
        });
        EXPECT_EQ(status, 0) << "limit " << limit;
    }
}

// The same on a real file system that runs out of space (needs the right to mount).
TEST(Save, FullTmpfsLeavesTheOldFileAsItWas)
{
    for (int freeKiB : {0, 4, 8}) {
        TempDir dir;
        const std::string old = worlds(20);
        const auto mountPoint = dir.path() / "disk";
        std::filesystem::create_directory(mountPoint);
        const int status = inChild([&] {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return 77;
            // The old file takes two pages of 4 KiB.
            const std::string size = "size=" + std::to_string(8 + freeKiB) + "k";
            if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, size.c_str()) != 0)
                return 77;
            const auto file = mountPoint / "w.gam";
            {
                std::ofstream(file, std::ios::binary) << old;
            }
            if (readAll(file) != old)
                return 77;
            std::string error;
            const bool saved = saveWorldFile(file, worlds(40), error);
            return checkFailed(mountPoint, file, old, saved, error, saveFailureText(ENOSPC));
        });
        if (status == 77)
            GTEST_SKIP() << "no tmpfs of our own here";
        EXPECT_EQ(status, 0) << freeKiB << " KiB free";
    }
}

TEST(Save, ReadOnlyFolderLeavesTheOldFileAsItWas)
{
    TempDir dir;
    const auto folder = dir.path() / "ro";
    std::filesystem::create_directory(folder);
    const std::string old = worlds(1);
    const auto file = folder / "w.gam";
    {
        std::ofstream(file, std::ios::binary) << old;
    }
    ::chmod(folder.c_str(), 0555);
    const int status = inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 77;
        std::string error;
        const bool saved = saveWorldFile(file, worlds(2), error);
        return checkFailed(folder, file, old, saved, error, saveFailureText(EACCES));
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(status, 0);
}
