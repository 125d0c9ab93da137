// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check/editorwords.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "game/check/checkandsave.h"
#include "game/rules/tiles.h"

namespace kemuret::editor {

namespace {
constexpr int kGroupWidth = 28 + 4 + 88 + 4 + 28;
constexpr int kGroupLeft = kFieldLeft + (kFieldWidth - kGroupWidth) / 2;
}  // namespace

const std::vector<Button>& buttons()
{
    static const std::vector<Button> all = {
        {"OK",
         "O.K.",
         {kPaletteLeft - 2, kFieldTop + kFieldHeight - kButtonHeight, 40, kButtonHeight},
         "O.K.:Welt speichern und beenden",
         Command::SaveAndClose},
        {"previous",
         "<",
         {kGroupLeft, kBottomTop, 28, kButtonHeight},
         "Eine Seite vor und zurück.",
         Command::PreviousWorld},
        {"Verschieben",
         "Verschieben",
         {kGroupLeft + 32, kBottomTop, 88, kButtonHeight},
         "Ganzes Fenster verschieben.",
         Command::Shift},
        {"next",
         ">",
         {kGroupLeft + 124, kBottomTop, 28, kButtonHeight},
         "Eine Seite vor und zurück.",
         Command::NextWorld},
        {"Testen",
         "Testen",
         {kFieldLeft + kFieldWidth - 56, kBottomTop, 56, kButtonHeight},
         "Die gezeigte Welt gleich spielen (F9)",
         Command::TestPlay},
    };
    return all;
}

Rect worldLabelPlace()
{
    return {kFieldLeft + 2, kBottomTop, kGroupLeft - kFieldLeft - 4, kButtonHeight};
}

std::string worldLabel(int current, int count)
{
    return "Welt " + std::to_string(current + 1) + " / " + std::to_string(count);
}

const std::vector<Menu>& menus()
{
    static const std::vector<Menu> all = {
        {"Datei",
         {
             {"Speichern und beenden", {"Ctrl+S", ""}, Command::SaveAndClose},
             {"Testen", {"F9", "Ctrl+T"}, Command::TestPlay},
             {"Schließen", {"Ctrl+W", ""}, Command::Close, true},
         }},
        {"Bearbeiten",
         {
             {"Rückgängig", {"Ctrl+Z", ""}, Command::Undo},
             {"Wiederholen", {"Ctrl+Y", "Ctrl+Shift+Z"}, Command::Redo},
             {"Verschieben...", {"", ""}, Command::Shift, true},
         }},
        {"Welt",
         {
             {"Vorige Welt", {"PgUp", ""}, Command::PreviousWorld},
             {"Nächste Welt", {"PgDown", ""}, Command::NextWorld},
             {"Neue Welt davor einfügen", {"Ctrl+Shift+N", ""}, Command::InsertBefore, true},
             {"Neue Welt dahinter einfügen", {"Ctrl+N", ""}, Command::InsertAfter},
             {"Welt löschen", {"Ctrl+Del", ""}, Command::DeleteWorld},
         }},
        {"Prüfen",
         {
             {"Lösbar?", {"F7", ""}, Command::Solvable},
             {"Wege der Wächter zeigen", {"F8", ""}, Command::Patrols, false, true},
         }},
    };
    return all;
}

std::string caption(std::string_view fileName)
{
    return "Editor - " + std::string(fileName);
}

UnplayableQuestion unplayableQuestion(const std::vector<WorldFinding>& findings)
{
    std::vector<std::string> problems;
    int world = -1;
    Severity worst = Severity::Note;
    std::string sentences;
    auto flush = [&] {
        if (world >= 0)
            problems.push_back("Welt " + std::to_string(world) + " (" + severityWord(worst) +
                               "): " + sentences);
    };
    for (const WorldFinding& f : findings) {
        if (f.world != world) {
            flush();
            world = f.world;
            worst = f.severity;
            sentences.clear();
        }
        worst = std::min(worst, f.severity);
        sentences += (sentences.empty() ? "" : " ") + f.message;
    }
    flush();
    constexpr std::size_t kShown = 15;
    auto join = [](auto begin, auto end) {
        std::string out;
        for (auto it = begin; it != end; ++it) out += (out.empty() ? "" : "\n") + *it;
        return out;
    };
    UnplayableQuestion q;
    std::string shown =
        join(problems.begin(), problems.begin() + static_cast<long>(std::min(kShown, problems.size())));
    if (problems.size() > kShown) {
        shown += "\n… und " + std::to_string(problems.size() - kShown) + " weitere Welten.";
        q.details = join(problems.begin(), problems.end());
    }
    q.text = "Nicht jede Welt ist so spielbar:\n\n" + shown + "\n\nTrotzdem speichern?";
    return q;
}

std::string unsavedQuestion(std::string_view fileName)
{
    return "Die Änderungen an " + std::string(fileName) +
           " sind noch nicht gespeichert.\n\nSollen sie gespeichert oder verworfen werden?";
}

std::string cannotReadText(std::string_view path, std::string_view reason)
{
    return "Die Datei kann nicht gelesen werden:\n" + std::string(path) + "\n\n" + std::string(reason);
}

std::string manyWorldsQuestion(std::string_view path, long long count)
{
    char size[32];
    std::snprintf(size, sizeof size, "%.1f", static_cast<double>(count) * (kCells + 2) / 1e6);
    std::string mb(size);
    for (char& c : mb)
        if (c == '.')
            c = ',';
    std::string n = std::to_string(count);
    for (std::size_t at = n.size(); at > 3; at -= 3) n.insert(at - 3, ".");
    return "Die Datei enthält " + n + " Welten:\n" + std::string(path) +
           "\n\nDas sind sehr viele. Der Editor braucht für sie viel Speicher, und gespeichert wird die "
           "Datei "
           "etwa " +
           mb + " MB groß. Soll der Editor sie trotzdem öffnen?";
}

std::string loneLineFeedsQuestion(std::string_view path)
{
    return "In dieser Datei enden die Zeilen mit einem einzelnen Zeilenvorschub (LF):\n" + std::string(path) +
           "\n\nDas Spiel liest die ganze Datei darum als eine einzige Welt. Soll der Editor sie Zeile für "
           "Zeile "
           "lesen? Beim Speichern endet dann jede Zeile mit CR LF, und das Spiel liest jede Zeile als eigene "
           "Welt.";
}

std::string emptiedText(const std::vector<int>& worlds)
{
    // A huge file may have thousands: the box names the first ones and the count.
    constexpr std::size_t kNamed = 20;
    std::string list;
    for (std::size_t i = 0; i < worlds.size() && i < kNamed; ++i)
        list += (i ? ", " : "") + std::to_string(worlds[i]);
    if (worlds.size() > kNamed)
        list += " … (" + std::to_string(worlds.size()) + " insgesamt)";
    return "Die Datei enthält Zeichen, die keine Kacheln sind (etwa \"8\" oder \"9\"). Der Editor zeigt "
           "diese "
           "Zellen als leere Felder, und so werden sie beim Speichern geschrieben.\n\n" +
           std::string(worlds.size() == 1 ? "Welt" : "Welten") + " " + list;
}

std::string testPlayCaption(int firstWorld)
{
    return "Testspiel - Welt " + std::to_string(firstWorld);
}

std::vector<WorldFinding> saveFindings(const std::vector<WorldCodes>& worlds)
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
    return findings;
}

}  // namespace kemuret::editor
