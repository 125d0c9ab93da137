// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a world file: the old file survives every failure byte for byte.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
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

// Runs `body` in a child as another user, as `setpriv --reuid=uid --regid=gid --groups=...`
// would; 77 when this process may not become someone else.
int asUser(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<int()>& body)
{
    return inChild([&] {
        if (::geteuid() != 0 || ::setgroups(groups.size(), groups.data()) != 0 ||
            ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            return 77;
        return body();
    });
}

constexpr uid_t kUser = 65534, kOtherUser = 65533;
constexpr gid_t kGroup = 65534, kSharedGroup = 100;

struct stat statOf(const std::filesystem::path& p)
{
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}

// A folder that belongs to `uid`, in a test folder everyone may pass through.
std::filesystem::path folderOf(const TempDir& dir, const char* name, uid_t uid, gid_t gid, mode_t mode = 0755)
{
    ::chmod(dir.path().c_str(), 0755);
    const auto folder = dir.path() / name;
    std::filesystem::create_directory(folder);
    ::chown(folder.c_str(), uid, gid);
    ::chmod(folder.c_str(), mode);
    return folder;
}

std::filesystem::path fileIn(const std::filesystem::path& folder, const std::string& bytes, uid_t uid,
                             gid_t gid, mode_t mode)
{
    const auto file = folder / "w.gam";
    std::ofstream(file, std::ios::binary) << bytes;
    ::chown(file.c_str(), uid, gid);
    ::chmod(file.c_str(), mode);
    return file;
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

// ------------------------------------------------------------------ the file stays what it is

// Two names of one file: a rename would give only this one the new worlds.
TEST(SaveKeeps, AFileWithTwoNamesIsRefusedAndStaysOneFile)
{
    TempDir dir;
    const std::string old = worlds(1);
    const auto file = std::filesystem::path(dir.write("w.gam", old));
    const auto other = dir.path() / "auch.gam";
    std::filesystem::create_hard_link(file, other);
    const ino_t inode = statOf(file).st_ino;
    std::string error;
    EXPECT_FALSE(saveWorldFile(file, worlds(2), error));
    EXPECT_NE(error.find("einen weiteren Namen (harte Links)"), std::string::npos) << error;
    EXPECT_EQ(readAll(file), old);
    EXPECT_EQ(readAll(other), old);
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(statOf(other).st_ino, inode);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"auch.gam", "w.gam"}));
}

TEST(SaveKeeps, RootSavingAUsersFileLeavesItHis)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to save a file of another user";
    TempDir dir;
    const auto file = fileIn(folderOf(dir, "home", kUser, kGroup), worlds(1), kUser, kGroup, 0640);
    std::string error;
    ASSERT_TRUE(saveWorldFile(file, worlds(2), error)) << error;
    EXPECT_EQ(readAll(file), worlds(2));
    const struct stat st = statOf(file);
    EXPECT_EQ(st.st_uid, kUser);
    EXPECT_EQ(st.st_gid, kGroup);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A user's own file that belongs to a group of his other than his first keeps that group.
TEST(SaveKeeps, AUserKeepsTheGroupOfHisFile)
{
    TempDir dir;
    const auto folder = folderOf(dir, "home", kUser, kGroup);
    const auto file = fileIn(folder, worlds(1), kUser, kSharedGroup, 0664);
    const int status = asUser(kUser, kGroup, {kGroup, kSharedGroup}, [&] {
        std::string error;
        if (!saveWorldFile(file, worlds(2), error))
            return 1;
        const struct stat st = statOf(file);
        if (st.st_uid != kUser || st.st_gid != kSharedGroup)
            return 2;
        return (st.st_mode & 07777) == 0664 && readAll(file) == worlds(2) ? 0 : 3;
    });
    if (status == 77)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(status, 0);
}

// Another user's writable file in one's own folder: the new file would be one's own. The
// plain save says so and keeps the file; asked and answered yes, it saves.
TEST(SaveKeeps, AnOwnerThatCannotBeKeptIsSaidFirst)
{
    TempDir dir;
    const auto folder = folderOf(dir, "home", kUser, kGroup);
    const std::string old = worlds(1);
    const auto file = fileIn(folder, old, 0, 0, 0666);
    const int status = asUser(kUser, kGroup, {kGroup}, [&] {
        std::string error;
        if (saveWorldFile(file, worlds(2), error) || readAll(file) != old || statOf(file).st_uid != 0)
            return 1;
        if (error.find("statt „root“") == std::string::npos || entries(folder).size() != 1)
            return 2;
        std::string asked;
        auto answer = [&](bool yes) {
            return [&asked, yes](const std::string& q) {
                asked = q;
                return yes;
            };
        };
        if (saveWorldFile(file, worlds(2), answer(false), error) != SaveResult::Declined ||
            readAll(file) != old)
            return 3;
        if (asked.find(error) != 0 || asked.find("Soll trotzdem gespeichert werden?") == std::string::npos)
            return 4;
        if (saveWorldFile(file, worlds(2), answer(true), error) != SaveResult::Saved ||
            readAll(file) != worlds(2))
            return 5;
        return statOf(file).st_uid == kUser && entries(folder).size() == 1 ? 0 : 6;
    });
    if (status == 77)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(status, 0);
}

// A read-only file is not replaced by the plain save; asked, no keeps it and yes saves it,
// read-only still. For root (who could write it anyway) and for its owner.
TEST(SaveKeeps, AReadOnlyFileIsOnlyReplacedWhenAskedAndAnsweredYes)
{
    for (const bool asRoot : {true, false}) {
        SCOPED_TRACE(asRoot ? "root" : "owner");
        TempDir dir;
        const uid_t uid = asRoot ? 0 : kUser;
        const gid_t gid = asRoot ? 0 : kGroup;
        const auto folder = folderOf(dir, "home", uid, gid);
        const std::string old = worlds(1);
        const auto file = fileIn(folder, old, uid, gid, 0444);
        auto check = [&] {
            std::string error, asked;
            if (saveWorldFile(file, worlds(2), error) || error != "Die Datei ist schreibgeschützt." ||
                readAll(file) != old)
                return 1;
            auto no = [&](const std::string& q) {
                asked = q;
                return false;
            };
            if (saveWorldFile(file, worlds(2), no, error) != SaveResult::Declined || readAll(file) != old ||
                asked.rfind("Die Datei ist schreibgeschützt. Soll sie trotzdem überschrieben werden?", 0) !=
                    0)
                return 2;
            auto yes = [](const std::string&) { return true; };
            if (saveWorldFile(file, worlds(2), yes, error) != SaveResult::Saved || readAll(file) != worlds(2))
                return 3;
            return (statOf(file).st_mode & 07777) == 0444 && entries(folder).size() == 1 ? 0 : 4;
        };
        const int status =
            asRoot ? (::geteuid() == 0 ? check() : 77) : asUser(kUser, kGroup, {kGroup}, check);
        if (status == 77)
            GTEST_SKIP() << "cannot be root or another user here";
        EXPECT_EQ(status, 0);
    }
}

TEST(SaveKeeps, ExtendedAttributesStay)
{
    TempDir dir;
    const auto folder = folderOf(dir, "home", kUser, kGroup);
    const auto file = fileIn(folder, worlds(1), kUser, kGroup, 0644);
    const std::string note = "Kapitel 5, Entwurf";
    if (::setxattr(file.c_str(), "user.kemuret.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here (" << std::strerror(errno) << ")";
    auto check = [&] {
        std::string error;
        if (!saveWorldFile(file, worlds(2), error) || readAll(file) != worlds(2))
            return 1;
        char value[64] = {};
        const ssize_t n = ::getxattr(file.c_str(), "user.kemuret.note", value, sizeof value);
        return n >= 0 && std::string(value, static_cast<std::size_t>(n)) == note ? 0 : 2;
    };
    EXPECT_EQ(check(), 0) << "as " << ::geteuid();
    const int status = asUser(kUser, kGroup, {kGroup}, check);
    if (status != 77)
        EXPECT_EQ(status, 0) << "as the owner";
}

// A file capability is set by root; its owner can read it but never set it on a new file.
TEST(SaveKeeps, AnAttributeThatCannotBeKeptIsSaidFirst)
{
    TempDir dir;
    const auto folder = folderOf(dir, "home", kUser, kGroup);
    const std::string old = worlds(1);
    const auto file = fileIn(folder, old, kUser, kGroup, 0644);
    // struct vfs_cap_data, revision 2, with CAP_NET_BIND_SERVICE permitted.
    const std::uint32_t cap[5] = {0x02000000, 1u << 10, 0, 0, 0};
    if (::setxattr(file.c_str(), "security.capability", cap, sizeof cap, 0) != 0)
        GTEST_SKIP() << "cannot give a file a capability here (" << std::strerror(errno) << ")";
    const int status = asUser(kUser, kGroup, {kGroup}, [&] {
        std::string error;
        if (saveWorldFile(file, worlds(2), error) || readAll(file) != old || entries(folder).size() != 1)
            return 1;
        return error == "Das erweiterte Attribut security.capability ginge verloren." ? 0 : 2;
    });
    if (status == 77)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(status, 0);
}

// Names up to the limit of 255 bytes save; the temporary name is cut to fit beside them.
TEST(SaveKeeps, LongNamesSave)
{
    for (std::size_t length : {std::size_t{200}, std::size_t{250}, std::size_t{255}}) {
        TempDir dir;
        const std::string name = std::string(length - 4, 'w') + ".gam";
        const auto file = std::filesystem::path(dir.write(name, worlds(1)));
        std::string error;
        EXPECT_TRUE(saveWorldFile(file, worlds(2), error)) << length << ": " << error;
        EXPECT_EQ(readAll(file), worlds(2)) << length;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{name}) << length;
    }
}

// In a folder like /tmp another user's file may be written but not replaced; that is the
// reason given, not a folder that may not be written.
TEST(SaveKeeps, AStickyFolderIsNamedAsTheCause)
{
    TempDir dir;
    const auto folder = folderOf(dir, "shared", 0, 0, 01777);
    const std::string old = worlds(1);
    const auto file = fileIn(folder, old, kUser, kGroup, 0666);
    const int status = asUser(kOtherUser, kOtherUser, {kOtherUser}, [&] {
        std::string error;
        if (saveWorldFile(file, worlds(2), error) || readAll(file) != old)
            return 1;
        if (error.find("Sticky-Bit") == std::string::npos || error == saveFailureText(EACCES))
            return 2;
        return entries(folder).size() == 1 ? 0 : 3;
    });
    if (status == 77)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(status, 0);
}

TEST(SaveKeeps, ALinkLoopIsRefusedAndStaysALink)
{
    TempDir dir;
    const auto a = dir.path() / "a.gam", b = dir.path() / "b.gam";
    std::filesystem::create_symlink("b.gam", a);
    std::filesystem::create_symlink("a.gam", b);
    std::string error;
    EXPECT_FALSE(saveWorldFile(a, worlds(1), error));
    EXPECT_EQ(error, saveFailureText(ELOOP));
    EXPECT_TRUE(std::filesystem::is_symlink(a));
    EXPECT_TRUE(std::filesystem::is_symlink(b));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.gam", "b.gam"}));
}

// A save killed half way (here by the file size limit's signal) leaves its temporary file;
// the next save of the file removes it.
TEST(SaveKeeps, WhatAKilledSaveLeftIsRemovedByTheNext)
{
    TempDir dir;
    const std::string old = worlds(20);
    const auto file = std::filesystem::path(dir.write("w.gam", old));
    const int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
            return 77;
        std::string error;
        saveWorldFile(file, worlds(40), error);
        return 0;
    });
    if (status == 77)
        GTEST_SKIP() << "no file size limit here";
    ASSERT_EQ(status, 128 + SIGXFSZ);
    ASSERT_EQ(entries(dir.path()).size(), 2u) << "the killed save left nothing to clean up";
    EXPECT_EQ(readAll(file), old);
    std::string error;
    ASSERT_TRUE(saveWorldFile(file, worlds(2), error)) << error;
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"w.gam"});
    EXPECT_EQ(readAll(file), worlds(2));
}

// A save that is still going on (waiting for its question) keeps its temporary file when
// another save of the same file runs; told afterwards that the file was replaced meanwhile,
// it does not overwrite the other one's worlds.
TEST(SaveKeeps, ASaveStillGoingOnIsLeftAlone)
{
    TempDir dir;
    const auto file = std::filesystem::path(dir.write("w.gam", worlds(1)));
    ::chmod(file.c_str(), 0444);
    int asked[2], goOn[2];
    ASSERT_EQ(::pipe(asked), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);  // never outlives a parent that gave up
        ::close(asked[0]);
        ::close(goOn[1]);
        std::string error;
        auto wait = [&](const std::string&) {
            char c = 0;
            return ::write(asked[1], "?", 1) == 1 && ::read(goOn[0], &c, 1) == 1;
        };
        const SaveResult r = saveWorldFile(file, worlds(3), wait, error);
        ::_exit(r == SaveResult::Failed && error.find("von außen ersetzt") != std::string::npos ? 0 : 1);
    }
    // Only the child writes to `asked`: a save that never asks ends the read.
    ::close(asked[1]);
    ::close(goOn[0]);
    char c = 0;
    ASSERT_EQ(::read(asked[0], &c, 1), 1) << "the save did not ask";
    ASSERT_EQ(entries(dir.path()).size(), 2u);
    std::string error;
    EXPECT_EQ(saveWorldFile(
                  file, worlds(2), [](const std::string&) { return true; }, error),
              SaveResult::Saved)
        << error;
    EXPECT_EQ(entries(dir.path()).size(), 2u) << "the other save's file was removed";
    ASSERT_EQ(::write(goOn[1], "!", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readAll(file), worlds(2));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"w.gam"});
    ::close(asked[0]);
    ::close(goOn[1]);
}

// A file locked against change (chattr +i) is named as the cause, not the folder.
TEST(SaveKeeps, AnImmutableFileIsNamedAsTheCause)
{
    TempDir dir;
    const std::string old = worlds(1);
    const auto file = std::filesystem::path(dir.write("w.gam", old));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "cannot lock a file against change here (" << std::strerror(errno) << ")";
    }
    std::string error;
    const bool saved = saveWorldFile(file, worlds(2), error);
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("gegen Änderungen gesperrt"), std::string::npos) << error;
    EXPECT_EQ(readAll(file), old);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"w.gam"});
}

// Links in a sticky folder that everyone may write are followed only where the kernel's own
// rule (fs.protected_symlinks) would follow them, whatever the machine's setting: another
// user's link there may point at any file of the person saving.
TEST(SaveLinks, APlantedLinkIsNotFollowedAnywhereOnTheWay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a link to another user";
    struct Case {
        const char* name;
        mode_t shared;       // the mode of the folder the link lies in (it belongs to kUser)
        uid_t linkOwner;     // who the link belongs to
        bool throughFolder;  // the link is a folder on the way, not the file itself
        bool chained;        // reached through a link of one's own in a private folder first
        bool followed;
    };
    const Case cases[] = {
        {"another user's link", 01777, kOtherUser, false, false, false},
        {"another user's link behind a link of mine", 01777, kOtherUser, false, true, false},
        {"another user's link to a folder on the way", 01777, kOtherUser, true, false, false},
        {"my own link", 01777, 0, false, false, true},
        {"the folder owner's link", 01777, kUser, false, false, true},
        {"a folder without the sticky bit", 0777, kOtherUser, false, false, true},
        {"a sticky folder only its owner may write", 01755, kOtherUser, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto secret = folderOf(dir, "secret", 0, 0, 0700);
        const std::string old = worlds(1);
        const auto victim = fileIn(secret, old, 0, 0, 0644);
        const auto shared = folderOf(dir, "shared", kUser, kGroup, 0777);
        const auto planted = shared / (c.throughFolder ? "sub" : "level.gam");
        std::filesystem::create_symlink(c.throughFolder ? secret : victim, planted);
        ASSERT_EQ(::lchown(planted.c_str(), c.linkOwner, c.linkOwner), 0);
        ::chmod(shared.c_str(), c.shared);
        auto saved = c.throughFolder ? planted / "w.gam" : planted;
        if (c.chained) {
            saved = dir.path() / "mine.gam";
            std::filesystem::create_symlink(planted, saved);
        }
        std::string error;
        const auto yes = [](const std::string&) { return true; };
        const SaveResult result = saveWorldFile(saved, worlds(2), yes, error);
        EXPECT_TRUE(std::filesystem::is_symlink(planted));
        if (c.followed) {
            EXPECT_EQ(result, SaveResult::Saved) << error;
            EXPECT_EQ(readAll(victim), worlds(2));
        } else {
            EXPECT_EQ(result, SaveResult::Failed);
            EXPECT_EQ(readAll(victim), old);
            EXPECT_NE(error.find("Sticky-Bit"), std::string::npos) << error;
            EXPECT_NE(error.find("nicht gefolgt"), std::string::npos) << error;
            EXPECT_EQ(entries(secret), std::vector<std::string>{"w.gam"});
        }
    }
}

// While the question is open, the file may change under the save. Any change of its worlds,
// its place or its names is noticed and refused; a new mode or owner is what the saved file
// then has.
TEST(SaveKeeps, AChangeWhileTheQuestionIsOpenIsNoticed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give the file to another user meanwhile";
    using Change = std::function<void(const std::filesystem::path&)>;
    const auto rewrite = [](const std::string& bytes) {
        return [bytes](const std::filesystem::path& f) {
            ::chmod(f.c_str(), 0644);
            std::ofstream(f, std::ios::binary | std::ios::in | std::ios::out) << bytes;
            ::chmod(f.c_str(), 0444);
        };
    };
    struct Case {
        const char* name;
        Change change;
        const char* reason;  // nullptr: saved, with this mode and owner
        mode_t mode = 0;
        uid_t owner = 0;
    };
    const std::string other(worlds(1).size(), '1');
    const Case cases[] = {
        {"rewritten in place, same size", rewrite(other), "von außen geändert"},
        {"grown", [](const auto& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "7\r\n"; },
         "von außen geändert"},
        {"removed and written anew",
         [&](const auto& f) {
             std::filesystem::remove(f);
             std::ofstream(f, std::ios::binary) << other;
             ::chmod(f.c_str(), 0444);
         },
         "von außen"},  // ext4 may give the new file the old one's inode number
        {"replaced by a folder",
         [](const auto& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         },
         "ersetzt oder umbenannt"},
        {"given a second name", [](const auto& f) { std::filesystem::create_hard_link(f, f.string() + "2"); },
         "harte Links"},
        {"only its times touched",
         [](const auto& f) {
             const struct timespec times[2] = {{0, UTIME_NOW}, {12345, 0}};
             ::utimensat(AT_FDCWD, f.c_str(), times, 0);
         },
         "von außen geändert"},
        {"made readable by its owner alone", [](const auto& f) { ::chmod(f.c_str(), 0400); }, nullptr, 0400,
         0},
        {"given to another user", [](const auto& f) { ::chown(f.c_str(), kUser, kGroup); }, nullptr, 0444,
         kUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string old = worlds(1);
        const auto file = std::filesystem::path(dir.write("w.gam", old));
        ::chmod(file.c_str(), 0444);  // read-only: the save asks
        // A look long ago, so that a change now shows in the times whatever their grain.
        const struct timespec past[2] = {{1000, 0}, {1000, 0}};
        ::utimensat(AT_FDCWD, file.c_str(), past, 0);
        const struct stat looked = statOf(file);
        std::string error;
        const auto changeThenYes = [&](const std::string&) {
            c.change(file);
            return true;
        };
        const SaveResult result = saveWorldFile(file, worlds(2), changeThenYes, error);
        if (!c.reason) {
            EXPECT_EQ(result, SaveResult::Saved) << error;
            EXPECT_EQ(readAll(file), worlds(2));
            const struct stat now = statOf(file);
            EXPECT_NE(now.st_ino, looked.st_ino);
            EXPECT_EQ(now.st_mode & 07777, c.mode);
            EXPECT_EQ(now.st_uid, c.owner);
            EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"w.gam"});
            continue;
        }
        EXPECT_EQ(result, SaveResult::Failed);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(readAll(file), worlds(2));
        for (const auto& name : entries(dir.path()))
            EXPECT_EQ(name.find(".kemuret-"), std::string::npos) << name;
    }
}

namespace {

// Sets or clears chattr flags on `path`; false when this file system cannot.
bool setFlags(const std::filesystem::path& path, int flag, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

}  // namespace

// A file or folder locked against change is refused before anyone is asked, with the true
// cause, and leaves no temporary file behind (an append-only folder never lets one go again).
TEST(SaveKeeps, ALockedFileOrFolderIsRefusedFirstAndLeavesNothing)
{
    struct Case {
        const char* name;
        bool folder;
        int flag;
        const char* cause;
    };
    const Case cases[] = {
        {"an immutable read-only file", false, FS_IMMUTABLE_FL, "Die Datei ist gegen Änderungen gesperrt"},
        {"an append-only read-only file", false, FS_APPEND_FL, "Die Datei ist gegen Änderungen gesperrt"},
        {"an append-only folder", true, FS_APPEND_FL, "Der Ordner ist gegen Änderungen gesperrt"},
        {"an immutable folder", true, FS_IMMUTABLE_FL, "Der Ordner ist gegen Änderungen gesperrt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto folder = dir.path() / "locked";
        std::filesystem::create_directory(folder);
        const std::string old = worlds(1);
        const auto file = fileIn(folder, old, ::geteuid(), ::getegid(), 0444);
        const auto locked = c.folder ? folder : file;
        if (!setFlags(locked, c.flag, true))
            GTEST_SKIP() << "cannot lock a file against change here (" << std::strerror(errno) << ")";
        std::string error;
        bool asked = false;
        const auto yes = [&](const std::string&) { return asked = true; };
        const SaveResult result = saveWorldFile(file, worlds(2), yes, error);
        const auto left = entries(folder);
        setFlags(locked, c.flag, false);
        EXPECT_EQ(result, SaveResult::Failed);
        EXPECT_FALSE(asked);
        EXPECT_EQ(error.rfind(c.cause, 0), 0u) << error;
        EXPECT_EQ(readAll(file), old);
        EXPECT_EQ(left, std::vector<std::string>{"w.gam"});
    }
}

// A group without a name is named by its number, once.
TEST(SaveKeeps, AGroupWithoutANameIsItsNumber)
{
    constexpr gid_t kNamelessGroup = 54321;
    ASSERT_EQ(::getgrgid(kNamelessGroup), nullptr) << "the test wants a group without a name";
    TempDir dir;
    const auto folder = folderOf(dir, "home", kUser, kGroup);
    const std::string old = worlds(1);
    const auto file = fileIn(folder, old, kUser, kNamelessGroup, 0644);
    const int status = asUser(kUser, kGroup, {kGroup}, [&] {
        std::string error;
        if (saveWorldFile(file, worlds(2), error) || readAll(file) != old)
            return 1;
        return error.find("zur Gruppe „nogroup“ statt 54321.") != std::string::npos &&
                       error.find("Gruppe Gruppe") == std::string::npos
                   ? 0
                   : 2;
    });
    if (status == 77)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(status, 0);
}
