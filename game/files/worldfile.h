// SPDX-License-Identifier: GPL-3.0-or-later
// Reading world files: one world per line, a line ends at CR (optionally CR LF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/files/worldshape.h"

namespace kemuret {

struct WorldLine {
    std::string text;               // the first 300 characters; the rest is skipped, never kept
    std::size_t length = 0;         // the whole length before the line end
    std::size_t loneLineFeeds = 0;  // LF characters inside the line (not after a CR)
    bool endedByCr = false;         // false when the line ran to the end of the file
};

// No world file is larger. The game counts worlds with a 16-bit number and so never plays
// past world 32767; that many worlds of 300 characters and CR LF are 9.9 MB. Six times as
// much leaves room for lines with text after their cells and is still read in a blink; a
// larger file is not a world file but a mistake (a device, a file of /proc) that would
// keep the game busy for minutes.
constexpr std::uint64_t kMaxWorldFileBytes = std::uint64_t{64} << 20;

// Why a world file could not be read.
enum class ReadFailure {
    None,
    Missing,        // no such file (or a dangling link, or a folder on the way is missing)
    NotRegular,     // a folder, FIFO, socket or device
    Unreadable,     // there, but it cannot be opened (permissions, too many open files ...)
    ReadError,      // opened, but a read failed part way
    TooLarge,       // larger than the reader's bound (kMaxWorldFileBytes for world files)
    WouldBlock,     // a file that makes its reader wait (such as /proc/kmsg); it is never waited for
    NotAWorldFile,  // its first bytes are of another kind of file (see notAWorldFile)
};

// One German sentence for the player or designer.
std::string readFailureText(ReadFailure failure);

// What makes a file no world file at all, decided here for the game, the checker and the web
// page: worlds are digits, line ends and at worst other text; NUL, other control characters
// and bytes above 0x7F come from files of other kinds. Only the head of a file is looked at.
constexpr std::size_t kWorldFileHeadBytes = 64 * 1024;

struct ForeignBytes {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t looked = 0;       // the bytes looked at, at most kWorldFileHeadBytes
    std::size_t count = 0;        // how many of them no world file holds
    std::size_t first = kNone;    // where the first of them stands
    unsigned char firstByte = 0;  // and what it is
    std::size_t nul = kNone;      // where the first NUL stands
};

// The foreign bytes among the first kWorldFileHeadBytes of `head`.
ForeignBytes foreignBytes(std::string_view head);
// A NUL byte, or more than half of the head foreign.
bool notAWorldFile(const ForeignBytes& head);
// Why (German, one sentence naming the bytes); empty when the head is a world file's.
std::string notAWorldFileText(const ForeignBytes& head);

class WorldFileReader {
public:
    enum class LineEnds {
        Cr,      // how the game reads: CR or CR LF ends a line, a lone LF is a character
        CrOrLf,  // also a lone LF ends a line (to repair files written with LF ends)
    };
    enum class Contents {
        Worlds,  // a file of another kind (notAWorldFile) fails to open
        Any,     // text of another kind, such as recordings: no look at the head
    };

    WorldFileReader() = default;
    ~WorldFileReader();
    WorldFileReader(const WorldFileReader&) = delete;
    WorldFileReader& operator=(const WorldFileReader&) = delete;

    // Opens a regular file read-only. The path is bytes as the file system has them.
    // It opens without blocking and stays so, and looks at what it opened: a FIFO put in
    // the file's place can neither block the open nor a read, and a file that would make
    // a read wait fails instead. Directories and devices are refused, and so is a file of
    // more than `maxBytes` (by its size, and by what is read, since files of /proc tell no
    // size). A file of worlds reads its first bytes at once and fails as NotAWorldFile when
    // they are of another kind. False with failure() set when it cannot.
    bool open(const std::filesystem::path& path, LineEnds ends = LineEnds::Cr,
              std::uint64_t maxBytes = kMaxWorldFileBytes, Contents contents = Contents::Worlds);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // True when no character is left (or the file is not open).
    bool atEnd();

    // Reads the next line; false at the end of the file or on a read error.
    bool readLine(WorldLine& line);

    // Reads the next line and keeps at most `limit` characters of it. A longer line is read
    // no further than one character past the limit, so that `length` is then limit + 1
    // and the reader stands inside that line. False at the end of the file or on a read error.
    bool readText(std::string& text, std::size_t limit, std::size_t& length);

    // Drops the next line without keeping any of it; false at the end or on a read error.
    bool skipLine();

    // True when the last read stopped on an error (or the bound) rather than the end of the file.
    bool failed() const { return failed_; }
    // Why the last open or read failed; None while all is well.
    ReadFailure failure() const { return failure_; }
    // The system's error number of that failure, 0 when there was none.
    int errorNumber() const { return errno_; }
    // The German sentence for that failure, with the foreign bytes named for NotAWorldFile.
    std::string failureText() const;

private:
    // Refills the buffer when it is used up; false at the end of the file or on an error.
    bool fill();
    // Moves past the next line, handing each piece of it (without the end) to `piece`,
    // which gives the number of characters it took (less than it got stops the line there).
    template <typename Piece>
    bool passLine(Piece&& piece, bool& endedByCr);

    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::uint64_t read_ = 0, maxBytes_ = kMaxWorldFileBytes;
    LineEnds ends_ = LineEnds::Cr;
    ReadFailure failure_ = ReadFailure::None;
    ForeignBytes head_;
    bool failed_ = false;
    int errno_ = 0;
};

// Reads every line of a world file; false (with the reason in `error`) when it cannot be read.
bool readWorldFile(const std::filesystem::path& path, WorldFileReader::LineEnds ends,
                   std::vector<WorldLine>& lines, std::string& error);

// The number of worlds (lines) of a file, read without keeping any of it; -1 (with the
// reason in `error`) when it cannot be read.
long long countWorlds(const std::filesystem::path& path, WorldFileReader::LineEnds ends, std::string& error);

}  // namespace kemuret
