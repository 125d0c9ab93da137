// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/files/worldfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "game/rules/tiles.h"

namespace kemuret {

namespace {

// Reads text files of lines through one fixed buffer, so that memory use does not depend on how
// long a line is unless the caller keeps the text. Bytes enter through fill(), which reads again
// once the buffer is used up, and passLine() cuts them at line ends and hands them on piece by
// piece. The three line readers differ in the callback they give it. A false from them means
// either the end of the file or an error, so the loops at the bottom ask failed() afterwards.
constexpr std::size_t kBufferSize = 256 * 1024;

// The first CR (or, with `lf`, the first CR or LF) in [from, to), or nullptr. Both ends
// are looked for in slices, so that a file with only one kind of end is not scanned to
// the end of the buffer for the other one at every line.
const char* findLineEnd(const char* from, const char* to, bool lf)
{
    if (!lf)
        return static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(to - from)));
    constexpr std::ptrdiff_t kSlice = 4096;
    while (from < to) {
        const char* sliceEnd = to - from > kSlice ? from + kSlice : to;
        const auto n = static_cast<std::size_t>(sliceEnd - from);
        const char* cr = static_cast<const char*>(std::memchr(from, '\r', n));
        // The search for LF stops at the CR just found, so the earlier of the two wins: in
        // "ab\rcd\n" only "ab" is searched for LF, and the CR at offset 2 is returned.
        const char* nl = static_cast<const char*>(
            std::memchr(from, '\n', static_cast<std::size_t>((cr ? cr : sliceEnd) - from)));
        if (nl)
            return nl;
        if (cr)
            return cr;
        from = sliceEnd;
    }
    return nullptr;
}

std::size_t countLineFeeds(const char* from, const char* to)
{
    std::size_t n = 0;
    while (from < to) {
        const char* p =
            static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
        if (!p)
            break;
        ++n;
        from = p + 1;
    }
    return n;
}

}  // namespace

std::string readFailureText(ReadFailure failure)
{
    switch (failure) {
        case ReadFailure::None: return {};
        case ReadFailure::Missing: return "Die Datei gibt es nicht.";
        case ReadFailure::NotRegular: return "Das ist keine gewöhnliche Datei.";
        case ReadFailure::Unreadable: return "Die Datei lässt sich nicht öffnen.";
        case ReadFailure::ReadError: return "Die Datei konnte nicht gelesen werden.";
        case ReadFailure::TooLarge:
            return "Die Datei ist zu groß: über " + std::to_string(kMaxWorldFileBytes >> 20) +
                   " MB, so groß ist keine Weltdatei.";
        case ReadFailure::WouldBlock:
            return "Die Datei liefert ihren Inhalt nicht, ohne dass das Lesen auf sie warten müsste.";
    }
    return {};
}

WorldFileReader::~WorldFileReader()
{
    close();
}

bool WorldFileReader::open(const std::filesystem::path& path, LineEnds ends, std::uint64_t maxBytes)
{
    // A reader can be used again: the descriptor and unread bytes of an earlier file go before the
    // new state is set.
    close();
    failure_ = ReadFailure::None;
    failed_ = false;
    errno_ = 0;
    ends_ = ends;
    maxBytes_ = maxBytes;
    read_ = 0;
    if (path.empty()) {
        failure_ = ReadFailure::Missing;
        errno_ = ENOENT;
        return false;
    }
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer otherwise, and a
    // "regular" file such as /proc/kmsg would wait in read() for ever. It stays set: an
    // ordinary file reads the same with it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        errno_ = errno;
        failure_ = (errno_ == ENOENT || errno_ == ENOTDIR) ? ReadFailure::Missing : ReadFailure::Unreadable;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errno_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        failure_ = ReadFailure::NotRegular;
        ::close(fd);
        return false;
    }
    // An early refusal by the stated size. fill() counts again, because a file can grow or, as in
    // /proc, state a size of 0.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes_) {
        errno_ = EFBIG;
        failure_ = ReadFailure::TooLarge;
        ::close(fd);
        return false;
    }
    // The reader owns the descriptor from here on; the failures above close it themselves and
    // leave fd_ at -1.
    fd_ = fd;
    buffer_.resize(kBufferSize);
    pos_ = end_ = 0;
    return true;
}

void WorldFileReader::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Drops unread bytes but leaves failure_ and errno_, so the reason can still be asked for
    // after closing.
    pos_ = end_ = 0;
}

bool WorldFileReader::fill()
{
    // Unread bytes are never overwritten. A real read replaces the whole buffer, so pointers into
    // it are stale afterwards.
    if (pos_ < end_)
        return true;
    // A failure sticks until the next open().
    if (fd_ < 0 || failure_ != ReadFailure::None)
        return false;
    for (;;) {
        // Whole buffers: files of /proc may refuse reads of odd sizes.
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            errno_ = errno;
            failure_ = (errno_ == EAGAIN || errno_ == EWOULDBLOCK) ? ReadFailure::WouldBlock
                                                                   : ReadFailure::ReadError;
            failed_ = true;
            return false;
        }
        read_ += static_cast<std::uint64_t>(n);
        // With a limit of 10, the tenth byte is accepted and an eleventh fails. The block that
        // passes the limit is not handed out, since pos_ and end_ stay equal.
        if (read_ > maxBytes_) {
            errno_ = EFBIG;
            failure_ = ReadFailure::TooLarge;
            failed_ = true;
            return false;
        }
        pos_ = 0;
        end_ = static_cast<std::size_t>(n);
        return n > 0;
    }
}

// May read from the file to find out, and is also true after a failure.
bool WorldFileReader::atEnd()
{
    return !fill();
}

// `piece` gets a run of bytes without its line end and returns how many it took. A long line comes
// in several runs. Taking fewer than offered ends the call at once, with the rest of the line
// still unread.
template <typename Piece>
bool WorldFileReader::passLine(Piece&& piece, bool& endedByCr)
{
    endedByCr = false;
    // Nothing left means no line: "a\r" is one line, "a\rb" is two.
    if (!fill())
        return false;
    const bool lf = ends_ == LineEnds::CrOrLf;
    for (;;) {
        const char* from = buffer_.data() + pos_;
        const char* to = buffer_.data() + end_;
        const char* stop = findLineEnd(from, to, lf);
        const char* last = stop ? stop : to;
        const std::size_t taken = piece(from, last);
        if (taken < static_cast<std::size_t>(last - from)) {
            pos_ += taken;
            return true;
        }
        if (!stop) {
            pos_ = end_;
            if (!fill())
                return !failed();  // the last line runs to the end of the file
            continue;
        }
        pos_ = static_cast<std::size_t>(stop - buffer_.data()) + 1;
        if (*stop == '\r') {
            endedByCr = true;
            // CR LF is one line end, also when the LF comes with the next read.
            if (fill() && buffer_[pos_] == '\n')
                ++pos_;
            if (failed())
                return false;
        }
        return true;
    }
}

bool WorldFileReader::readLine(WorldLine& line)
{
    // Callers pass the same object again, even after moving from it, so every field starts afresh.
    line = WorldLine{};
    const bool countLf = ends_ == LineEnds::Cr;
    return passLine(
        [&](const char* from, const char* to) {
            const auto n = static_cast<std::size_t>(to - from);
            // The text stops at kCells bytes while length goes on counting, so a longer line can
            // be told by its length. The inner min keeps the subtraction from wrapping.
            const std::size_t room =
                static_cast<std::size_t>(kCells) - std::min<std::size_t>(line.text.size(), kCells);
            line.text.append(from, std::min(n, room));
            line.length += n;
            // An LF right after a CR is swallowed by passLine() and never gets here, so only those
            // inside a line count.
            if (countLf)
                line.loneLineFeeds += countLineFeeds(from, to);
            return n;
        },
        line.endedByCr);
}

bool WorldFileReader::readText(std::string& text, std::size_t limit, std::size_t& length)
{
    text.clear();
    length = 0;
    bool endedByCr = false;
    return passLine(
        [&](const char* from, const char* to) {
            // Takes one byte beyond the limit, counted but not stored, to show that the line is
            // too long. With limit 4 and "abcdefg", five bytes are taken, text is "abcd", length
            // is 5 and "fg" stays for the next read.
            const std::size_t n =
                std::min(static_cast<std::size_t>(to - from), limit + 1 - std::min(limit + 1, length));
            text.append(from, std::min(n, limit - std::min(limit, text.size())));
            length += n;
            return n;
        },
        endedByCr);
}

bool WorldFileReader::skipLine()
{
    bool endedByCr = false;
    return passLine([](const char* from, const char* to) { return static_cast<std::size_t>(to - from); },
                    endedByCr);
}

bool readWorldFile(const std::filesystem::path& path, WorldFileReader::LineEnds ends,
                   std::vector<WorldLine>& lines, std::string& error)
{
    lines.clear();
    WorldFileReader reader;
    if (!reader.open(path, ends)) {
        error = readFailureText(reader.failure());
        return false;
    }
    WorldLine line;
    while (reader.readLine(line)) lines.push_back(std::move(line));
    // Lines read before the error stay in `lines`; the false return marks them as incomplete.
    if (reader.failed()) {
        error = readFailureText(reader.failure());
        return false;
    }
    return true;
}

// Counts lines without storing them, a last one without a line end included. An empty file gives
// 0, a failure -1.
long long countWorlds(const std::filesystem::path& path, WorldFileReader::LineEnds ends, std::string& error)
{
    WorldFileReader reader;
    if (!reader.open(path, ends)) {
        error = readFailureText(reader.failure());
        return -1;
    }
    long long n = 0;
    while (reader.skipLine()) ++n;
    if (reader.failed()) {
        error = readFailureText(reader.failure());
        return -1;
    }
    return n;
}

}  // namespace kemuret
