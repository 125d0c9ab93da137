// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/files/atomicsave.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

namespace kemuret {

std::string saveFailureText(int err)
{
    switch (err) {
        case ENOSPC: return "Auf dem Datenträger ist kein Platz mehr frei.";
#if defined(EDQUOT)
        case EDQUOT: return "Der erlaubte Speicherplatz (Quota) ist aufgebraucht.";
#endif
        case EFBIG: return "Die Datei wird zu groß für den Datenträger oder die erlaubte Dateigröße.";
        case EACCES:
        case EPERM: return "In diesen Ordner darf nicht geschrieben werden.";
        case EROFS: return "Der Datenträger ist schreibgeschützt.";
        case ENOENT:
        case ENOTDIR: return "Den Ordner gibt es nicht.";
        case EISDIR: return "Unter diesem Namen steht ein Ordner.";
        case ENODEV: return "Unter diesem Namen steht keine gewöhnliche Datei.";
        case EIO: return "Beim Schreiben ist ein Ein-/Ausgabefehler aufgetreten.";
        case ELOOP: return "Die Verknüpfungen unter diesem Namen führen im Kreis und zu keiner Datei.";
        case ENAMETOOLONG: return "Der Name ist für das Dateisystem zu lang.";
        case EBUSY: return "Die Datei wird gerade vom System benutzt (etwa als Einhängepunkt).";
        default: return "Fehler beim Schreiben (" + std::string(std::strerror(err)) + ").";
    }
}

namespace {

// The file a path names once its links are followed; false with ELOOP in `err` when they
// never end in anything but another link.
bool followLinks(std::filesystem::path& path, int& err)
{
    // The kernel's own limit on links followed in one path.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;  // a file, or nothing yet: a new file is made there
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) {
            err = ec.value();
            return false;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    err = ELOOP;
    return false;
}

bool writeAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// ---------------------------------------------------------------- temporary names

// The temporary file of a save of NAME is ".NAME.kemuret-PID-XXXXXX": hidden, recognisable
// as ours and as belonging to that file and process. A long NAME is cut, so that the whole
// fits the file system's limit; the part kept does not depend on the process, so a later
// save finds what an earlier one left.
constexpr std::string_view kTag = ".kemuret-";
constexpr std::size_t kRandomChars = 6;
constexpr std::size_t kLongestTail = kTag.size() + 10 + 1 + kRandomChars;  // 10: the longest pid

std::string temporaryStem(int dir, const std::string& name)
{
    long nameMax = ::fpathconf(dir, _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const std::size_t room = static_cast<std::size_t>(nameMax) > kLongestTail + 1
                                 ? static_cast<std::size_t>(nameMax) - kLongestTail - 1
                                 : 0;
    return "." + name.substr(0, room) + std::string(kTag);
}

std::string randomChars()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 pick{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    std::string s;
    for (std::size_t i = 0; i < kRandomChars; ++i) s += kAlphabet[pick() % (sizeof kAlphabet - 1)];
    return s;
}

// The process that made the temporary file `entry` (a name with `stem`), or 0 when it is
// not one of ours.
pid_t makerOf(const char* entry, const std::string& stem)
{
    const std::string_view name(entry);
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0)
        return 0;
    std::string_view rest = name.substr(stem.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits > 10 || rest.size() != digits + 1 + kRandomChars || rest[digits] != '-')
        return 0;
    long long pid = 0;
    for (std::size_t i = 0; i < digits; ++i) pid = pid * 10 + (rest[i] - '0');
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes what killed saves of this file left: temporary files whose process is gone and
// that nobody holds locked (a save holds its file locked until it is done, also from
// another machine or process namespace where the number means someone else).
void removeLeftovers(int dir, const std::string& stem)
{
    const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return;
    }
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(d)) {
        const pid_t maker = makerOf(e->d_name, stem);
        if (maker == 0 || maker == ::getpid() || ::kill(maker, 0) == 0 || errno != ESRCH)
            continue;
        gone.emplace_back(e->d_name);
    }
    for (const std::string& name : gone) {
        int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = ::openat(dir, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || ::geteuid() == 0) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(d);
}

// ---------------------------------------------------------------- what the file is

std::string userName(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found)
        return "„" + std::string(found->pw_name) + "“";
    return "Benutzer " + std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    group gr{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == 0 && found)
        return "„" + std::string(found->gr_name) + "“";
    return "Gruppe " + std::to_string(gid);
}

std::string octal(mode_t mode)
{
    char s[8];
    std::snprintf(s, sizeof s, "%04o", static_cast<unsigned>(mode & 07777));
    return s;
}

// The names of the extended attributes of `path` (or of the open file `fd`).
std::vector<std::string> attributeNames(const char* path, int fd)
{
    std::vector<char> list;
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::llistxattr(path, nullptr, 0);
        if (size <= 0)
            return {};
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, list.data(), list.size())
                                    : ::llistxattr(path, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return {};
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end =
            std::find(list.begin() + static_cast<std::ptrdiff_t>(at), list.end(), '\0') - list.begin();
        if (end > at)
            names.emplace_back(list.data() + at, end - at);
        at = end + 1;
    }
    return names;
}

// The value of one attribute; false when it cannot be read.
bool attributeValue(const char* path, int fd, const std::string& name, std::string& value)
{
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size =
            fd >= 0 ? ::fgetxattr(fd, name.c_str(), nullptr, 0) : ::lgetxattr(path, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = fd >= 0 ? ::fgetxattr(fd, name.c_str(), value.data(), value.size())
                                    : ::lgetxattr(path, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// Gives the new file `fd` what the old file `old` (at `oldPath`) is beyond its bytes:
// owner, group, extended attributes and mode, in that order (a change of owner drops
// set-user-ID bits and file capabilities, and an access ACL sets the mode's group bits).
// What cannot be kept is said in `changes`, one German sentence each.
void keepIdentity(int fd, const char* oldPath, const struct stat& old, std::vector<std::string>& changes)
{
    struct stat now {};
    ::fstat(fd, &now);
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }

    std::vector<std::string> lost;
    const std::vector<std::string> oldNames = attributeNames(oldPath, -1);
    for (const std::string& name : oldNames) {
        std::string value, mine;
        if (!attributeValue(oldPath, -1, name, value)) {
            lost.push_back(name);
            continue;
        }
        if (attributeValue(nullptr, fd, name, mine) && mine == value)
            continue;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            lost.push_back(name);
    }
    // What the new file got of its own (an ACL from the folder's default) and the old lacks.
    for (const std::string& name : attributeNames(nullptr, fd))
        if (std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end())
            (void)::fremovexattr(fd, name.c_str());

    (void)::fchmod(fd, old.st_mode & 07777);

    ::fstat(fd, &now);
    if (now.st_uid != old.st_uid)
        changes.push_back("Nach dem Speichern gehörte die Datei " + userName(now.st_uid) + " statt " +
                          userName(old.st_uid) + ".");
    if (now.st_gid != old.st_gid)
        changes.push_back("Sie gehörte dann zur Gruppe " + groupName(now.st_gid) + " statt " +
                          groupName(old.st_gid) + ".");
    if ((now.st_mode & 07777) != (old.st_mode & 07777))
        changes.push_back("Ihre Rechte wären " + octal(now.st_mode) + " statt " + octal(old.st_mode) + ".");
    if (!lost.empty()) {
        std::string list;
        for (const std::string& name : lost) list += (list.empty() ? "" : ", ") + name;
        changes.push_back(lost.size() == 1 ? "Das erweiterte Attribut " + list + " ginge verloren."
                                           : "Die erweiterten Attribute " + list + " gingen verloren.");
    }
}

// Whether the saving user may not write the file itself (the save could still replace it).
bool readOnly(int dir, const std::string& name, const struct stat& old)
{
    if (::geteuid() == 0)
        return (old.st_mode & 0222) == 0;
    return ::faccessat(dir, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Why a rename over the old file was refused with EPERM or EACCES.
std::string renameRefusal(int dir, const std::string& name, int err)
{
#if defined(FS_IOC_GETFLAGS)
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        int flags = 0;
        const bool locked =
            ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
        ::close(fd);
        if (locked)
            return "Die Datei ist gegen Änderungen gesperrt (unveränderlich oder nur zum Anhängen).";
    }
#else
    (void)dir;
    (void)name;
#endif
    return saveFailureText(err);
}

constexpr const char* kStickyText =
    "Der Ordner schützt die Dateien seiner Benutzer voreinander (Sticky-Bit): eine Datei, "
    "die einem anderen Benutzer gehört, darf darin nicht ersetzt werden.";

// Closes and removes the temporary file; keeps the error number of the failure.
void discard(int dir, int fd, const std::string& name)
{
    const int err = errno;
    ::unlinkat(dir, name.c_str(), 0);
    ::close(fd);
    errno = err;
}

}  // namespace

SaveResult saveWorldFile(const std::filesystem::path& path, std::string_view bytes, const SaveQuestion& ask,
                         std::string& error)
{
    std::filesystem::path target = path;
    int err = 0;
    if (!followLinks(target, err)) {
        error = saveFailureText(err);
        return SaveResult::Failed;
    }
    const std::filesystem::path folderPath =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = saveFailureText(EISDIR);
        return SaveResult::Failed;
    }
    const int dir = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        const int e = errno;
        error = e == EACCES ? "Auf den Ordner darf nicht zugegriffen werden." : saveFailureText(e);
        return SaveResult::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeDir{dir};

    struct stat folder {};
    struct stat old {};
    ::fstat(dir, &folder);
    const bool exists = ::fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    std::vector<std::string> questions;
    if (exists) {
        // A folder, FIFO or device keeps its name: the save would replace it by a file.
        if (!S_ISREG(old.st_mode)) {
            error = saveFailureText(S_ISDIR(old.st_mode) ? EISDIR : ENODEV);
            return SaveResult::Failed;
        }
        // The new file would take only this name; the others would keep the old worlds.
        if (old.st_nlink > 1) {
            const auto others = static_cast<unsigned long long>(old.st_nlink - 1);
            error = "Die Datei hat noch " +
                    (others == 1 ? std::string("einen weiteren Namen")
                                 : std::to_string(others) + " weitere Namen") +
                    " (harte Links). Gespeichert bekäme nur dieser Name die neuen Welten; darum wird "
                    "nicht gespeichert.";
            return SaveResult::Failed;
        }
        const uid_t me = ::geteuid();
        if ((folder.st_mode & S_ISVTX) && me != 0 && old.st_uid != me && folder.st_uid != me) {
            error = kStickyText;
            return SaveResult::Failed;
        }
        if (readOnly(dir, name, old))
            questions.push_back("Die Datei ist schreibgeschützt.");
    }

    const std::string stem = temporaryStem(dir, name);
    removeLeftovers(dir, stem);

    std::string temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = stem + std::to_string(::getpid()) + "-" + randomChars();
        // A new file gets what a new file gets here (umask, the folder's default ACL).
        fd = ::openat(dir, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = saveFailureText(errno);
        return SaveResult::Failed;
    }
    // Held until the end: a save that finds this file while it is locked leaves it alone.
    (void)::flock(fd, LOCK_EX | LOCK_NB);

    if (!writeAll(fd, bytes)) {
        discard(dir, fd, temporary);
        error = saveFailureText(errno);
        return SaveResult::Failed;
    }
    std::vector<std::string> changes;
    if (exists)
        keepIdentity(fd, target.c_str(), old, changes);
    if (::fsync(fd) != 0) {
        discard(dir, fd, temporary);
        error = saveFailureText(errno);
        return SaveResult::Failed;
    }

    questions.insert(questions.end(), changes.begin(), changes.end());
    if (!questions.empty()) {
        std::string said;
        for (const std::string& q : questions) said += (said.empty() ? "" : " ") + q;
        if (!ask) {
            discard(dir, fd, temporary);
            error = said;
            return SaveResult::Failed;
        }
        const std::string question =
            said + (changes.empty()
                        ? " Soll sie trotzdem überschrieben werden? Sie bleibt danach schreibgeschützt."
                        : "\n\nSoll trotzdem gespeichert werden?");
        if (!ask(question)) {
            discard(dir, fd, temporary);
            return SaveResult::Declined;
        }
    }

    // Nothing may have taken the file's place meanwhile (the question can stay open long).
    struct stat now {};
    const bool stillThere = ::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (stillThere != exists ||
        (exists && (now.st_dev != old.st_dev || now.st_ino != old.st_ino || now.st_nlink != old.st_nlink))) {
        discard(dir, fd, temporary);
        error =
            "Die Datei wurde während des Speicherns von außen ersetzt oder umbenannt; gespeichert wurde "
            "nicht.";
        return SaveResult::Failed;
    }
    // A new file must not replace one that appeared meanwhile either.
#if defined(RENAME_NOREPLACE)
    int renamed = exists ? ::renameat(dir, temporary.c_str(), dir, name.c_str())
                         : ::renameat2(dir, temporary.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && !exists && (errno == EINVAL || errno == ENOSYS))
        renamed = ::renameat(dir, temporary.c_str(), dir, name.c_str());
#else
    int renamed = ::renameat(dir, temporary.c_str(), dir, name.c_str());
#endif
    if (renamed != 0 && errno == EEXIST) {
        discard(dir, fd, temporary);
        error =
            "Unter diesem Namen ist während des Speicherns eine Datei entstanden; gespeichert wurde nicht.";
        return SaveResult::Failed;
    }
    if (renamed != 0) {
        const int e = errno;
        discard(dir, fd, temporary);
        error = (e == EPERM || e == EACCES) && exists ? renameRefusal(dir, name, e) : saveFailureText(e);
        return SaveResult::Failed;
    }
    ::close(fd);  // the data was synced before the rename: a late error loses nothing
    // The rename itself reaches the disk with the folder.
    const int sync = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sync >= 0) {
        ::fsync(sync);
        ::close(sync);
    }
    return SaveResult::Saved;
}

bool saveWorldFile(const std::filesystem::path& path, std::string_view bytes, std::string& error)
{
    return saveWorldFile(path, bytes, SaveQuestion{}, error) == SaveResult::Saved;
}

}  // namespace kemuret
