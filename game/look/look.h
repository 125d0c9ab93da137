// SPDX-License-Identifier: GPL-3.0-or-later
// How the game's windows look, for every front end: the main window's layout, the help pages,
// the about and victory windows, the pictures they show and the shipped world files. The
// desktop builds its widgets from it; the web build writes it out as the page's data. Sizes
// and places are in twips (15 to a pixel), relative to the parent's inner top-left corner.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/rules/screen.h"
#include "game/rules/tiles.h"

namespace kemuret::look {

constexpr int kTwipsPerPixel = 15;
// Twips to whole pixels, rounded to the nearest.
constexpr int pixels(int twips)
{
    return (twips + 7) / kTwipsPerPixel;
}

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};
struct Point {
    int x = 0, y = 0;
};
struct Line {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

inline constexpr Colour kGrey{192, 192, 192}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGreen{0, 255, 0};
// The two-pixel sunken border of a 3D panel, outside in: the top and left lines, then the
// bottom and right ones.
inline constexpr Colour kSunkenOuter{128, 128, 128}, kSunkenInner{64, 64, 64};
inline constexpr Colour kSunkenOuterLight = kWhite, kSunkenInnerLight = kGrey;

// "MS Sans Serif", "MS Serif" and "Times New Roman", or the closest the system has.
enum class Font { SansSerif, Serif, Times };
enum class Align { Left, Centre, Right };
// Who colours a text: the window's text colour (normally black), or a colour of its own.
enum class Ink { WindowText, White, Green };

struct Style {
    Font font = Font::SansSerif;
    double points = 8.25;
    bool bold = false;
    bool underline = false;
    Align align = Align::Left;
    Ink ink = Ink::WindowText;
    bool opaque = false;  // on the button-face colour instead of transparent
};

// One control of a window or page. A picture names its asset (see pictureFile); HelpBar is
// the help's first picture, the top of the help window itself, drawn from helpTopics().
struct Element {
    enum class Kind { Text, Picture, Button, HelpBar };
    Kind kind = Kind::Text;
    std::string_view name;  // the control's name in the window's design
    Rect at;
    std::string_view content;  // the text, the caption or the picture's name
    Style style{};
};

// A window beside the game: created when shown, closed by its "O.K." button.
struct Window {
    std::string_view name, caption;
    int width = 0, height = 0;  // the client area
    Point screenAt;             // where the client area opens on the screen
    Colour background;
    Style font;  // the window's own font, used by its buttons
    std::span<const Element> elements;
};

// ---------------------------------------------------------------- the main window

// The client area below the menu bar, and where it opens on the screen.
inline constexpr Rect kMainClient{0, 0, 7695, 4785};
inline constexpr Point kMainScreenAt{2265, 2505};
// The playing field's panel; widened by kFieldWidening pixels so that its sunken border
// leaves the last column whole. The cells start kCellInset pixels inside it.
inline constexpr Rect kField{120, 120, 6040, 4575};
constexpr int kFieldWidening = 2, kCellInset = 1, kCellPixels = 20;
inline constexpr Rect kStatusPanel{6240, 120, 1335, 4575};
inline constexpr std::string_view kFieldName = "Panel3D2", kStatusName = "Panel3D3";

// One field of the status panel: its green frame, its caption and its digit cells, cell 0
// the rightmost at `rightmostDigit`, each further cell kDigitStep twips to the left.
struct DigitField {
    StatusField field;
    std::string_view frameName, captionName, caption, digitName;
    Rect frame, captionAt;
    Point rightmostDigit;
    int cells = 0;
};
constexpr int kDigitStep = 120, kDigitWidth = 90, kDigitHeight = 165;
inline constexpr Style kCaptionStyle{Font::SansSerif, 8.25, true, false, Align::Centre, Ink::Green, false};
std::span<const DigitField> digitFields();  // Points, Lives, World
Rect digitRect(const DigitField& f, int cell);
// The quit picture `Image1` of the status panel.
inline constexpr Element kQuitPicture{Element::Kind::Picture, "Image1", {420, 3600, 450, 390}, "computer"};

// The menu bar, in order: a Menu opens the entries and separators after it, up to the next
// one of its own level or higher (level 0 the bar's menus, 1 their entries, 2 a submenu's).
struct MenuEntry {
    enum class Kind { Menu, Entry, Separator };
    Kind kind = Kind::Entry;
    int level = 1;
    std::string_view name, caption, shortcut;  // shortcut: a key's name such as "F1", or empty
};
std::span<const MenuEntry> menuBar();

// ---------------------------------------------------------------- the windows beside the game

const Window& aboutWindow();
const Window& victoryWindow();
const Window& helpWindow();  // its elements: "O.K." only; pages and topics below

// The about window's walking soldier `master`, 300 twips square, stepping every 10 ms.
inline constexpr std::string_view kWalkerName = "master";
inline constexpr Point kWalkerStart{3960, 0};
constexpr int kWalkerSize = 300, kWalkerTickMilliseconds = 10;

// The soldier's walk: one step of 100 twips a tick, clockwise round the window, whose outer
// size (frame and caption included) is given in twips. He shows the guard picture of the way
// he walks; the tick that finds an edge only turns him.
struct Walker {
    int direction = Down;  // 0 up .. 3 left
    Point at = kWalkerStart;
    Picture shows = guardPicture(Down);
    void step(int outerWidth, int outerHeight);
};

// The help window's topic buttons and the pages they bring to the front, page i of topic i.
struct HelpTopic {
    std::string_view caption;
    Rect button;  // in the window
};
struct HelpPage {
    std::span<const Element> elements;  // in the page
    std::span<const Line> lines;        // white, one pixel wide
};
inline constexpr Rect kHelpPageArea{0, 360, 5895, 4695};
inline constexpr Style kTopicStyle{Font::SansSerif, 8.25, true};
// The first picture, in pixels: the top of the help window, its frame and caption bar above
// its first kHelpBarTopics topic buttons.
struct HelpBar {
    int width = 327, height = 72, frame = 4, caption = 18;
};
inline constexpr HelpBar kHelpBar{};
constexpr int kHelpBarTopics = 3;
std::span<const HelpTopic> helpTopics();
std::span<const HelpPage> helpPages();

// ---------------------------------------------------------------- pictures and files

// The asset a field picture comes from, without ".xpm": "block0" .. "block7", "player0" ..
// "player3", "waechter0" .. "waechter3", "door".
std::string_view pictureFile(Picture p);
// Every asset the game's windows show, field pictures first (in the order of their ids).
std::span<const std::string_view> pictureFiles();
// Digit picture k: 0 the blank, d + 1 the digit d. Drawn, not read from a file.
std::string_view digitPicture(int k);
constexpr int kDigitPictures = 11;
inline constexpr std::string_view kGameIcon = "pyramid_icon", kHelpIcon = "help_icon";

// The version, as the project states it, and the about window's line for it.
std::string_view version();
std::string_view versionText();

// The shipped world files, in the order they are offered; the first is the default game.
std::span<const std::string_view> shippedWorlds();

}  // namespace kemuret::look
