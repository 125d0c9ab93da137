// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/files/atomicsave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
        default: return "Fehler beim Schreiben (" + std::string(std::strerror(err)) + ").";
    }
}

namespace {

// The file a path names once its links are followed; the path itself when it is no link.
std::filesystem::path followLinks(std::filesystem::path path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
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

}  // namespace

bool saveWorldFile(const std::filesystem::path& path, std::string_view bytes, std::string& error)
{
    const std::filesystem::path target = followLinks(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

    // The new file gets the old one's permissions, a new file those a new file gets here.
    struct stat old {};
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0) {
        // A folder, FIFO or device keeps its name: the save would replace it by a file.
        if (!S_ISREG(old.st_mode)) {
            error = saveFailureText(S_ISDIR(old.st_mode) ? EISDIR : ENODEV);
            return false;
        }
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = saveFailureText(errno);
        return false;
    }
    int err = 0;
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(name.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(name.c_str());
        error = saveFailureText(err);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace kemuret
