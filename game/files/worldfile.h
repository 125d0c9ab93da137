// SPDX-License-Identifier: GPL-3.0-or-later
// Reading world files: one world per line, a line ends at CR (optionally CR LF).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kemuret {

struct WorldLine {
    std::string text;               // the first 300 characters; the rest is skipped, never kept
    std::size_t length = 0;         // the whole length before the line end
    std::size_t loneLineFeeds = 0;  // LF characters inside the line (not after a CR)
    bool endedByCr = false;         // false when the line ran to the end of the file
};

// Why a world file could not be read.
enum class ReadFailure {
    None,
    Missing,     // no such file (or a dangling link, or a folder on the way is missing)
    NotRegular,  // a folder, FIFO, socket or device
    Unreadable,  // there, but it cannot be opened (permissions, too many open files ...)
    ReadError,   // opened, but a read failed part way
};

// One German sentence for the player or designer.
std::string readFailureText(ReadFailure failure);

class WorldFileReader {
public:
    enum class LineEnds {
        Cr,      // how the game reads: CR or CR LF ends a line, a lone LF is a character
        CrOrLf,  // also a lone LF ends a line (to repair files written with LF ends)
    };

    WorldFileReader() = default;
    ~WorldFileReader();
    WorldFileReader(const WorldFileReader&) = delete;
    WorldFileReader& operator=(const WorldFileReader&) = delete;

    // Opens a regular file read-only. The path is bytes as the file system has them.
    // It opens without blocking first and then looks at what it opened, so a FIFO put
    // in the file's place can neither block the open nor a read; directories and
    // devices are refused the same way. False with failure() set when it cannot.
    bool open(const std::filesystem::path& path, LineEnds ends = LineEnds::Cr);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // True when no character is left (or the file is not open).
    bool atEnd();

    // Reads the next line; false at the end of the file or on a read error.
    bool readLine(WorldLine& line);

    // Reads the next line whole, but keeps at most `limit` characters of it; `length` is
    // the whole length. False at the end of the file or on a read error.
    bool readText(std::string& text, std::size_t limit, std::size_t& length);

    // Drops the next line without keeping any of it; false at the end or on a read error.
    bool skipLine();

    // True when the last read stopped on an error rather than the end of the file.
    bool failed() const { return failure_ == ReadFailure::ReadError; }
    // Why the last open or read failed; None while all is well.
    ReadFailure failure() const { return failure_; }
    // The system's error number of that failure, 0 when there was none.
    int errorNumber() const { return errno_; }

private:
    // Refills the buffer when it is used up; false at the end of the file or on an error.
    bool fill();
    // Moves past the next line, handing each piece of it (without the end) to `piece`.
    template <typename Piece>
    bool passLine(Piece&& piece, bool& endedByCr);

    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    LineEnds ends_ = LineEnds::Cr;
    ReadFailure failure_ = ReadFailure::None;
    int errno_ = 0;
};

// Reads every line of a world file; false (with the reason in `error`) when it cannot be read.
bool readWorldFile(const std::filesystem::path& path, WorldFileReader::LineEnds ends,
                   std::vector<WorldLine>& lines, std::string& error);

// The number of worlds (lines) of a file, read without keeping any of it; -1 (with the
// reason in `error`) when it cannot be read.
long long countWorlds(const std::filesystem::path& path, WorldFileReader::LineEnds ends, std::string& error);

}  // namespace kemuret
