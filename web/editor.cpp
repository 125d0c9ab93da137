// SPDX-License-Identifier: GPL-3.0-or-later
// The editor of the page: the desktop editor's document (WorldEdit), its checks before a save,
// its file bytes, its link, the guards' paths, and a game of its own for test-play. The page
// shows what this holds and asks it for every change; texts and places come from the
// editor's one description (game/look/editorlook.h), which look.js carries for the
// page's elements; what depends on the worlds (captions, questions) comes from here.
#include <emscripten/emscripten.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/check/editorwords.h"
#include "game/edit/worldedit.h"
#include "game/look/editorlook.h"
#include "game/rules/game.h"
#include "game/rules/recording.h"
#include "game/share/sharelink.h"
#include "game/solver/solver.h"
#include "web/answer.h"

namespace {

using namespace kemuret;

WorldEdit doc;
EditorFile pending;  // a file read, before the page opens it
std::string answer;  // the last text handed to the page
std::string fileBytes;

std::string json(std::string_view text)
{
    return web::jsonText(text);
}

int worldIndex(int world)
{
    return world < 0 ? 0 : world >= doc.count() ? doc.count() - 1 : world;
}

// ---------------------------------------------------------------- test-play

// The test-play window's field and status, as the game's own page bridge keeps them.
class TestScreen : public Screen {
public:
    std::array<std::uint8_t, kCells + 9> view{};
    void cellChanged(int index, Picture picture) override
    {
        view[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(pictureId(picture));
    }
    void digitChanged(StatusField field, int cell, int number) override
    {
        const int first = field == StatusField::Points ? 0 : field == StatusField::Lives ? 5 : 7;
        view[static_cast<std::size_t>(kCells + first + cell)] = static_cast<std::uint8_t>(number);
    }
    void repaintNow() override {}
};

TestScreen testScreen;
Game testGame(testScreen);

// What follows a test-play command, as the game's bridge says it (web/answer.h), and beyond
// it: whether the load failed (test-play then ends) and whether a shown win ends here (the
// world was won or a life lost).
const char* testAnswer(const Outcome& o)
{
    const bool ends = o.has(Outcome::WorldWon) || o.has(Outcome::LifeLost);
    answer = web::followUpsJson(o, false) + ", \"loadFailed\": " + web::flag(o.has(Outcome::LoadFailed)) +
             ", \"showEnds\": " + web::flag(ends) + "}";
    return answer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kem_ed_caption(const char* name)
{
    answer = editor::caption(name);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kem_ed_label(int current)
{
    answer = editor::worldLabel(current, doc.count());
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kem_ed_unsaved(const char* name)
{
    answer = editor::unsavedQuestion(name);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kem_ed_test_caption(int firstWorld)
{
    answer = editor::testPlayCaption(firstWorld);
    return answer.c_str();
}

// ---------------------------------------------------------------- the document

EMSCRIPTEN_KEEPALIVE void kem_ed_new()
{
    doc = WorldEdit{};
}

// Reads a world file the page put at `path` (shown as `name`) as the desktop editor reads it,
// with lone LFs as line ends when `byLine`, and keeps it until kem_ed_take. JSON: how many
// worlds it holds and the question above the limit, whether it could be read (else why), the
// question about lone LFs and what became empty.
EMSCRIPTEN_KEEPALIVE const char* kem_ed_read(const char* path, const char* name, int byLine)
{
    const auto ends = byLine ? WorldFileReader::LineEnds::CrOrLf : WorldFileReader::LineEnds::Cr;
    std::string error;
    const long long count = countWorlds(path, ends, error);
    pending = EditorFile{};
    error.clear();
    const bool ok = loadEditorFile(path, ends, pending, error);
    answer = "{\"ok\":" + std::string(ok ? "true" : "false") +
             ",\"many\":" + json(count > kEditorWorldLimit ? editor::manyWorldsQuestion(name, count) : "") +
             ",\"manyButtons\":[" + json(editor::kManyWorldsButtons[0]) + "," +
             json(editor::kManyWorldsButtons[1]) +
             "],\"failure\":" + json(ok ? "" : editor::cannotReadText(name, error)) +
             ",\"lone\":" + json(ok && pending.loneLineFeeds > 0 ? editor::loneLineFeedsQuestion(name) : "") +
             ",\"loneButtons\":[" + json(editor::kLoneLineFeedsButtons[0]) + "," +
             json(editor::kLoneLineFeedsButtons[1]) + "],\"emptied\":" +
             json(ok && !pending.emptiedWorlds.empty() ? editor::emptiedText(pending.emptiedWorlds) : "") +
             "}";
    return answer.c_str();
}

// What the page says of a file it could not even hand over.
EMSCRIPTEN_KEEPALIVE const char* kem_ed_unreadable(const char* name)
{
    answer = editor::cannotReadText(name, std::strerror(EIO));
    return answer.c_str();
}

// The document becomes the file kem_ed_read read last.
EMSCRIPTEN_KEEPALIVE void kem_ed_take()
{
    doc = WorldEdit(std::move(pending.worlds));
    pending = EditorFile{};
}

// The worlds of a link; 0 when it is broken.
EMSCRIPTEN_KEEPALIVE int kem_ed_open_link(const char* fragment)
{
    auto worlds = share::decodeLink(fragment);
    if (!worlds)
        return 0;
    doc = WorldEdit(std::move(*worlds));
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* kem_ed_message()
{
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int kem_ed_count()
{
    return doc.count();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kem_ed_world(int world)
{
    return doc.world(worldIndex(world)).data();
}

EMSCRIPTEN_KEEPALIVE void kem_ed_begin(int world)
{
    doc.beginStroke(worldIndex(world));
}

EMSCRIPTEN_KEEPALIVE int kem_ed_paint(int cell, int code)
{
    if (cell < 0 || cell >= kCells || code < 0 || code > 7)
        return 0;
    return doc.paint(cell, static_cast<std::uint8_t>(code)) ? 1 : 0;
}

// A drag from cell `from` on to cell `to`: every cell between is painted too; the number of
// cells changed.
EMSCRIPTEN_KEEPALIVE int kem_ed_paint_to(int from, int to, int code)
{
    if (from < 0 || from >= kCells || to < 0 || to >= kCells)
        return 0;
    int changed = 0;
    for (const int c : cellsOnLine(from, to)) changed += kem_ed_paint(c, code);
    return changed;
}

EMSCRIPTEN_KEEPALIVE void kem_ed_end()
{
    doc.endStroke();
}

EMSCRIPTEN_KEEPALIVE int kem_ed_undo()
{
    doc.endStroke();
    return doc.undo();
}

EMSCRIPTEN_KEEPALIVE int kem_ed_redo()
{
    doc.endStroke();
    return doc.redo();
}

// {"canUndo": ..., "canRedo": ..., "modified": ..., "count": worlds}
EMSCRIPTEN_KEEPALIVE const char* kem_ed_state()
{
    answer = std::string("{\"canUndo\": ") + web::flag(doc.canUndo()) +
             ", \"canRedo\": " + web::flag(doc.canRedo()) + ", \"modified\": " + web::flag(doc.modified()) +
             ", \"count\": " + std::to_string(doc.count()) + "}";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void kem_ed_mark_saved()
{
    doc.markSaved();
}

// {"movable": [up, right, down, left]}: the world may move towards a heading whose edge is empty.
EMSCRIPTEN_KEEPALIVE const char* kem_ed_edges(int world)
{
    const std::array<bool, 4> e = emptyEdges(doc.world(worldIndex(world)));
    answer = std::string("{\"movable\": [") + web::flag(e[0]) + ", " + web::flag(e[1]) + ", " +
             web::flag(e[2]) + ", " + web::flag(e[3]) + "]}";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int kem_ed_shift(int world, int k)
{
    doc.endStroke();
    return k >= 0 && k < 4 && doc.shift(worldIndex(world), k) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void kem_ed_insert(int index)
{
    doc.endStroke();
    doc.insertWorld(index < 0 ? 0 : index > doc.count() ? doc.count() : index);
}

EMSCRIPTEN_KEEPALIVE int kem_ed_remove(int world)
{
    doc.endStroke();
    return doc.removeWorld(worldIndex(world)) ? 1 : 0;
}

// The checks before a save: the question to ask, "" when every world is playable.
EMSCRIPTEN_KEEPALIVE const char* kem_ed_check()
{
    doc.endStroke();
    const std::vector<WorldFinding> findings = editor::saveFindings(doc.worlds());
    if (findings.empty()) {
        answer = "{\"text\":\"\"}";
    } else {
        const editor::UnplayableQuestion q = editor::unplayableQuestion(findings);
        answer = "{\"text\":" + json(q.text) + ",\"details\":" + json(q.details) + ",\"buttons\":[" +
                 json(q.buttons[0]) + "," + json(q.buttons[1]) + "]}";
    }
    return answer.c_str();
}

// The file the desktop editor writes for these worlds; its size in kem_ed_file_size().
EMSCRIPTEN_KEEPALIVE const char* kem_ed_file()
{
    fileBytes = encodeWorlds(doc.worlds());
    return fileBytes.data();
}

EMSCRIPTEN_KEEPALIVE int kem_ed_file_size()
{
    return static_cast<int>(fileBytes.size());
}

EMSCRIPTEN_KEEPALIVE const char* kem_ed_line(int world)
{
    answer = encodeWorld(doc.world(worldIndex(world)));
    return answer.c_str();
}

// The link of the whole file, or of the world shown when the file has more worlds than a link holds.
EMSCRIPTEN_KEEPALIVE const char* kem_ed_link(int world)
{
    answer = share::encodeLink(doc.worlds());
    if (answer.empty())
        answer = share::encodeLink({doc.world(worldIndex(world))});
    return answer.c_str();
}

// The guards' paths: one array of cells per guard.
EMSCRIPTEN_KEEPALIVE const char* kem_ed_patrols(int world)
{
    answer = "[";
    bool first = true;
    for (const std::vector<int>& p : solver::patrols(encodeWorld(doc.world(worldIndex(world))))) {
        answer += first ? "[" : ",[";
        for (std::size_t i = 0; i < p.size(); ++i) answer += (i ? "," : "") + std::to_string(p[i]);
        answer += "]";
        first = false;
    }
    answer += "]";
    return answer.c_str();
}

// ---------------------------------------------------------------- test-play

// The world shown and the ones after it, from memory, as the desktop's test-play has them.
EMSCRIPTEN_KEEPALIVE const char* kem_tp_start(int world)
{
    doc.endStroke();
    std::vector<std::string> lines;
    for (int n = worldIndex(world); n < doc.count(); ++n) lines.push_back(encodeWorld(doc.world(n)));
    return testAnswer(testGame.playLines(std::move(lines)));
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kem_tp_view()
{
    return testScreen.view.data();
}

EMSCRIPTEN_KEEPALIVE const char* kem_tp_step(int heading)
{
    return heading < 0 || heading > 3 ? testAnswer(Outcome{})
                                      : testAnswer(testGame.step(static_cast<Heading>(heading)));
}

EMSCRIPTEN_KEEPALIVE const char* kem_tp_tick()
{
    return testAnswer(testGame.tick());
}

EMSCRIPTEN_KEEPALIVE const char* kem_tp_continue()
{
    return testAnswer(testGame.continueAfterGameOver());
}

// One character of "Lösung zeigen"'s recording.
EMSCRIPTEN_KEEPALIVE const char* kem_tp_play(int c)
{
    const auto o = playCharacter(testGame, static_cast<char>(c));
    return testAnswer(o ? *o : Outcome{});
}
}
