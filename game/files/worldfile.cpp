// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/files/worldfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kemuret {

namespace {

// Reads line-based files through one buffer, with a bound on the bytes and a check of the first
// ones for foreign content. open() checks the file and fills the buffer, then readLine(),
// readText() and skipLine() each run passLine() with a different way of taking characters, and
// passLine() calls fill() whenever the buffer is used up. A failure is stored in the reader and
// stops further reads until the next open(). A false result means either the end or an error, so
// callers ask failed() after their loop.
constexpr std::size_t kBufferSize = 256 * 1024;
// open() judges the head after a single fill(), so a smaller buffer would leave part of it unseen.
static_assert(kBufferSize >= kWorldFileHeadBytes, "the first read holds the head");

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
        // The LF is looked for only in front of the CR found, so a hit is the earlier of the two.
        // In "12\n3\r" the CR is at 4, the search covers 0 to 3 and the LF at 2 is returned.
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
            // Shifting by 20 turns bytes into MB: 64 << 20 is shown as 64.
            return "Die Datei ist zu groß: über " + std::to_string(kMaxWorldFileBytes >> 20) +
                   " MB, so groß ist keine Weltdatei.";
        case ReadFailure::WouldBlock:
            return "Die Datei liefert ihren Inhalt nicht, ohne dass das Lesen auf sie warten müsste.";
        case ReadFailure::NotAWorldFile:
            return "Das ist keine Weltdatei: darin stehen Bytes, die in keiner Welt stehen.";
    }
    return {};
}

namespace {

bool foreign(unsigned char c)
{
    // Any byte from 0x80 up is foreign, so a UTF-8 umlaut counts as two of them.
    return c >= 0x80 || (c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F;
}

std::string hexByte(unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    // The high half of the byte comes first: 0x8F gives hex[8] and hex[15], so "0x8F". The
    // parameter must be unsigned, or the shift could give a negative index.
    return std::string("0x") + hex[c >> 4] + hex[c & 15];
}

}  // namespace

ForeignBytes foreignBytes(std::string_view head)
{
    ForeignBytes f;
    // `looked` is taken after this cut, so the share of foreign bytes refers to the head and not
    // to all that was passed in.
    head = head.substr(0, kWorldFileHeadBytes);
    f.looked = head.size();
    for (std::size_t i = 0; i < head.size(); ++i) {
        const auto c = static_cast<unsigned char>(head[i]);
        if (!foreign(c))
            continue;
        if (f.first == ForeignBytes::kNone) {
            f.first = i;
            f.firstByte = c;
        }
        if (c == 0 && f.nul == ForeignBytes::kNone)
            f.nul = i;
        ++f.count;
    }
    return f;
}

bool notAWorldFile(const ForeignBytes& head)
{
    // One NUL is enough; otherwise exactly half is still accepted: 5 foreign bytes of 10 pass, 6
    // do not. An empty head gives 0 > 0, so an empty file counts as a world file without lines.
    return head.nul != ForeignBytes::kNone || head.count * 2 > head.looked;
}

std::string notAWorldFileText(const ForeignBytes& head)
{
    // Past this point at least one foreign byte was found, so `first` is a real position and
    // `looked`, the divisor below, is not 0.
    if (!notAWorldFile(head))
        return {};
    std::string why = "Das ist keine Weltdatei: Byte " + std::to_string(head.first) + " (ab 0 gezählt) ist " +
                      hexByte(head.firstByte) + ", ";
    if (head.nul != ForeignBytes::kNone)
        why += "und an Byte " + std::to_string(head.nul) + " steht ein NUL-Byte";
    else
        why += "und " + std::to_string(head.count * 100 / head.looked) + " % der ersten " +
               std::to_string(head.looked) + (head.looked == 1 ? " Byte" : " Bytes") + " sind solche";
    return why + "; in einer Weltdatei stehen Ziffern und Zeilenenden.";
}

std::string WorldFileReader::failureText() const
{
    return failure_ == ReadFailure::NotAWorldFile ? notAWorldFileText(head_) : readFailureText(failure_);
}

WorldFileReader::~WorldFileReader()
{
    close();
}

bool WorldFileReader::open(const std::filesystem::path& path, LineEnds ends, std::uint64_t maxBytes,
                           Contents contents)
{
    // A reader can be used again: the old descriptor is closed and all that the last file left
    // behind is reset before anything can fail.
    close();
    head_ = {};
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
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist there
        // either.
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
    // Refuses a large file before any of it is read. fill() counts the bytes again, because this
    // size may be 0 for a file of /proc or may grow later.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes_) {
        errno_ = EFBIG;
        failure_ = ReadFailure::TooLarge;
        ::close(fd);
        return false;
    }
    // The member takes over the descriptor only now; the failures above close the local one
    // themselves.
    fd_ = fd;
    buffer_.resize(kBufferSize);
    pos_ = end_ = 0;
    if (contents == Contents::Any)
        return true;
    // The first read holds the head (a buffer is larger than it) unless the file is shorter.
    if (!fill() && failed_) {
        // Only an error gets here. For an empty file fill() is false as well, but failed_ is not
        // set, and the open succeeds.
        close();
        return false;
    }
    // Looking does not move pos_, so the bytes checked here are still handed out as the first
    // line.
    head_ = foreignBytes(std::string_view(buffer_.data(), end_));
    if (notAWorldFile(head_)) {
        failure_ = ReadFailure::NotAWorldFile;
        close();
        return false;
    }
    return true;
}

void WorldFileReader::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Unread bytes are dropped, so atEnd() is true after closing. The failure fields and head_
    // stay, since open() closes the file before its caller asks for failureText().
    pos_ = end_ = 0;
}

bool WorldFileReader::fill()
{
    // The buffer is overwritten only when all of it is used up; after that, pointers into it show
    // other bytes.
    if (pos_ < end_)
        return true;
    // A failure is final for this file: later calls do not read on behind the gap.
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
        // The bytes of the read that passes the bound are not handed out, as pos_ and end_ are
        // left unchanged.
        if (read_ > maxBytes_) {
            errno_ = EFBIG;
            failure_ = ReadFailure::TooLarge;
            failed_ = true;
            return false;
        }
        pos_ = 0;
        end_ = static_cast<std::size_t>(n);
        // A read of 0 bytes is the plain end: false, with failed_ still unset.
        return n > 0;
    }
}

bool WorldFileReader::atEnd()
{
    return !fill();
}

template <typename Piece>
bool WorldFileReader::passLine(Piece&& piece, bool& endedByCr)
{
    endedByCr = false;
    // Nothing left means no further line, so a file ending in CR LF does not yield an empty one
    // after it.
    if (!fill())
        return false;
    const bool lf = ends_ == LineEnds::CrOrLf;
    for (;;) {
        const char* from = buffer_.data() + pos_;
        const char* to = buffer_.data() + end_;
        const char* stop = findLineEnd(from, to, lf);
        const char* last = stop ? stop : to;
        const std::size_t taken = piece(from, last);
        // The piece stopped inside the line. pos_ goes to the first character not taken, and the
        // next call carries on from there.
        if (taken < static_cast<std::size_t>(last - from)) {
            pos_ += taken;
            return true;
        }
        // The line goes on in the next buffer. `piece` must have copied what it keeps by now,
        // since fill() overwrites the characters.
        if (!stop) {
            pos_ = end_;
            if (!fill())
                return !failed();  // the last line runs to the end of the file
            continue;
        }
        pos_ = static_cast<std::size_t>(stop - buffer_.data()) + 1;
        // This must be tested before the fill() below, which can replace the byte that `stop`
        // points to.
        if (*stop == '\r') {
            endedByCr = true;
            // CR LF is one line end, also when the LF comes with the next read.
            if (fill() && buffer_[pos_] == '\n')
                ++pos_;
            // An error while looking for the LF fails the whole call, though `piece` has already
            // had all of the line. The end of the file right after a CR is no error.
            if (failed())
                return false;
        }
        return true;
    }
}

bool WorldFileReader::readLine(WorldLine& line)
{
    line = WorldLine{};
    // With CrOrLf a LF ends the line, so no piece can contain one.
    const bool countLf = ends_ == LineEnds::Cr;
    return passLine(
        [&](const char* from, const char* to) {
            const auto n = static_cast<std::size_t>(to - from);
            // Room left in `text`: with 290 characters kept, a piece of 50 adds 10, while `length`
            // still grows by 50.
            const std::size_t room =
                static_cast<std::size_t>(kCells) - std::min<std::size_t>(line.text.size(), kCells);
            line.text.append(from, std::min(n, room));
            line.length += n;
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
            // Takes up to one character more than is kept, which shows that the line is too long.
            // With limit 5 and "12345678", n is 6, `text` gets "12345", `length` becomes 6, and
            // reading stops before the 7.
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
        error = reader.failureText();
        return false;
    }
    // Moving from `line` is fine because readLine() starts by assigning a fresh one. On an error,
    // `lines` keeps what was read until then.
    WorldLine line;
    while (reader.readLine(line)) lines.push_back(std::move(line));
    if (reader.failed()) {
        error = reader.failureText();
        return false;
    }
    return true;
}

long long countWorlds(const std::filesystem::path& path, WorldFileReader::LineEnds ends, std::string& error)
{
    WorldFileReader reader;
    if (!reader.open(path, ends)) {
        error = reader.failureText();
        return -1;
    }
    // A last line without a line end counts too, and an empty file gives 0, which differs from the
    // -1 of a failure.
    long long n = 0;
    while (reader.skipLine()) ++n;
    if (reader.failed()) {
        error = reader.failureText();
        return -1;
    }
    return n;
}

}  // namespace kemuret
