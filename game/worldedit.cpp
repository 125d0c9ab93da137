// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/worldedit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace kemuret {

// ---------------------------------------------------------------- files

bool loadEditorFile(const std::filesystem::path& path, WorldFileReader::LineEnds ends, EditorFile& out,
                    std::string& error)
{
    out = EditorFile{};
    // Counted first, so that the worlds are held in one block of the right size.
    const long long count = countWorlds(path, ends, error);
    if (count < 0)
        return false;
    WorldFileReader reader;
    if (!reader.open(path, ends)) {
        error = readFailureText(reader.failure());
        return false;
    }
    out.worlds.reserve(static_cast<std::size_t>(count));
    WorldLine line;
    while (reader.readLine(line)) {
        bool emptied = false;
        out.worlds.push_back(decodeForEditor(line.text, emptied));
        if (emptied)
            out.emptiedWorlds.push_back(static_cast<int>(out.worlds.size()));
        out.loneLineFeeds += line.loneLineFeeds;
    }
    // readLine returns false for a read error too; the worlds read so far are dropped, so the
    // caller never gets part of a file as if it were whole.
    if (reader.failed()) {
        out = EditorFile{};
        error = readFailureText(reader.failure());
        return false;
    }
    return true;
}

// Turns an errno value into a German sentence. saveWorldFile also passes EISDIR and ENODEV for
// targets it refuses itself, so those two texts have to fit its tests.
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
    // The bound ends the loop when links point at each other. A relative target counts from the
    // folder of its link: /a/w.dat pointing to ../b/w.dat gives /a/../b/w.dat.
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

// Repeats write until nothing is left, since a single call may take only part of the bytes. On
// false errno holds the reason; a write of 0 bytes sets none, so EIO is put in.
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

SaveResult checkAndSave(const std::vector<WorldCodes>& worlds, const std::filesystem::path& path,
                        const std::function<bool(const std::vector<WorldFinding>&)>& goAhead,
                        std::string& error)
{
    // The search gets a short while per world and a few seconds in all: a save must not keep
    // the designer waiting. Worlds after that get only the findings the cells show.
    CheckOptions options;
    options.proofSeconds = 0.2;
    options.proofBytes = std::size_t{8} << 20;
    const auto begun = std::chrono::steady_clock::now();
    std::vector<WorldFinding> findings;
    for (std::size_t n = 0; n < worlds.size(); ++n) {
        if (std::chrono::steady_clock::now() - begun > std::chrono::seconds(kSaveProofSeconds))
            options.prove = false;
        for (auto& f : checkWorld(worlds[n], options))
            findings.push_back({static_cast<int>(n + 1), f.severity, std::move(f.message)});
    }
    if (!findings.empty() && !goAhead(findings))
        return SaveResult::Declined;
    return saveWorldFile(path, encodeWorlds(worlds), error) ? SaveResult::Saved : SaveResult::Failed;
}

bool saveWorldFile(const std::filesystem::path& path, std::string_view bytes, std::string& error)
{
    const std::filesystem::path target = followLinks(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The bytes go to a new file in the target's own folder, because rename works only within one
    // file system, and the old file stays whole until the rename replaces it. mkostemp fills in
    // the six X.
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
        // umask tells the old mask only while setting a new one, so it is put back at once. A mask
        // of 022 gives 0666 & ~022 = 0644.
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
    // The chain stops at the first failure, so errno belongs to that step. mkostemp creates the
    // file for its owner alone, hence fchmod; fsync comes before the rename, so that after a crash
    // the name does not stand for data that never reached the disk.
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

// ---------------------------------------------------------------- the shift

namespace {

// The cell of edge `k` at position r along it.
int edgeCell(int k, int r)
{
    switch (k) {
        case Up: return r;
        case Right: return r * kColumns + (kColumns - 1);
        case Down: return (kRows - 1) * kColumns + r;
        default: return r * kColumns;
    }
}

int edgeLength(int k)
{
    return (k == Up || k == Down) ? kColumns : kRows;
}

// Whether a move from i in direction k stays on the grid and in its row.
bool onGrid(int i, int k)
{
    const int x = i % kColumns, y = i / kColumns;
    const int nx = x + headingDx(k), ny = y + headingDy(k);
    return nx >= 0 && nx < kColumns && ny >= 0 && ny < kRows;
}

// Lets shiftCells work on bare codes. It keeps a reference, so the codes have to outlive it, and
// it has no pictures to set.
class CodeCells : public ShiftCells {
public:
    explicit CodeCells(WorldCodes& codes) : codes_(codes) {}
    std::string tag(int i) const override { return std::to_string(codes_[static_cast<std::size_t>(i)]); }
    void setTag(int i, const std::string& text) override
    {
        // Clamped before narrowing: 300 becomes 255, whereas a plain cast would give 44.
        codes_[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::clamp<int>(tagValue(text), 0, 255));
    }
    void setPicture(int, int) override {}

private:
    WorldCodes& codes_;
};

}  // namespace

std::array<bool, 4> emptyEdges(const ShiftCells& cells)
{
    std::array<bool, 4> empty{};
    for (int k = Up; k <= Left; ++k) {
        std::int16_t s = 0;
        for (int r = 0; r < edgeLength(k); ++r) s = sat16(s + tagValue(cells.tag(edgeCell(k, r))));
        empty[static_cast<std::size_t>(k)] = s == 0;
    }
    return empty;
}

void shiftCells(ShiftCells& cells, int k)
{
    if (k < Up || k > Left || !emptyEdges(cells)[static_cast<std::size_t>(k)])
        return;  // no arrow is offered then: a tile would leave the grid
    // The cells nearest the target edge go first, so that each tile moves into a place already
    // vacated. Going up, row 1 is moved into the empty row 0 before row 2 moves into row 1; the
    // reverse order would overwrite tiles not yet moved.
    const bool ascending = (k == Up || k == Left);
    const int delta = headingDy(k) * kColumns + headingDx(k);
    for (int n = 0; n < kCells; ++n) {
        const int i = ascending ? n : kCells - 1 - n;
        const std::string text = cells.tag(i);
        const int c = tagValue(text);
        if (c == 0 || !onGrid(i, k))
            continue;
        const int j = i + delta;
        cells.setTag(j, text);
        cells.setPicture(j, c);
        cells.setPicture(i, Empty);
        cells.setTag(i, "0");
    }
}

std::array<bool, 4> emptyEdges(const WorldCodes& codes)
{
    WorldCodes copy = codes;
    return emptyEdges(CodeCells(copy));
}

void shiftWorld(WorldCodes& codes, int k)
{
    CodeCells cells(codes);
    shiftCells(cells, k);
}

// ---------------------------------------------------------------- undo

WorldEdit::WorldEdit(std::vector<WorldCodes> worlds) : worlds_(std::move(worlds))
{
    // At least one world has to exist, or count() - 1 would be no valid index; removeWorld keeps
    // the same rule.
    if (worlds_.empty())
        worlds_.push_back(WorldCodes{});
}

// Opens a stroke: paint then writes straight into the world, and endStroke turns the difference
// from this snapshot into a single undo step, however many cells were painted.
void WorldEdit::beginStroke(int index)
{
    endStroke();
    stroking_ = true;
    strokeWorld_ = std::clamp(index, 0, count() - 1);
    strokeBefore_ = worlds_[static_cast<std::size_t>(strokeWorld_)];
}

bool WorldEdit::paint(int cell, std::uint8_t code)
{
    if (!stroking_ || cell < 0 || cell >= kCells || code > Stone)
        return false;
    auto& c = worlds_[static_cast<std::size_t>(strokeWorld_)][static_cast<std::size_t>(cell)];
    if (c == code)
        return false;
    c = code;
    return true;
}

// Compares the whole world, so cells painted and then painted back leave no step.
bool WorldEdit::strokeChanged() const
{
    return stroking_ && worlds_[static_cast<std::size_t>(strokeWorld_)] != strokeBefore_;
}

void WorldEdit::endStroke()
{
    if (!stroking_)
        return;
    // Asked first, because strokeChanged gives false once stroking_ is off.
    const bool changed = strokeChanged();
    stroking_ = false;
    if (changed)
        push({Kind::Change, strokeWorld_, strokeBefore_, worlds_[static_cast<std::size_t>(strokeWorld_)]});
}

void WorldEdit::push(Step step)
{
    // done_ counts the steps in force; those behind it could be redone and are dropped by a new
    // one. If the saved state was among them it cannot be reached again, so saved_ becomes -1.
    // Saved at 5 and undone to 3, two new steps would otherwise bring done_ back to 5 and the
    // changed worlds would pass for saved.
    steps_.resize(done_);
    if (saved_ > static_cast<long>(done_))
        saved_ = -1;
    steps_.push_back(step);
    done_ = steps_.size();
}

bool WorldEdit::replaceWorld(int index, const WorldCodes& codes)
{
    endStroke();
    if (index < 0 || index >= count())
        return false;
    auto& w = worlds_[static_cast<std::size_t>(index)];
    if (w == codes)
        return false;
    const WorldCodes before = w;
    w = codes;
    push({Kind::Change, index, before, codes});
    return true;
}

void WorldEdit::insertWorld(int index)
{
    endStroke();
    // index may equal count(), which appends the new world.
    index = std::clamp(index, 0, count());
    worlds_.insert(worlds_.begin() + index, WorldCodes{});
    push({Kind::Insert, index, WorldCodes{}, WorldCodes{}});
}

bool WorldEdit::removeWorld(int index)
{
    endStroke();
    if (count() <= 1 || index < 0 || index >= count())
        return false;
    const WorldCodes before = worlds_[static_cast<std::size_t>(index)];
    worlds_.erase(worlds_.begin() + index);
    push({Kind::Remove, index, before, WorldCodes{}});
    return true;
}

// Takes back the last step and returns the index of the world it concerned, or -1 if there is
// none. An open stroke that changed something is closed first and so is the step undone. The step
// stays in steps_ for redo.
int WorldEdit::undo()
{
    endStroke();
    if (done_ == 0)
        return -1;
    const Step& s = steps_[--done_];
    switch (s.kind) {
        case Kind::Change: worlds_[static_cast<std::size_t>(s.index)] = s.before; return s.index;
        // If the inserted world was the last one, its index is gone: of four worlds, undoing the
        // insert at 3 leaves three, and min(3, 2) gives 2.
        case Kind::Insert: worlds_.erase(worlds_.begin() + s.index); return std::min(s.index, count() - 1);
        case Kind::Remove: worlds_.insert(worlds_.begin() + s.index, s.before); return s.index;
    }
    return -1;
}

int WorldEdit::redo()
{
    // A stroke that changed something becomes a new step here and cuts off the steps to be redone,
    // so redo then returns -1.
    endStroke();
    if (done_ >= steps_.size())
        return -1;
    const Step& s = steps_[done_++];
    switch (s.kind) {
        case Kind::Change: worlds_[static_cast<std::size_t>(s.index)] = s.after; return s.index;
        case Kind::Insert: worlds_.insert(worlds_.begin() + s.index, s.after); return s.index;
        case Kind::Remove: worlds_.erase(worlds_.begin() + s.index); return std::min(s.index, count() - 1);
    }
    return -1;
}

bool WorldEdit::modified() const
{
    // The open stroke is not in steps_ yet, so it is asked separately. Undoing or redoing back to
    // the saved step count gives false again.
    return strokeChanged() || saved_ != static_cast<long>(done_);
}

void WorldEdit::markSaved()
{
    // The stroke has to be closed first, or its step would come after the mark and the worlds
    // would count as changed.
    endStroke();
    saved_ = static_cast<long>(done_);
}

}  // namespace kemuret
