// Reading world files: one world per line, a line ends at CR (optionally CR LF).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace kemuret {

// Characters "0" to "9" give their value, everything else 0.
constexpr int charCode(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

struct WorldLine {
    std::string text;          // the first 300 characters; the rest is skipped, never kept
    std::size_t length = 0;    // the whole length before the line end
    std::size_t loneLineFeeds = 0;  // LF characters inside the line (not after a CR)
    bool endedByCr = false;    // false when the line ran to the end of the file
};

class WorldFileReader {
public:
    enum class LineEnds {
        Cr,    // how the game reads: CR or CR LF ends a line, a lone LF is a character
        CrOrLf,  // also a lone LF ends a line (to repair files written with LF ends)
    };

    WorldFileReader() = default;
    ~WorldFileReader();
    WorldFileReader(const WorldFileReader&) = delete;
    WorldFileReader& operator=(const WorldFileReader&) = delete;

    // Opens a regular file read-only. Directories, FIFOs and devices are refused, so a
    // read can neither block nor run for ever.
    bool open(const std::string& path, LineEnds ends = LineEnds::Cr);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // True when no character is left (or the file is not open).
    bool atEnd();

    // Reads the next line; false at the end of the file or on a read error.
    bool readLine(WorldLine& line);

    // True when the last read stopped on an error rather than the end of the file.
    bool failed() const { return failed_; }

private:
    // Our own buffer: one fread per 64 KiB instead of a locked getc per character.
    int get();
    int peek();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    LineEnds ends_ = LineEnds::Cr;
    bool failed_ = false;
};

// Reads every line of a world file; false (with the reason in `error`) when it cannot be read.
bool readWorldFile(const std::string& path, WorldFileReader::LineEnds ends,
                   std::vector<WorldLine>& lines, std::string& error);

}  // namespace kemuret
