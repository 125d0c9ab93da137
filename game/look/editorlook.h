// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window as both front ends show it, beside the look of the game's windows:
// where its field, palette and buttons stand, what its buttons, menus and questions say, and
// which command each of them gives. The desktop builds its widgets from this, the page its
// elements (web/tools/look.cpp writes it into the page's look.js).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/look/look.h"

namespace kemuret::editor {

enum class Command {
    SaveAndClose,
    TestPlay,
    Close,
    Undo,
    Redo,
    Shift,
    PreviousWorld,
    NextWorld,
    InsertBefore,
    InsertAfter,
    DeleteWorld,
    Solvable,
    Patrols,
};
// A command's name, as the page's bridge and look.js name it ("saveAndClose", "patrols", ...).
std::string_view commandName(Command c);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The client area in pixels: the field (a sunken frame of 2 around 20 x 15 cells of 20),
// the palette beside it, the buttons below.
constexpr int kFieldLeft = 8, kFieldTop = 8, kFieldInset = 2;
constexpr int kFieldWidth = 2 * kFieldInset + 20 * 20, kFieldHeight = 2 * kFieldInset + 15 * 20;
constexpr int kPaletteLeft = kFieldLeft + kFieldWidth + 8, kPaletteWidth = 36, kPaletteSlot = 26;
constexpr int kBottomTop = kFieldTop + kFieldHeight + 8, kButtonHeight = 25;
constexpr int kClientWidth = kPaletteLeft + kPaletteWidth + 8, kClientHeight = kBottomTop + kButtonHeight + 8;
// Tile k of the palette, without its frames.
constexpr Rect paletteTile(int k)
{
    return {(kPaletteWidth - 20) / 2, k * kPaletteSlot + 3, 20, 20};
}
inline constexpr std::string_view kPaletteTip = "Klick auf das Feld, mit dem du malen möchtest.";

struct Button {
    std::string_view name;  // the widget's object name
    std::string_view text;
    Rect place;
    std::string_view tip;
    Command command;
};
const std::vector<Button>& buttons();
// The label left of the buttons: "Welt 2 / 5" (worlds from 0).
Rect worldLabelPlace();
std::string worldLabel(int current, int count);

struct MenuItem {
    std::string_view text;
    std::array<std::string_view, 2> keys;  // in Qt's portable form ("Ctrl+S", "PgUp"), or empty
    Command command;
    bool separatorBefore = false;
    bool checkable = false;
};
struct Menu {
    std::string_view title;
    std::vector<MenuItem> items;
};
const std::vector<Menu>& menus();

// The page's own file commands, where the desktop has its file dialogs: a file from this
// computer, the download, and "Link kopieren"; they stand before the desktop's save.
struct PageCommand {
    std::string_view name;
    std::string_view text;
};
inline constexpr std::array<PageCommand, 3> kPageFileCommands = {{
    {"open", "Öffnen..."},
    {"download", "Speichern"},
    {"copyLink", "Link kopieren"},
}};
// The worlds the page keeps in the browser, listed under "Spiel laden...", and the offer
// beside a game opened from a link.
struct KeptWords {
    std::string_view heading, edit, remove, offerEditor, offerClose;
};
inline constexpr KeptWords kKept = {"Im Browser gespeichert:", "Bearbeiten", "Löschen", "Im Editor öffnen",
                                    "×"};

// The names the page gives a file it makes: "welt.gam", then "welt2.gam", ... for one that
// meets none kept in the browser; a link's worlds in the editor.
struct PageFileNames {
    std::string_view stem, extension, link;
};
inline constexpr PageFileNames kPageFileNames = {"welt", ".gam", "link.gam"};

// The guards' paths: a dot a cell, a colour a guard; colours that stand out on sand, stone and
// forest alike.
inline constexpr std::array<look::Colour, 5> kPatrolColours = {{
    {220, 0, 0},
    {0, 90, 255},
    {230, 0, 200},
    {255, 140, 0},
    {0, 170, 170},
}};
inline constexpr int kPatrolDot = 6;  // its diameter in pixels at most, in a cell of 20

// "Editor - welt.gam" and the mark of unsaved changes after it.
std::string caption(std::string_view fileName);

// The question when the editor closes with changes not saved.
std::string unsavedQuestion(std::string_view fileName);
inline constexpr std::array<std::string_view, 3> kUnsavedButtons = {"Speichern", "Verwerfen", "Abbrechen"};

// The shift dialog, in twips (15 make a pixel): its client area, where it opens on the screen,
// the square that closes it, and the arrow of each heading (0 up, 1 right, 2 down, 3 left).
inline constexpr std::string_view kShiftTitle = "Verschieben";
struct ShiftLayout {
    Rect client;
    int left = 0, top = 0;
    Rect closeSquare;
    std::array<Rect, 4> arrows;
};
inline constexpr ShiftLayout kShift = {
    {0, 0, 1695, 1695},
    1050,
    4305,
    {600, 600, 495, 495},
    {{{600, 120, 480, 480}, {1080, 600, 480, 480}, {600, 1080, 480, 480}, {120, 600, 480, 480}}},
};

// The arrows' pictures, heading by heading.
inline constexpr std::array<std::string_view, 4> kShiftArrows = {"arrow0", "arrow1", "arrow2", "arrow3"};

// What opening a file tells and asks (`path` as the user sees it).
std::string cannotReadText(std::string_view path, std::string_view reason);
// Above kEditorWorldLimit worlds: how many, and how large the saved file would be.
std::string manyWorldsQuestion(std::string_view path, long long count);
inline constexpr std::array<std::string_view, 2> kManyWorldsButtons = {"Öffnen", "Abbrechen"};
std::string loneLineFeedsQuestion(std::string_view path);
inline constexpr std::array<std::string_view, 2> kLoneLineFeedsButtons = {"Zeile für Zeile lesen",
                                                                          "Wie das Spiel lesen"};
// Worlds (from 1) in which characters that are no tiles became empty cells.
std::string emptiedText(const std::vector<int>& worlds);

// Test-play's window: "Testspiel - Welt 3" (the first world played, from 1), and what its quit
// picture does.
std::string testPlayCaption(int firstWorld);
inline constexpr std::string_view kEndTest = "Test beenden";

}  // namespace kemuret::editor
