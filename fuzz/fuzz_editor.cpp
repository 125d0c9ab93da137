// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the editor's document. A world file is loaded, edited (strokes, inserts,
// deletes, shifts), undone and redone, saved and loaded again.
//   byte 0      bit 0: read lone LFs as line ends
//   byte 1      how many operation bytes follow (each operation takes two)
//   the rest    the world file
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/driver.h"
#include "game/edit/worldedit.h"
#include "game/files/atomicsave.h"

using namespace kemuret;

namespace {

// The abort is what makes the fuzzer record the input as a crash; a plain return would let a
// broken rule pass unnoticed.
[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "editor document: %s\n", what);
    std::abort();
}

int nonEmpty(const WorldCodes& w)
{
    int n = 0;
    for (auto c : w) n += c != Empty;
    return n;
}

// Runs after loading and after each operation. The first rule also protects the loop itself, which
// takes remainders by doc.count() and would divide by zero without a world.
void checkDocument(const WorldEdit& doc)
{
    if (doc.count() < 1)
        broken("no world left");
    for (const auto& w : doc.worlds())
        for (auto c : w)
            if (c > Stone)
                broken("a code without picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto ends = (data[0] & 1) ? WorldFileReader::LineEnds::CrOrLf : WorldFileReader::LineEnds::Cr;
    // Cut to the whole pairs present, so operations never reach past the input: with size 9 and
    // data[1] 200 this is min(200, 7 / 2) = 3, leaving 9 - 2 - 6 = 1 byte for the file.
    const std::size_t ops = std::min<std::size_t>(data[1], (size - 2) / 2);
    const std::uint8_t* op = data + 2;
    const std::string_view file(reinterpret_cast<const char*>(data + 2 + 2 * ops), size - 2 - 2 * ops);

    const auto dir = fuzz::workFolder();
    const auto path = dir / "edit.gam";
    fuzz::writeFile(path, file);
    EditorFile loaded;
    std::string error;
    if (!loadEditorFile(path, ends, loaded, error)) {
        // Only a file of another kind is refused.
        if (!notAWorldFile(foreignBytes(file)))
            broken("a regular file of text did not load");
        return 0;
    }
    // The same file is counted separately with the same line ends, so both ways of reading must
    // agree on where worlds end.
    if (static_cast<long long>(loaded.worlds.size()) != countWorlds(path, ends, error))
        broken("loaded and counted worlds differ");

    WorldEdit doc(loaded.worlds);
    const std::vector<WorldCodes> initial = doc.worlds();
    checkDocument(doc);
    for (std::size_t i = 0; i < ops; ++i) {
        const int a = op[2 * i], b = op[2 * i + 1];
        // Worked out anew for each operation, because inserts, removals, undo and redo can change
        // the count.
        const int index = b % doc.count();
        switch (a % 10) {
            case 0: doc.beginStroke(index); break;
            // The remainder of a picks the operation, so its quotient is free to widen the cell
            // number beyond one byte: a = 11, b = 5 gives 1 * 256 + 5 = 261. Strokes need not be
            // open here, as the operations come in any order.
            case 1: doc.paint((a / 10 * 256 + b) % kCells, static_cast<std::uint8_t>(b % 8)); break;
            case 2: doc.endStroke(); break;
            // One more than the count, so that the place after the last world is reached too.
            case 3: doc.insertWorld(b % (doc.count() + 1)); break;
            case 4: doc.removeWorld(index); break;
            case 5: {
                const int w = doc.undo();
                if (w < -1 || w >= doc.count())
                    broken("undo points to no world");
                break;
            }
            case 6: {
                const int w = doc.redo();
                if (w < -1 || w >= doc.count())
                    broken("redo points to no world");
                break;
            }
            case 7: {
                WorldCodes w = doc.world(index);
                // Must be read before the shift, for the same direction b % 4, since the shift
                // changes the edges.
                const bool free = emptyEdges(w)[static_cast<std::size_t>(b % 4)];
                const WorldCodes before = w;
                shiftWorld(w, b % 4);
                if (nonEmpty(w) != nonEmpty(before))
                    broken("a shift lost or made tiles");
                if (!free && w != before)
                    broken("a shift moved tiles over the edge");
                doc.replaceWorld(index, w);
                break;
            }
            case 8: {
                const auto saved = dir / "saved.gam";
                if (!saveWorldFile(saved, encodeWorlds(doc.worlds()), error))
                    broken("save failed");
                EditorFile again;
                // Always read with CR ends, whatever byte 0 chose for the input, because the
                // encoder wrote this file.
                if (!loadEditorFile(saved, WorldFileReader::LineEnds::Cr, again, error) ||
                    again.worlds != doc.worlds())
                    broken("saved and loaded again, the worlds differ");
                if (!again.emptiedWorlds.empty() || again.loneLineFeeds != 0)
                    broken("a saved file needs repairs");
                break;
            }
            case 9:
                doc.markSaved();
                if (doc.modified())
                    broken("modified right after a save");
                break;
        }
        checkDocument(doc);
    }
    // Undoing everything gives back the file as loaded; redoing everything the last edits.
    doc.endStroke();
    while (doc.canRedo()) doc.redo();
    // Taken only after the redo loop: if the operations ended with an undo, the final redo would
    // otherwise go further than this copy.
    const std::vector<WorldCodes> edited = doc.worlds();
    while (doc.canUndo()) doc.undo();
    // Holds only if the history keeps every step of a run, which has at most 255 operations.
    if (doc.worlds() != initial)
        broken("undoing everything does not give the loaded worlds");
    while (doc.canRedo()) doc.redo();
    if (doc.worlds() != edited)
        broken("redoing everything does not give the edits");
    return 0;
}
