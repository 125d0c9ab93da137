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

std::string userName(uid_t uid);

// Why a link may not be followed, or nothing. The kernel's rule for links in sticky folders
// that everyone may write (fs.protected_symlinks), whatever the machine's setting: such a
// link is followed only for its own owner or the folder's, since anyone could have planted
// it there to point at a file of the person saving.
std::string plantedLink(const std::filesystem::path& link, const struct stat& st,
                        const std::filesystem::path& folder)
{
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || (dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return {};
    if (st.st_uid == ::geteuid() || st.st_uid == dir.st_uid)
        return {};
    return "Die Verknüpfung „" + link.filename().string() + "“ gehört " + userName(st.st_uid) +
           " und liegt in einem Ordner, in den jeder schreiben darf (Sticky-Bit). Wer sie dort "
           "angelegt hat, könnte damit eine Datei eines anderen überschreiben lassen; darum wird ihr "
           "nicht gefolgt und nicht gespeichert.";
}

// The file a path names once every link on its way is followed (of the folders too), or
// false with the reason: `err` is ELOOP when the links never end in anything but another
// link, 0 when `refusal` says why a link is not followed.
bool followLinks(std::filesystem::path& path, int& err, std::string& refusal)
{
    std::vector<std::filesystem::path> left;  // what is still to walk, last part first
    for (const auto& part : path) left.insert(left.begin(), part);
    std::filesystem::path walked;
    int hops = 0;
    while (!left.empty()) {
        const std::filesystem::path part = left.back();
        left.pop_back();
        if (part == "." || part.empty())
            continue;
        if (part == "/" || part.has_root_directory()) {
            walked = part;
            continue;
        }
        if (part == ".." && !walked.empty() && walked.filename() != ".." && walked != walked.root_path()) {
            walked = walked.parent_path();
            continue;
        }
        const std::filesystem::path next = walked.empty() ? part : walked / part;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            walked = next;  // a file or folder, or nothing yet (a new file is made there)
            continue;
        }
        // The kernel's own limit on links followed in one path.
        if (++hops > 40) {
            err = ELOOP;
            return false;
        }
        refusal = plantedLink(next, st, walked.empty() ? std::filesystem::path(".") : walked);
        if (!refusal.empty()) {
            err = 0;
            return false;
        }
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(next, ec);
        if (ec) {
            err = ec.value();
            return false;
        }
        for (const auto& p : target) left.push_back(p);
        std::reverse(left.end() - std::distance(target.begin(), target.end()), left.end());
    }
    path = walked.empty() ? std::filesystem::path(".") : walked;
    return true;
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
    return std::to_string(gid);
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

// Whether the file or folder `name` in `dir` is locked against change (chattr +i or +a): such a
// file cannot be replaced, nor can anything in such a folder be renamed or removed.
bool locked(int dir, const char* name)
{
#if defined(FS_IOC_GETFLAGS)
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    int flags = 0;
    const bool yes = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) &&
                     ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
    ::close(fd);
    return yes;
#else
    (void)dir;
    (void)name;
    return false;
#endif
}

constexpr const char* kLockedFileText =
    "Die Datei ist gegen Änderungen gesperrt (unveränderlich oder nur zum Anhängen).";
constexpr const char* kLockedFolderText =
    "Der Ordner ist gegen Änderungen gesperrt (unveränderlich oder nur zum Anhängen): eine "
    "Datei darin lässt sich nicht ersetzen.";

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

namespace {

// One save on its way: the folder held open, the file as it was, the temporary file.
struct SaveJob {
    std::filesystem::path target;
    std::string name;
    int dir = -1;
    struct stat old {};
    bool exists = false;
    std::string temporary;
    int fd = -1;
    std::string error;

    SaveJob() = default;
    SaveJob(const SaveJob&) = delete;
    SaveJob& operator=(const SaveJob&) = delete;
    ~SaveJob()
    {
        if (fd >= 0)
            discard(dir, fd, temporary);
        if (dir >= 0)
            ::close(dir);
    }
    bool fail(std::string text)
    {
        error = std::move(text);
        return false;
    }
};

// Finds the file behind any links and opens its folder; false with the reason.
bool openFolder(SaveJob& job, const std::filesystem::path& path)
{
    job.target = path;
    int err = 0;
    std::string refusal;
    if (!followLinks(job.target, err, refusal))
        return job.fail(err == 0 ? refusal : saveFailureText(err));
    const std::filesystem::path folder =
        job.target.has_parent_path() ? job.target.parent_path() : std::filesystem::path(".");
    job.name = job.target.filename().string();
    if (job.name.empty() || job.name == "." || job.name == "..")
        return job.fail(saveFailureText(EISDIR));
    job.dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (job.dir < 0) {
        const int e = errno;
        return job.fail(e == EACCES ? "Auf den Ordner darf nicht zugegriffen werden." : saveFailureText(e));
    }
    return true;
}

// What stands in the way of replacing the old file; false with the reason. A read-only file
// is no refusal but a question.
bool mayReplace(SaveJob& job, std::vector<std::string>& questions)
{
    struct stat folder {};
    ::fstat(job.dir, &folder);
    job.exists = ::fstatat(job.dir, job.name.c_str(), &job.old, AT_SYMLINK_NOFOLLOW) == 0;
    // A locked folder takes a new file but never lets it be renamed or removed again.
    if (locked(job.dir, "."))
        return job.fail(kLockedFolderText);
    if (!job.exists)
        return true;
    const struct stat& old = job.old;
    // A folder, FIFO or device keeps its name: the save would replace it by a file.
    if (!S_ISREG(old.st_mode))
        return job.fail(saveFailureText(S_ISDIR(old.st_mode) ? EISDIR : ENODEV));
    // The new file would take only this name; the others would keep the old worlds.
    if (old.st_nlink > 1) {
        const auto others = static_cast<unsigned long long>(old.st_nlink - 1);
        return job.fail(
            "Die Datei hat noch " +
            (others == 1 ? std::string("einen weiteren Namen") : std::to_string(others) + " weitere Namen") +
            " (harte Links). Gespeichert bekäme nur dieser Name die neuen Welten; darum wird "
            "nicht gespeichert.");
    }
    const uid_t me = ::geteuid();
    if ((folder.st_mode & S_ISVTX) && me != 0 && old.st_uid != me && folder.st_uid != me)
        return job.fail(kStickyText);
    // Refused before anyone is asked whether to replace it.
    if (locked(job.dir, job.name.c_str()))
        return job.fail(kLockedFileText);
    if (readOnly(job.dir, job.name, old))
        questions.push_back("Die Datei ist schreibgeschützt.");
    return true;
}

// Writes the bytes to a new file beside the old one, gives it what the old one was and syncs
// it; what could not be kept goes into `changes`.
bool writeTemporary(SaveJob& job, std::string_view bytes, std::vector<std::string>& changes)
{
    const std::string stem = temporaryStem(job.dir, job.name);
    removeLeftovers(job.dir, stem);
    for (int tries = 0; job.fd < 0 && tries < 100; ++tries) {
        job.temporary = stem + std::to_string(::getpid()) + "-" + randomChars();
        // A new file gets what a new file gets here (umask, the folder's default ACL).
        job.fd = ::openat(job.dir, job.temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          job.exists ? 0600 : 0666);
        if (job.fd < 0 && errno != EEXIST)
            break;
    }
    if (job.fd < 0)
        return job.fail(saveFailureText(errno));
    // Held until the end: a save that finds this file while it is locked leaves it alone.
    (void)::flock(job.fd, LOCK_EX | LOCK_NB);
    if (!writeAll(job.fd, bytes))
        return job.fail(saveFailureText(errno));
    if (job.exists)
        keepIdentity(job.fd, job.target.c_str(), job.old, changes);
    if (::fsync(job.fd) != 0)
        return job.fail(saveFailureText(errno));
    return true;
}

// Asks what must be asked; Saved when the save may go on.
SaveResult confirm(SaveJob& job, const std::vector<std::string>& questions, bool identityChanges,
                   const SaveQuestion& ask)
{
    if (questions.empty())
        return SaveResult::Saved;
    std::string said;
    for (const std::string& q : questions) said += (said.empty() ? "" : " ") + q;
    if (!ask) {
        job.error = said;
        return SaveResult::Failed;
    }
    const std::string question =
        said + (identityChanges
                    ? "\n\nSoll trotzdem gespeichert werden?"
                    : " Soll sie trotzdem überschrieben werden? Sie bleibt danach schreibgeschützt.");
    return ask(question) ? SaveResult::Saved : SaveResult::Declined;
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the old file is still the one the save looked at (the question can stay open
// long); false with the reason. A change of its mode, owner or group meanwhile is no change
// of its worlds: the new file takes what the old one has now, or the save says why it cannot.
bool unchanged(SaveJob& job)
{
    struct stat now {};
    const struct stat& old = job.old;
    const bool there = ::fstatat(job.dir, job.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && !job.exists)
        return true;
    if (there != job.exists || now.st_dev != old.st_dev || now.st_ino != old.st_ino ||
        (now.st_mode & S_IFMT) != (old.st_mode & S_IFMT))
        return job.fail(
            "Die Datei wurde während des Speicherns von außen ersetzt oder umbenannt; gespeichert wurde "
            "nicht.");
    if (now.st_nlink != old.st_nlink)
        return job.fail(
            "Die Datei hat während des Speicherns einen weiteren Namen bekommen oder einen verloren (harte "
            "Links); gespeichert wurde nicht.");
    const bool identity = now.st_mode != old.st_mode || now.st_uid != old.st_uid || now.st_gid != old.st_gid;
    if (now.st_size != old.st_size || !sameTime(now.st_mtim, old.st_mtim) ||
        (!identity && !sameTime(now.st_ctim, old.st_ctim)))
        return job.fail(
            "Die Datei wurde während des Speicherns von außen geändert; gespeichert wurde nicht, damit "
            "diese Änderung nicht verloren geht.");
    if (!identity)
        return true;
    std::vector<std::string> changes;
    keepIdentity(job.fd, job.target.c_str(), now, changes);
    job.old = now;
    if (changes.empty())
        return true;
    std::string said = "Die Rechte oder der Besitzer der Datei wurden während des Speicherns geändert.";
    for (const std::string& c : changes) said += " " + c;
    return job.fail(said + " Gespeichert wurde nicht.");
}

// Puts the new file in the old one's place, unless something took that place meanwhile.
bool replace(SaveJob& job)
{
    if (!unchanged(job))
        return false;
    const char* from = job.temporary.c_str();
    const char* to = job.name.c_str();
    // A new file must not replace one that appeared meanwhile either.
#if defined(RENAME_NOREPLACE)
    int renamed = job.exists ? ::renameat(job.dir, from, job.dir, to)
                             : ::renameat2(job.dir, from, job.dir, to, RENAME_NOREPLACE);
    if (renamed != 0 && !job.exists && (errno == EINVAL || errno == ENOSYS))
        renamed = ::renameat(job.dir, from, job.dir, to);
#else
    int renamed = ::renameat(job.dir, from, job.dir, to);
#endif
    if (renamed != 0 && errno == EEXIST)
        return job.fail(
            "Unter diesem Namen ist während des Speicherns eine Datei entstanden; gespeichert wurde nicht.");
    if (renamed != 0) {
        const int e = errno;
        return job.fail((e == EPERM || e == EACCES) && job.exists && locked(job.dir, job.name.c_str())
                            ? kLockedFileText
                            : saveFailureText(e));
    }
    ::close(job.fd);  // the data was synced before the rename: a late error loses nothing
    job.fd = -1;
    // The rename itself reaches the disk with the folder.
    const int sync = ::openat(job.dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sync >= 0) {
        ::fsync(sync);
        ::close(sync);
    }
    return true;
}

}  // namespace

SaveResult saveWorldFile(const std::filesystem::path& path, std::string_view bytes, const SaveQuestion& ask,
                         std::string& error)
{
    SaveJob job;
    std::vector<std::string> questions, changes;
    if (!openFolder(job, path) || !mayReplace(job, questions) || !writeTemporary(job, bytes, changes)) {
        error = job.error;
        return SaveResult::Failed;
    }
    questions.insert(questions.end(), changes.begin(), changes.end());
    const SaveResult asked = confirm(job, questions, !changes.empty(), ask);
    if (asked != SaveResult::Saved) {
        error = job.error;
        return asked;
    }
    if (!replace(job)) {
        error = job.error;
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

bool saveWorldFile(const std::filesystem::path& path, std::string_view bytes, std::string& error)
{
    return saveWorldFile(path, bytes, SaveQuestion{}, error) == SaveResult::Saved;
}

}  // namespace kemuret
