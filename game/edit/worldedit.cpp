// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/edit/worldedit.h"

#include <unistd.h>

#include <algorithm>
#include <new>

namespace kemuret {

// ---------------------------------------------------------------- files

namespace {

// Whether `bytes` more can be held: never more than the machine has free. Without this, a file
// of millions of empty lines would be granted its memory by the kernel's overcommit and then
// bring the whole machine down as it is filled.
bool memoryFor(unsigned long long bytes)
{
    // sysconf gives -1 where it cannot tell; the load is then allowed instead of refused. The
    // product is taken in unsigned long long so that it does not overflow a narrower long.
    const long pages = ::sysconf(_SC_AVPHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    return pages <= 0 || pageSize <= 0 ||
           bytes <= static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
}

// Appends the worlds in file order and reuses one WorldLine for all of them. On false, `out` may
// hold the worlds read so far, which loadEditorFile throws away.
bool readWorlds(WorldFileReader& reader, long long count, EditorFile& out)
{
    out.worlds.reserve(static_cast<std::size_t>(count));
    WorldLine line;
    while (reader.readLine(line)) {
        bool emptied = false;
        out.worlds.push_back(decodeForEditor(line.text, emptied));
        // The size is taken after the push, so worlds are numbered from 1: the first world emptied
        // is noted as 1.
        if (emptied)
            out.emptiedWorlds.push_back(static_cast<int>(out.worlds.size()));
        out.loneLineFeeds += line.loneLineFeeds;
    }
    // readLine stops the loop at the end of the file and on an error alike; only failed() tells
    // them apart.
    return !reader.failed();
}

}  // namespace

// Reads the file twice, once to count and once to decode. `out` is emptied at the start and again
// after a failed read, so a caller gets either all worlds or none.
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
        error = reader.failureText();
        return false;
    }
    // Made ahead because two places use it: the check before reading and the handler for an
    // allocation that fails all the same.
    const std::string noMemory = "Für die " + std::to_string(count) +
                                 " Welten der Datei ist nicht genug Speicher frei; sie wurde nicht geöffnet.";
    if (!memoryFor(static_cast<unsigned long long>(count) * sizeof(WorldCodes))) {
        error = noMemory;
        return false;
    }
    try {
        if (readWorlds(reader, count, out))
            return true;
        error = reader.failureText();
    } catch (const std::bad_alloc&) {
        error = noMemory;
    }
    out = EditorFile{};
    return false;
}

// ---------------------------------------------------------------- the shift

namespace {

// The cell of edge `k` at position r along it.
int edgeCell(int k, int r)
{
    // Position r runs from left to right on the upper and lower edge and from top to bottom on the
    // sides. On the right edge r = 2 gives 2 * kColumns + kColumns - 1, the last cell of the third
    // row.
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
    // Testing the index alone would not do: one step right from cell kColumns - 1 is index
    // kColumns, a valid cell but in the next row.
    const int nx = x + headingDx(k), ny = y + headingDy(k);
    return nx >= 0 && nx < kColumns && ny >= 0 && ny < kRows;
}

}  // namespace

// The result is indexed by heading. A corner belongs to two edges, so a tile in cell 0 blocks both
// Up and Left.
std::array<bool, 4> emptyEdges(const WorldCodes& codes)
{
    std::array<bool, 4> empty{};
    for (int k = Up; k <= Left; ++k) {
        bool clear = true;
        for (int r = 0; r < edgeLength(k); ++r)
            clear = clear && codes[static_cast<std::size_t>(edgeCell(k, r))] == 0;
        empty[static_cast<std::size_t>(k)] = clear;
    }
    return empty;
}

// Moves all tiles one cell in direction k within the same array, or leaves the world untouched
// when that edge is occupied or k is no heading.
void shiftWorld(WorldCodes& codes, int k)
{
    if (k < Up || k > Left || !emptyEdges(codes)[static_cast<std::size_t>(k)])
        return;  // no arrow is offered then: a tile would leave the grid
    // The cells nearest the target edge must go first, so that each tile moves into a cell already
    // vacated. Shifting 0 5 6 left in ascending order gives 5 6 0; in descending order the 6 would
    // overwrite the 5 before it had moved.
    const bool ascending = (k == Up || k == Left);
    const int delta = headingDy(k) * kColumns + headingDx(k);
    for (int n = 0; n < kCells; ++n) {
        const int i = ascending ? n : kCells - 1 - n;
        auto& from = codes[static_cast<std::size_t>(i)];
        if (from == 0 || !onGrid(i, k))
            continue;
        codes[static_cast<std::size_t>(i + delta)] = from;
        from = 0;
    }
}

// ---------------------------------------------------------------- undo

WorldEdit::WorldEdit(std::vector<WorldCodes> worlds) : worlds_(std::move(worlds))
{
    // At least one world exists from here on. beginStroke relies on it, as its clamp needs count()
    // - 1 to be 0 or more, and removeWorld keeps it so.
    if (worlds_.empty())
        worlds_.push_back(WorldCodes{});
}

void WorldEdit::beginStroke(int index)
{
    // A stroke still open is closed first, so its changes become a step of their own before the
    // copy for the new stroke is taken.
    endStroke();
    stroking_ = true;
    strokeWorld_ = std::clamp(index, 0, count() - 1);
    strokeBefore_ = worlds_[static_cast<std::size_t>(strokeWorld_)];
}

// Writes straight into the world and records no step; the whole stroke becomes one step in
// endStroke. True means that the cell really changed.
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

// Compares whole worlds, so a cell painted and then painted back counts as no change and leaves no
// step.
bool WorldEdit::strokeChanged() const
{
    return stroking_ && worlds_[static_cast<std::size_t>(strokeWorld_)] != strokeBefore_;
}

void WorldEdit::endStroke()
{
    if (!stroking_)
        return;
    // Must be asked before `stroking_` is cleared, because strokeChanged answers false without an
    // open stroke and the step would be lost.
    const bool changed = strokeChanged();
    stroking_ = false;
    if (changed)
        push({Kind::Change, strokeWorld_, strokeBefore_, worlds_[static_cast<std::size_t>(strokeWorld_)]});
}

void WorldEdit::push(Step step)
{
    // A new step drops those that were undone; they no longer fit the worlds as they now are.
    steps_.resize(done_);
    // If the saved state lay among the dropped steps, undo and redo can no longer reach it. Saved
    // at 3, undone to 1, then a new step: `saved_` becomes -1, which equals no position, and
    // modified() stays true until the next markSaved.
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
    // `w` refers to the stored world, so the old codes are copied out before they are overwritten.
    const WorldCodes before = w;
    w = codes;
    push({Kind::Change, index, before, codes});
    return true;
}

bool WorldEdit::shift(int index, int k)
{
    if (index < 0 || index >= count())
        return false;
    // Works on a copy, so replaceWorld can compare: a shift that was refused leaves the copy
    // equal, and the call returns false without adding a step.
    WorldCodes codes = worlds_[static_cast<std::size_t>(index)];
    shiftWorld(codes, k);
    return replaceWorld(index, codes);
}

void WorldEdit::insertWorld(int index)
{
    endStroke();
    // An index out of range is clamped here, not refused as in removeWorld; count() itself appends
    // at the end.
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

// Takes back one step and returns the index of the world to go to, or -1 when there is nothing to
// undo. An open stroke is closed first, so if it changed something, it is what gets undone. The
// step stays in the list for redo.
int WorldEdit::undo()
{
    endStroke();
    if (done_ == 0)
        return -1;
    const Step& s = steps_[--done_];
    switch (s.kind) {
        case Kind::Change: worlds_[static_cast<std::size_t>(s.index)] = s.before; return s.index;
        // The removed world may have been the last: undoing an insert at index 2 of three worlds
        // leaves two, so 1 is returned.
        case Kind::Insert: worlds_.erase(worlds_.begin() + s.index); return std::min(s.index, count() - 1);
        case Kind::Remove: worlds_.insert(worlds_.begin() + s.index, s.before); return s.index;
    }
    return -1;
}

int WorldEdit::redo()
{
    // Closing a stroke that changed something adds a step and drops the undone ones, so nothing is
    // left to redo and -1 follows.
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

// Compares positions in the step list, so undoing back to the saved position counts as unmodified
// again.
bool WorldEdit::modified() const
{
    return strokeChanged() || saved_ != static_cast<long>(done_);
}

void WorldEdit::markSaved()
{
    // The open stroke must become a step first; otherwise its later end would move `done_` past
    // the saved position.
    endStroke();
    saved_ = static_cast<long>(done_);
}

}  // namespace kemuret
