// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/look/editorlook.h"

#include <cstdio>
#include <iterator>

#include "game/rules/tiles.h"

namespace kemuret::editor {

namespace {
// Holds the editor's fixed layout and German texts: tables that tie buttons and menu entries to
// Command values, and functions that build captions, questions and messages from what the caller
// passes in. The tables are built on the first call and then handed out by reference, so callers
// share one unchanging copy. Buttons and menus use the same commands, so either way of asking
// leads to the same one. This sum is the row "<", "Verschieben", ">" with gaps of 4, 152 in all,
// which is centred under the field.
constexpr int kGroupWidth = 28 + 4 + 88 + 4 + 28;
constexpr int kGroupLeft = kFieldLeft + (kFieldWidth - kGroupWidth) / 2;
}  // namespace

std::string_view commandName(Command c)
{
    static constexpr std::string_view names[] = {
        "saveAndClose", "testPlay",     "close",       "undo",   "redo",     "shift",   "previousWorld",
        "nextWorld",    "insertBefore", "insertAfter", "remove", "solvable", "patrols",
    };
    // Ties the table to the enum by its last value: a command added before Patrols without a name
    // stops the build. The order is not checked, so a name must stand at the position of its
    // command.
    static_assert(std::size(names) == static_cast<std::size_t>(Command::Patrols) + 1);
    return names[static_cast<std::size_t>(c)];
}

const std::vector<Button>& buttons()
{
    // The offsets of the middle row repeat the parts of kGroupWidth: 0 + 28 + 4 = 32 for
    // "Verschieben", 32 + 88 + 4 = 124 for ">", which ends at 152. Changing one width means
    // changing the sum and the later offsets too. "O.K." ends level with the bottom of the field,
    // "Testen" with its right edge.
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
    // Fills the space left of the middle buttons, with 2 free on either side: it starts at +2 and
    // is 4 narrower than the gap.
    return {kFieldLeft + 2, kBottomTop, kGroupLeft - kFieldLeft - 4, kButtonHeight};
}

std::string worldLabel(int current, int count)
{
    // `current` counts from 0, the label from 1: 0 of 12 gives "Welt 1 / 12".
    return "Welt " + std::to_string(current + 1) + " / " + std::to_string(count);
}

const std::vector<Menu>& menus()
{
    // Each button's command is found here as well, so a change to what a command does affects
    // both. The shortcuts are only text here, two places for each entry.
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
    // Each world is written as its cells and CR LF, 302 bytes: 40000 worlds are 12.08 million
    // bytes, shown as "12,1" after the point is replaced below.
    std::snprintf(size, sizeof size, "%.1f", static_cast<double>(count) * (kCells + 2) / 1e6);
    std::string mb(size);
    for (char& c : mb)
        if (c == '.')
            c = ',';
    std::string n = std::to_string(count);
    // Sets the points from the right, so that an insertion does not shift the places still to
    // come: "1234567" becomes "1234.567", then "1.234.567". Three digits or fewer stay as they
    // are.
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
    // The numbers are printed as given, with nothing added, so the caller must pass them the way
    // the user counts.
    for (std::size_t i = 0; i < worlds.size() && i < kNamed; ++i)
        list += (i ? ", " : "") + std::to_string(worlds[i]);
    // With exactly 20 worlds all are named and the total is left out; with 21 the last one is
    // replaced by "… (21 insgesamt)".
    if (worlds.size() > kNamed)
        list += " … (" + std::to_string(worlds.size()) + " insgesamt)";
    return "Die Datei enthält Zeichen, die keine Kacheln sind (etwa \"8\" oder \"9\"). Der Editor zeigt "
           "diese "
           "Zellen als leere Felder, und so werden sie beim Speichern geschrieben.\n\n" +
           std::string(worlds.size() == 1 ? "Welt" : "Welten") + " " + list;
}

std::string testPlayCaption(int firstWorld)
{
    // Unlike worldLabel(), this adds no 1: the number is shown as passed.
    return "Testspiel - Welt " + std::to_string(firstWorld);
}

}  // namespace kemuret::editor
