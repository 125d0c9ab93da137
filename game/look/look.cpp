// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/look/look.h"

#include <array>

#include "game/look/build.h"
#include "game/rules/licence.h"

namespace kemuret::look {

namespace {

using K = Element::Kind;

constexpr Style kText{};
constexpr Style kCentred{Font::SansSerif, 8.25, false, false, Align::Centre};
constexpr Style kRight{Font::SansSerif, 8.25, false, false, Align::Right};
constexpr Style kOpaque{Font::SansSerif, 8.25, false, false, Align::Left, Ink::WindowText, true};
constexpr Style kHeading{Font::SansSerif, 13.5, false, false, Align::Centre};
constexpr Style kHeadingUnderlined{Font::SansSerif, 13.5, false, true, Align::Centre};
constexpr Style kHeadingBold{Font::SansSerif, 13.5, true, false, Align::Centre};
constexpr Style kSerifBold{Font::Serif, 8.25, true};
// The ink is set to white because the victory window is black, where the default window text
// colour, normally black, would not show.
constexpr Style kWhiteSerif{Font::Serif, 8.25, true, false, Align::Centre, Ink::White};
constexpr Style kTitle{Font::Times, 13.5, true, false, Align::Centre, Ink::White};
constexpr Style kVersion{Font::Times, 8.25, true, false, Align::Centre, Ink::White};

// The two literals join at compile time, so KEMURET_VERSION must expand to a string literal.
constexpr std::string_view kVersionText = "Version " KEMURET_VERSION;

// ---------------------------------------------------------------- status panel

constexpr std::array<DigitField, 3> kDigitFields = {{
    {StatusField::Points,
     "Shape1",
     "Label1",
     "Punkte",
     "pnum",
     {120, 120, 1095, 615},
     {120, 240, 1095, 255},
     {840, 480},
     5},
    {StatusField::Lives,
     "Shape2",
     "Label2",
     "Leben",
     "lnum",
     {120, 960, 1095, 615},
     {120, 1080, 1095, 255},
     {660, 1320},
     2},
    {StatusField::World,
     "Shape3",
     "Label3",
     "Level",
     "wnum",
     {120, 1800, 1095, 615},
     {120, 1920, 1095, 255},
     {660, 2160},
     2},
}};

// ---------------------------------------------------------------- menus

using M = MenuEntry::Kind;
// The nesting lies only in order and level: "menueditor" at level 1 takes the two level 2 entries
// after it, and "menuline2", back at level 1, ends that submenu. An entry moved elsewhere changes
// its menu.
constexpr std::array<MenuEntry, 13> kMenuBar = {{
    {M::Menu, 0, "menugame", "Spiel", ""},
    {M::Entry, 1, "menunew", "Neu", "F1"},
    {M::Entry, 1, "menureload", "Level neuladen", ""},
    {M::Separator, 1, "menuline1", "", ""},
    {M::Menu, 1, "menueditor", "Editor", ""},
    {M::Entry, 2, "menuloadgame", "Spiel laden...", ""},
    {M::Entry, 2, "menugamemake", "Spiel erzeugen...", ""},
    {M::Separator, 1, "menuline2", "", ""},
    {M::Entry, 1, "menuend", "Ende", "F5"},
    {M::Menu, 0, "menuinfo", "Info", ""},
    {M::Entry, 1, "menuhow", "Hilfe", ""},
    {M::Separator, 1, "menuline3", "", ""},
    {M::Entry, 1, "menuabout", "Über...", ""},
}};

// ---------------------------------------------------------------- about and victory

constexpr std::array<Element, 3> kAbout = {{
    {K::Text, "Label1", {0, 240, 4335, 615}, "Der Tempel des Kemuret", kTitle},
    {K::Text, "Label2", {0, 960, 4215, 1215}, kVersionText, kVersion},
    {K::Button, "Command1", {1320, 2160, 1815, 375}, "O.K.", kSerifBold},
}};
// The window holds only a span over its elements, so the array must live as long as the window
// does; both are constants at namespace scope.
constexpr Window kAboutWindow{"about", "Über...", 4275, 3090, {2910, 3600}, kBlack, kSerifBold, kAbout};

constexpr std::array<Element, 3> kVictory = {{
    {K::Picture, "Image2", {780, 120, 585, 960}, "victory_face"},
    {K::Text, "Label1", {0, 1200, 2175, 255}, "Du hast es geschafft!", kWhiteSerif},
    {K::Button, "Command1", {480, 1560, 1335, 255}, "O.K.", kSerifBold},
}};
constexpr Window kVictoryWindow{"Sieg", "Super", 2145, 1905, {3810, 3705}, kBlack, kSerifBold, kVictory};

// ---------------------------------------------------------------- help

constexpr std::array<Element, 1> kHelpOk = {{
    {K::Button, "Command2", {2040, 5280, 1815, 375}, "O.K.", kText},
}};
// The button starts at 5280, below the page area, which ends at 360 + 4695 = 5055, so changing
// pages leaves it uncovered.
constexpr Window kHelpWindow{"hilfe", "Hilfe", 5895, 5775, {2265, 1875}, kGrey, kText, kHelpOk};

// Neighbours overlap by 15 twips, one pixel: the second button starts at 1080 while the first ends
// at 1095. Widening one means moving those to its right. The order must match kPages, as topic i
// opens page i.
constexpr std::array<HelpTopic, 5> kTopics = {{
    {"Hilfe", {0, 0, 1095, 495}},
    {"Geschichte", {1080, 0, 1215, 495}},
    {"Regeln", {2280, 0, 1095, 495}},
    {"Editor", {3360, 0, 1095, 495}},
    {"Über...", {4440, 0, 1095, 495}},
}};

// Places count from the page's corner, so the heading at 720 stands at 1080 in the window. The
// bar's 4905 x 1080 twips are the 327 x 72 pixels of kHelpBar; change both together.
constexpr std::array<Element, 4> kPage0 = {{
    {K::Text, "Label1(0)", {0, 720, 5895, 360}, "Wie wird diese Hilfe benutzt?", kHeading},
    {K::Text,
     "Label2(0)",
     {120, 1440, 5535, 255},
     "Sie sehen am oberen Rand dieses Fensters eine solche Leiste:"},
    {K::HelpBar, "Image1(0)", {240, 2040, 4905, 1080}, "Hilfe"},
    {K::Text,
     "Label3(0)",
     {240, 3240, 5175, 615},
     "Sie zeigt alle Themen. Um zu einem Thema zu gelangen, klicken sie einfach auf die entsprechende "
     "Leiste."},
}};

// The text's box reaches down to 3735 but the picture begins at 2760, so the story has only 1320
// twips, 88 pixels, before it meets the picture.
constexpr std::array<Element, 3> kPage1 = {{
    {K::Text, "Label1(1)", {0, 720, 5895, 360}, "So kam es dazu:", kHeading},
    {K::Text,
     "Label4",
     {480, 1440, 4935, 2295},
     "Die Freundin von Ferko wurde vom Pharaonen \"Kemuret\" in die Vergangenheit entführt. Ferko wurde per "
     "Zeitmaschine auch in die Zeit der Pyramiden katapultiert. Jetzt ist es seine Aufgabe, seine Freundin "
     "zu "
     "suchen. Dazu muß er einige Gärten des Pharaonen \"Kemuret\" durchqueren. "},
    {K::Picture, "Image2", {1440, 2760, 2985, 1485}, "pyramid_palms"},
}};

// A row of the rules: the tile's picture at the left, its sentence beside it.
#define KEMURET_RULE(n, top, k, text, w, h)                          \
    {K::Picture, "block(" #k ")", {240, top, 300, 300}, "block" #k}, \
    {                                                                \
        K::Text, "Rule" #n, {720, top, w, h}, text                   \
    }

// Eighteen elements: the heading, eight rules of two elements each, and the closing line. In a
// rule the first number is the row and the third the tile code, so row 0 with code 4 shows
// "block4", the hero.
constexpr std::array<Element, 18> kPage2 = {{
    {K::Text, "Label1(2)", {0, 480, 5895, 360}, "Die Regeln", kHeadingUnderlined},
    KEMURET_RULE(0, 960, 4, "Das ist unser kleiner Held Ferko.", 2895, 255),
    KEMURET_RULE(1, 1320, 0, "Das ist ein leeres Feld. Über die kann Ferko laufen.", 4455, 255),
    KEMURET_RULE(2, 1680, 3, "Das ist ein Stück Wald. Über die kann Ferko trampeln, aber nicht die Soldaten.",
                 4455, 375),
    KEMURET_RULE(3, 2160, 1, "Das ist eine Mauer. ", 3735, 255),
    KEMURET_RULE(4, 2520, 7,
                 "Das ist ein Stein. Ferko kann ihn verschieben, aber nur wenn dahinter ein leeres Feld ist.",
                 5055, 375),
    KEMURET_RULE(5, 3000, 2, "Das ist eine Münze. Wenn Ferko alle Münzen hat offnet sich die Tür.", 4695,
                 375),
    KEMURET_RULE(6, 3480, 5, "Das ist die Tür.", 4695, 255),
    KEMURET_RULE(7, 3840, 6, "Und das ist ein Soldat. Komm ihm nicht zu nahe!", 4575, 255),
    {K::Text, "Label5", {0, 4440, 5895, 255}, "Gesteuert wird über die Pfeiltasten.", kCentred},
}};
#undef KEMURET_RULE

constexpr std::array<Element, 7> kPage3 = {{
    {K::Text, "Label1(3)", {0, 240, 5895, 360}, "Der Editor", kHeadingBold},
    {K::Picture, "Image3", {1320, 1080, 2535, 1845}, "editor_small"},
    {K::Text, "Label14", {3960, 1200, 1815, 975}, "Klick auf das Feld, mit dem du malen möchtest."},
    {K::Text,
     "Label16",
     {0, 1560, 1215, 1215},
     "Hier kannst du per Mausklick deine Welten erschaffen.",
     kRight},
    {K::Text, "Label15", {4080, 2520, 1815, 615}, "O.K.:Welt speichern und beenden"},
    {K::Text,
     "Label20",
     {600, 3120, 4455, 255},
     "Eine Seite vor und zurück.    Ganzes Fenster verschieben.",
     kOpaque},
    {K::Text,
     "Label17",
     {120, 3840, 5655, 375},
     "Über den Menüpunkt \"Editor\" im Menü \"Spiel\" kannst du neue Welten erschaffen oder solche laden.",
     kCentred},
}};
// The ends are in page twips and were placed by hand against kPage3: the first runs from beside
// "Label14" into the picture, whose right edge is at 1320 + 2535 = 3855. Moving the picture or a
// label leaves its lines behind.
constexpr std::array<Line, 6> kPage3Lines = {{
    {4080, 1800, 3600, 1920},
    {4080, 2760, 3720, 2640},
    {1200, 1920, 2400, 2040},
    {1920, 3000, 3000, 2880},
    {2040, 2880, 1920, 3000},
    {2400, 2820, 3240, 3120},
}};

// Below the heading, the licence notices, one paragraph each.
constexpr std::array<Element, 5> kPage4 = {{
    {K::Text, "Label1(4)", {0, 720, 5895, 360}, "Über das Programm", kHeadingUnderlined},
    {K::Text, "Licence1", {240, 1320, 5415, 255}, licence::kDesktopNotice[0], kCentred},
    {K::Text, "Licence2", {240, 1800, 5415, 615}, licence::kDesktopNotice[1], kCentred},
    {K::Text, "Licence3", {240, 2640, 5415, 375}, licence::kDesktopNotice[2], kCentred},
    {K::Text, "Licence4", {240, 3240, 5415, 615}, licence::kDesktopNotice[3], kCentred},
}};
// The page names the notices by index, so a fifth paragraph would be missing from it unnoticed
// without this check.
static_assert(licence::kDesktopNotice.size() == 4);

constexpr std::array<HelpPage, 5> kPages = {{
    {kPage0, {}},
    {kPage1, {}},
    {kPage2, {}},
    {kPage3, kPage3Lines},
    {kPage4, {}},
}};

// ---------------------------------------------------------------- pictures and files

constexpr std::array<std::string_view, kPictureCount + 5> kPictureFiles = {
    "block0",       "block1",        "block2",       "block3",       "block4",  "block5",
    "block6",       "block7",        "player0",      "player1",      "player2", "player3",
    "waechter0",    "waechter1",     "waechter2",    "waechter3",    "door",    "computer",
    "victory_face", "pyramid_palms", "editor_small", "pyramid_icon",
};
// pictureFile() uses the id as index, so the first 17 names must follow the ids, with "door" at
// 16. A new field picture would shift the five names after it; the check stops the build until the
// table is brought into line.
static_assert(pictureId(Picture::DoorOpen) == 16 && kPictureCount == 17);

constexpr std::array<std::string_view, kDigitPictures> kDigitNames = {
    "number0", "number1", "number2", "number3", "number4",  "number5",
    "number6", "number7", "number8", "number9", "number10",
};

constexpr std::string_view kShipped[] = {KEMURET_SHIPPED_WORLDS};

}  // namespace

// This and the other span accessors hand out views of constant tables, valid for the whole run.
std::span<const MenuEntry> menuBar()
{
    return kMenuBar;
}

std::span<const DigitField> digitFields()
{
    return kDigitFields;
}

Rect digitRect(const DigitField& f, int cell)
{
    // Cell 0 holds the units, as in Game::showStatus. The fifth cell of the points stands at 840 -
    // 4 * 120 = 360; digits 90 wide leave a gap of 30.
    return {f.rightmostDigit.x - kDigitStep * cell, f.rightmostDigit.y, kDigitWidth, kDigitHeight};
}

const Window& aboutWindow()
{
    return kAboutWindow;
}
const Window& victoryWindow()
{
    return kVictoryWindow;
}
const Window& helpWindow()
{
    return kHelpWindow;
}

std::span<const HelpTopic> helpTopics()
{
    return kTopics;
}
std::span<const HelpPage> helpPages()
{
    return kPages;
}

// The test looks at the place before the step, so he can pass a limit by up to one step. With an
// outer height of 3500 the limit downwards is 2600: from 0 he walks to 2600, which is not beyond
// it, then to 2700, and the next tick turns him left.
void Walker::step(int outerWidth, int outerHeight)
{
    // The test comes first: on the tick that finds the edge he only turns.
    const bool atEdge = direction == Up      ? at.y < 10
                        : direction == Right ? at.x > outerWidth - 400
                        : direction == Down  ? at.y > outerHeight - 900
                                             : at.x < 10;
    if (atEdge) {
        direction = (direction + 1) % 4;
        // Place and picture both stay for this tick; the picture of the new direction appears with
        // the next step.
        return;
    }
    shows = guardPicture(direction);
    at.x += 100 * headingDx(direction);
    at.y += 100 * headingDy(direction);
}

std::string_view pictureFile(Picture p)
{
    return kPictureFiles[static_cast<std::size_t>(pictureId(p))];
}
std::span<const std::string_view> pictureFiles()
{
    return kPictureFiles;
}
// Here k must be from 0 to 10, as the index is not checked. The digit 7 is picture 8, "number8".
std::string_view digitPicture(int k)
{
    return kDigitNames[static_cast<std::size_t>(k)];
}

std::string_view version()
{
    return KEMURET_VERSION;
}
std::string_view versionText()
{
    return kVersionText;
}

std::span<const std::string_view> shippedWorlds()
{
    return kShipped;
}

}  // namespace kemuret::look
