// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window as both front ends show it: where its field, palette and buttons stand,
// what its buttons, menus and questions say, and which command each of them gives. The
// desktop builds its widgets from this, the page its elements.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/check/worldcheck.h"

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

// "Editor - welt.gam" and the mark of unsaved changes after it.
std::string caption(std::string_view fileName);

// The question before a save when some world is not playable: one line per world, headed by
// its worst grade; the first 15 are shown and `details` holds them all when there are more.
struct UnplayableQuestion {
    std::string text;
    std::string details;
    std::array<std::string_view, 2> buttons = {"Trotzdem speichern", "Zurück"};
};
UnplayableQuestion unplayableQuestion(const std::vector<WorldFinding>& findings);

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

// The findings the editor's save asks about, as checkAndSave looks for them.
std::vector<WorldFinding> saveFindings(const std::vector<WorldCodes>& worlds);

}  // namespace kemuret::editor
