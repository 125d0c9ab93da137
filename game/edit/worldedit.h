// SPDX-License-Identifier: GPL-3.0-or-later
// The world editor's document: the worlds of one file, their loading and saving,
// the shift of a whole world by one cell, and undo/redo of whole changes. The editor's
// window only shows what this holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/tiles.h"
#include "game/rules/worldcodec.h"

namespace kemuret {

// ---------------------------------------------------------------- files

struct EditorFile {
    std::vector<WorldCodes> worlds;
    // Worlds (numbered from 1) in which "8", "9" or any other character that is no tile
    // became an empty cell; saving writes them back changed.
    std::vector<int> emptiedWorlds;
    // Line feeds that did not follow a CR. Read as the game reads, such a file is one world.
    std::size_t loneLineFeeds = 0;
};

// Above this many worlds the editor tells how many a file holds and asks before it opens
// it: each world takes 300 bytes in the editor and 302 in the saved file.
constexpr long long kEditorWorldLimit = 1000;

// Reads a world file with the game's reader, keeping nothing of a line but its 300 codes.
// False, with the reader's reason, when it cannot.
bool loadEditorFile(const std::filesystem::path& path, WorldFileReader::LineEnds ends, EditorFile& out,
                    std::string& error);

// ---------------------------------------------------------------- the shift

// For each heading (0 up, 1 right, 2 down, 3 left): true when the edge in that direction
// holds only empty cells, i.e. the world may move that way and its arrow is shown.
std::array<bool, 4> emptyEdges(const WorldCodes& codes);

// Moves every non-empty cell one cell in direction k; refused (nothing moves) unless the
// edge in that direction is empty. Cells towards lower indexes are visited ascending,
// towards higher indexes descending, so each tile moves once.
void shiftWorld(WorldCodes& codes, int k);

// ---------------------------------------------------------------- strokes

// The cells a drag from cell `from` to cell `to` passes (a straight line, `from` left out), so
// that a fast drag leaves no gaps.
std::vector<int> cellsOnLine(int from, int to);

// ---------------------------------------------------------------- undo

class WorldEdit {
public:
    // Starts with the given worlds, or one empty world when there are none.
    explicit WorldEdit(std::vector<WorldCodes> worlds = {});

    int count() const { return static_cast<int>(worlds_.size()); }
    const WorldCodes& world(int index) const { return worlds_.at(static_cast<std::size_t>(index)); }
    const std::vector<WorldCodes>& worlds() const { return worlds_; }

    // A paint stroke: everything painted between begin and end is one change.
    void beginStroke(int index);
    // False when the cell held the code already, or outside a stroke.
    bool paint(int cell, std::uint8_t code);
    void endStroke();
    bool inStroke() const { return stroking_; }

    // Whole changes, one undo step each.
    bool replaceWorld(int index, const WorldCodes& codes);  // false (no step) when equal
    bool shift(int index, int k);                           // false (no step) when nothing moved
    void insertWorld(int index);                            // empty; index == count() appends
    bool removeWorld(int index);                            // the only world stays

    // Undo and redo give the index of the world to show afterwards, -1 when nothing was done.
    bool canUndo() const { return done_ > 0 || strokeChanged(); }
    bool canRedo() const { return done_ < steps_.size(); }
    int undo();
    int redo();

    bool modified() const;
    void markSaved();

private:
    enum class Kind { Change, Insert, Remove };
    struct Step {
        Kind kind;
        int index;
        WorldCodes before, after;
    };
    void push(Step step);
    bool strokeChanged() const;

    std::vector<WorldCodes> worlds_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;  // steps_[0 .. done_) are applied
    long saved_ = 0;        // done_ at the last save; -1 once that state cannot come back
    bool stroking_ = false;
    int strokeWorld_ = 0;
    WorldCodes strokeBefore_{};
};

}  // namespace kemuret
