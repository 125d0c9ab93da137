/*
 * Splits a world file into lines byte by byte from a buffer. readLine builds on get and peek, peek
 * refills the buffer, and readWorldFile gathers lines until readLine returns false. That false
 * means either the end or a read error, so failed() has to be asked afterwards.
 */
#include "game/worldfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "game/tiles.h"

namespace kemuret {

WorldFileReader::~WorldFileReader() { close(); }

bool WorldFileReader::open(const std::string& path, LineEnds ends)
{
    close();
    failed_ = false;
    ends_ = ends;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    file_ = std::fopen(path.c_str(), "rb");
    buffer_.resize(64 * 1024);
    pos_ = end_ = 0;
    return file_ != nullptr;
}

int WorldFileReader::peek()
{
    if (pos_ == end_) {
        if (!file_ || failed_)
            return EOF;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        pos_ = 0;
        if (end_ == 0) {
            if (std::ferror(file_))
                failed_ = true;
            return EOF;
        }
    }
    // Through unsigned char, byte 0xFF gives 255 and cannot be taken for EOF, which is negative.
    return static_cast<unsigned char>(buffer_[pos_]);
}

int WorldFileReader::get()
{
    const int c = peek();
    if (c != EOF)
        ++pos_;
    return c;
}

void WorldFileReader::close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    pos_ = end_ = 0;
}

bool WorldFileReader::atEnd() { return peek() == EOF; }

bool WorldFileReader::readLine(WorldLine& line)
{
    line = WorldLine{};
    if (atEnd())
        return false;
    for (;;) {
        const int c = get();
        // A last line without a line end still counts, but one cut short by a read error does not.
        if (c == EOF)
            return !failed_;
        if (c == '\r') {
            // peek refills the buffer if needed, so a CR and LF split across two blocks still
            // count as one line end.
            if (peek() == '\n')
                get();
            line.endedByCr = true;
            return true;
        }
        if (c == '\n') {
            if (ends_ == LineEnds::CrOrLf)
                return true;
            ++line.loneLineFeeds;
        }
        // Past kCells characters only length grows, so a huge line costs no extra memory and its
        // true length can still be reported.
        if (line.text.size() < static_cast<std::size_t>(kCells))
            line.text.push_back(static_cast<char>(c));
        ++line.length;
    }
}

bool readWorldFile(const std::string& path, WorldFileReader::LineEnds ends,
                   std::vector<WorldLine>& lines, std::string& error)
{
    lines.clear();
    WorldFileReader reader;
    if (!reader.open(path, ends)) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            error = "Die Datei gibt es nicht.";
        else if (!std::filesystem::is_regular_file(path, ec))
            error = "Das ist keine gewöhnliche Datei.";
        else
            error = std::strerror(errno);
        return false;
    }
    WorldLine line;
    while (reader.readLine(line))
        lines.push_back(std::move(line));
    if (reader.failed()) {
        error = "Die Datei konnte nicht gelesen werden.";
        return false;
    }
    return true;
}

}  // namespace kemuret
