// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time writer of the page's look.js: the game's shared description of its windows
// (game/look, the editor's window too), its texts and its tick, as one ES module of plain data. Places are
// given in pixels of the desktop at 1x, as the desktop rounds them.
//
//   kemuret-web-look OUT.js
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/look/editorlook.h"
#include "game/look/look.h"
#include "game/rules/game.h"
#include "game/rules/texts.h"
#include "web/answer.h"

namespace {

using namespace kemuret;

// One writer of JSON texts for the bridges and this tool.
std::string str(std::string_view s)
{
    // The result already carries its quotation marks, so callers append it straight after a key
    // and must not add their own. Fixed keys and the names from the tables below are written with
    // hand-made quotes instead and get no escaping, so they must stay free of quotes and
    // backslashes.
    return web::jsonText(s);
}

// Left, top, width and height are converted one by one. The right edge on the page is therefore x
// + w of two separately converted numbers, which can differ by a pixel from converting left +
// width at once.
std::string rect(const look::Rect& r)
{
    std::ostringstream o;
    o << "{ \"x\": " << look::pixels(r.left) << ", \"y\": " << look::pixels(r.top)
      << ", \"w\": " << look::pixels(r.width) << ", \"h\": " << look::pixels(r.height) << " }";
    return o.str();
}

// Gives a quoted "#rrggbb" string: red 192, green 192, blue 192 becomes "#c0c0c0". The zero
// padding matters, since a component of 5 must come out as 05 for the string to keep its six
// digits.
std::string colour(const look::Colour& c)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "\"#%02x%02x%02x\"", c.r, c.g, c.b);
    return hex;
}

// Used both for a window's own font and for the style of each element, so the two have the same
// shape in the module.
std::string style(const look::Style& s)
{
    // The three tables are indexed by the numeric value of the enumerators, so their order must
    // follow the enums in game/look. A new enumerator needs a new entry here, or the lookup reads
    // past the end of the table.
    static constexpr const char* fonts[] = {"sans", "serif", "times"};
    static constexpr const char* aligns[] = {"left", "centre", "right"};
    static constexpr const char* inks[] = {"text", "white", "green"};
    std::ostringstream o;
    // Points become pixels at 96 to the inch, 72 points to the inch; adding 0.5 before the cast
    // rounds to the nearest whole pixel. 8 points give 10.67, then 11.17, so 11; 10 points give
    // 13.33, then 13.83, so 13.
    o << "{ \"font\": \"" << fonts[static_cast<int>(s.font)]
      << "\", \"pixels\": " << static_cast<int>(s.points * 96.0 / 72.0 + 0.5)
      << ", \"bold\": " << (s.bold ? "true" : "false")
      << ", \"underline\": " << (s.underline ? "true" : "false") << ", \"align\": \""
      << aligns[static_cast<int>(s.align)] << "\", \"ink\": \"" << inks[static_cast<int>(s.ink)]
      << "\", \"opaque\": " << (s.opaque ? "true" : "false") << " }";
    return o.str();
}

std::string element(const look::Element& e)
{
    // Indexed by the kind's numeric value, so the order has to match the enum, as with the tables
    // in style().
    static constexpr const char* kinds[] = {"text", "picture", "button", "helpBar"};
    return "{ \"kind\": \"" + std::string(kinds[static_cast<int>(e.kind)]) + "\", \"name\": " + str(e.name) +
           ", \"at\": " + rect(e.at) + ", \"content\": " + str(e.content) + ", \"style\": " + style(e.style) +
           " }";
}

// Writes a range as an array, with `each` turning one item into finished text that is inserted
// unescaped. The indent goes before every item, the first included, and the comma before it: items
// a and b with the indent " " give "[ a, b]". An empty range gives "[]".
template <class Range, class F>
std::string list(const Range& items, F each, const char* indent = "\n      ")
{
    std::string out = "[";
    bool first = true;
    for (const auto& item : items) {
        out += (first ? "" : ",") + std::string(indent) + each(item);
        first = false;
    }
    return out + "]";
}

std::string window(const look::Window& w)
{
    return "{ \"name\": " + str(w.name) + ", \"caption\": " + str(w.caption) +
           ", \"width\": " + std::to_string(look::pixels(w.width)) +
           ", \"height\": " + std::to_string(look::pixels(w.height)) +
           ", \"screenAt\": { \"x\": " + std::to_string(look::pixels(w.screenAt.x)) +
           ", \"y\": " + std::to_string(look::pixels(w.screenAt.y)) +
           " }, \"background\": " + colour(w.background) + ", \"font\": " + style(w.font) +
           ",\n    \"elements\": " + list(w.elements, element) + " }";
}

std::string digitField(const look::DigitField& f)
{
    static constexpr const char* keys[] = {"points", "lives", "world"};
    // The cells' places are not stored in the field but worked out by look::digitRect, so the page
    // gets one finished rectangle for each cell, in the order of the cell numbers from 0.
    std::vector<look::Rect> cells;
    for (int c = 0; c < f.cells; ++c) cells.push_back(look::digitRect(f, c));
    return "{ \"field\": \"" + std::string(keys[static_cast<int>(f.field)]) +
           "\", \"caption\": " + str(f.caption) + ", \"frame\": " + rect(f.frame) +
           ", \"captionAt\": " + rect(f.captionAt) + ", \"cells\": " + list(cells, rect, " ") + " }";
}

// Entries are written flat, one after another. Which entry belongs under which menu shows only in
// the level and the order, so the list must keep the order of look::menuBar().
std::string menuEntry(const look::MenuEntry& e)
{
    static constexpr const char* kinds[] = {"menu", "entry", "separator"};
    return "{ \"kind\": \"" + std::string(kinds[static_cast<int>(e.kind)]) +
           "\", \"level\": " + std::to_string(e.level) + ", \"name\": " + str(e.name) +
           ", \"caption\": " + str(e.caption) + ", \"shortcut\": " + str(e.shortcut) + " }";
}

std::string texts()
{
    // The left-hand words become property names in the module, so renaming one here also changes
    // what the page has to ask for.
    const std::pair<const char*, std::string_view> all[] = {
        {"title", texts::kTitle},
        {"gameOver", texts::kGameOver},
        {"quitFromMenu", texts::kQuitFromMenu},
        {"quitFromPicture", texts::kQuitFromPicture},
        {"chooseGameTitle", texts::kChooseGameTitle},
        {"chooseGameFilter", texts::kChooseGameFilter},
        {"pause", texts::kPause},
        {"yes", texts::kYes},
        {"no", texts::kNo},
        {"ok", texts::kOk},
    };
    std::string out = "{";
    // The text starts as "{" alone, so a size above 1 means that an entry has already been written
    // and a comma is due.
    for (const auto& [key, text] : all)
        out += std::string(out.size() > 1 ? "," : "") + "\n    " + str(key) + ": " + str(text);
    return out + "\n  }";
}

std::string mainWindow()
{
    // rect() takes a look::Rect in desktop units, so the field's four measures are put into one
    // first and are converted with the others.
    const look::Rect field{look::kField.left, look::kField.top, look::kField.width, look::kField.height};
    // The widening, the inset and the cell size are written as they stand, without look::pixels,
    // unlike the rectangles around them.
    return "{\n    \"client\": " + rect(look::kMainClient) + ",\n    \"field\": " + rect(field) +
           ", \"fieldWidening\": " + std::to_string(look::kFieldWidening) +
           ", \"cellInset\": " + std::to_string(look::kCellInset) +
           ", \"cellPixels\": " + std::to_string(look::kCellPixels) +
           ", \"columns\": " + std::to_string(kColumns) + ", \"rows\": " + std::to_string(kRows) +
           ",\n    \"status\": " + rect(look::kStatusPanel) +
           ",\n    \"digitFields\": " + list(look::digitFields(), digitField) +
           ",\n    \"captionStyle\": " + style(look::kCaptionStyle) +
           ",\n    \"quitPicture\": " + element(look::kQuitPicture) + "\n  }";
}

std::string help()
{
    // A line is four bare numbers, x1, y1, x2, y2, so the reader depends on their order.
    auto line = [](const look::Line& l) {
        return "[" + std::to_string(look::pixels(l.x1)) + ", " + std::to_string(look::pixels(l.y1)) + ", " +
               std::to_string(look::pixels(l.x2)) + ", " + std::to_string(look::pixels(l.y2)) + "]";
    };
    // Catches `line` by reference, which is fine as long as the lambda is used only within this
    // call.
    auto page = [&](const look::HelpPage& p) {
        return "{ \"elements\": " + list(p.elements, element, "\n        ") +
               ",\n      \"lines\": " + list(p.lines, line, " ") + " }";
    };
    auto topic = [](const look::HelpTopic& t) {
        return "{ \"caption\": " + str(t.caption) + ", \"button\": " + rect(t.button) + " }";
    };
    // The bar's width, height, frame and caption go out unconverted, while the window, the topic
    // buttons and the page area pass through look::pixels.
    return "{\n    \"window\": " + window(look::helpWindow()) +
           ",\n    \"topics\": " + list(look::helpTopics(), topic) +
           ",\n    \"topicStyle\": " + style(look::kTopicStyle) +
           ",\n    \"pageArea\": " + rect(look::kHelpPageArea) +
           ",\n    \"barTopics\": " + std::to_string(look::kHelpBarTopics) +
           ", \"bar\": { \"w\": " + std::to_string(look::kHelpBar.width) +
           ", \"h\": " + std::to_string(look::kHelpBar.height) +
           ", \"frame\": " + std::to_string(look::kHelpBar.frame) +
           ", \"caption\": " + std::to_string(look::kHelpBar.caption) + " }" +
           ",\n    \"pages\": " + list(look::helpPages(), page) + "\n  }";
}

std::string colours()
{
    return "{ \"grey\": " + colour(look::kGrey) + ", \"black\": " + colour(look::kBlack) +
           ", \"white\": " + colour(look::kWhite) + ", \"green\": " + colour(look::kGreen) +
           ", \"sunkenOuter\": " + colour(look::kSunkenOuter) +
           ", \"sunkenInner\": " + colour(look::kSunkenInner) +
           ", \"sunkenOuterLight\": " + colour(look::kSunkenOuterLight) +
           ", \"sunkenInnerLight\": " + colour(look::kSunkenInnerLight) + " }";
}

// The editor's places are in pixels already; its shift dialog's in twips.
std::string pixelRect(const editor::Rect& r)
{
    return "{ \"x\": " + std::to_string(r.x) + ", \"y\": " + std::to_string(r.y) +
           ", \"w\": " + std::to_string(r.w) + ", \"h\": " + std::to_string(r.h) + " }";
}
std::string twipsRect(const editor::Rect& r)
{
    // Converts the four measures and leaves the writing to pixelRect(). A rectangle that is in
    // pixels already must go to pixelRect() directly, or it would be converted a second time.
    return pixelRect({look::pixels(r.x), look::pixels(r.y), look::pixels(r.w), look::pixels(r.h)});
}

// The result is not one value but the menus' array followed by a further "pageFileCommands"
// member. It therefore fits only directly after a key inside an open object, as editorWindow()
// places it after "menus".
std::string editorMenus()
{
    // "keys" always has two places, whether or not both are used, because both array entries are
    // written without a test.
    auto item = [](const editor::MenuItem& i) {
        return "{ \"caption\": " + str(i.text) + ", \"keys\": [" + str(i.keys[0]) + ", " + str(i.keys[1]) +
               "], \"command\": " + str(editor::commandName(i.command)) +
               ", \"separatorBefore\": " + (i.separatorBefore ? "true" : "false") +
               ", \"checkable\": " + (i.checkable ? "true" : "false") + " }";
    };
    auto menu = [&](const editor::Menu& m) {
        return "{ \"caption\": " + str(m.title) + ", \"items\": " + list(m.items, item, "\n        ") + " }";
    };
    auto page = [](const editor::PageCommand& c) {
        return "{ \"caption\": " + str(c.text) + ", \"command\": " + str(c.name) + " }";
    };
    return list(editor::menus(), menu, "\n      ") +
           ",\n    \"pageFileCommands\": " + list(editor::kPageFileCommands, page, " ");
}

std::string editorShift()
{
    const editor::ShiftLayout& s = editor::kShift;
    // Each arrow joins a picture name and a place from two separate arrays by the same index, so
    // the two must keep the same order. The finished objects then pass through list() unchanged.
    std::vector<std::string> arrows;
    for (int k = 0; k < 4; ++k)
        arrows.push_back("{ \"kind\": \"picture\", \"content\": " +
                         str(editor::kShiftArrows[static_cast<std::size_t>(k)]) +
                         ", \"at\": " + twipsRect(s.arrows[static_cast<std::size_t>(k)]) + " }");
    // "screenAt" borrows twipsRect() with no size, so here it also carries w and h, unlike the
    // "screenAt" of the other windows, which has x and y only.
    return "{ \"caption\": " + str(editor::kShiftTitle) + ", \"client\": " + twipsRect(s.client) +
           ", \"screenAt\": " + twipsRect({s.left, s.top, 0, 0}) +
           ", \"closeSquare\": " + twipsRect(s.closeSquare) + ",\n      \"arrows\": " +
           list(
               arrows, [](const std::string& a) { return a; }, "\n        ") +
           " }";
}

std::string editorWindow()
{
    using namespace editor;
    auto button = [](const Button& b) {
        return "{ \"kind\": \"button\", \"name\": " + str(b.name) + ", \"content\": " + str(b.text) +
               ", \"at\": " + pixelRect(b.place) + ", \"tip\": " + str(b.tip) +
               ", \"command\": " + str(commandName(b.command)) + " }";
    };
    auto quoted = [](std::string_view t) { return str(t); };
    auto colourOf = [](const look::Colour& c) { return colour(c); };
    // The palette shows the pictures numbered 0 to 7. The count 8 appears again in the palette's
    // height of 8 * kPaletteSlot below, and the two must change together.
    std::vector<std::string_view> tiles;
    for (int k = 0; k < 8; ++k) tiles.push_back(look::pictureFile(Picture(k)));
    // Only tile 0 gets a place of its own; beside it stands the slot size, the share of the
    // palette's height that each tile has.
    return "{\n    \"client\": " + pixelRect({0, 0, kClientWidth, kClientHeight}) +
           ",\n    \"field\": " + pixelRect({kFieldLeft, kFieldTop, kFieldWidth, kFieldHeight}) +
           ", \"cellInset\": " + std::to_string(kFieldInset) + ",\n    \"palette\": { \"at\": " +
           pixelRect({kPaletteLeft, kFieldTop, kPaletteWidth, 8 * kPaletteSlot}) +
           ", \"slot\": " + std::to_string(kPaletteSlot) + ", \"tile\": " + pixelRect(paletteTile(0)) +
           ", \"tip\": " + str(kPaletteTip) + ", \"pictures\": " + list(tiles, quoted, " ") + " }" +
           ",\n    \"label\": " + pixelRect(worldLabelPlace()) +
           ",\n    \"buttons\": " + list(buttons(), button, "\n      ") +
           ",\n    \"menus\": " + editorMenus() + ",\n    \"shift\": " + editorShift() +
           ",\n    \"unsavedButtons\": " + list(kUnsavedButtons, quoted, " ") +
           ",\n    \"endTest\": " + str(kEndTest) + ",\n    \"kept\": { \"heading\": " + str(kKept.heading) +
           ", \"edit\": " + str(kKept.edit) + ", \"remove\": " + str(kKept.remove) +
           ", \"offerEditor\": " + str(kKept.offerEditor) + ", \"offerClose\": " + str(kKept.offerClose) +
           " }" + ",\n    \"fileNames\": { \"stem\": " + str(kPageFileNames.stem) +
           ", \"extension\": " + str(kPageFileNames.extension) + ", \"link\": " + str(kPageFileNames.link) +
           " }" + ",\n    \"patrols\": { \"colours\": " + list(kPatrolColours, colourOf, " ") +
           ", \"dot\": " + std::to_string(kPatrolDot) + " }\n  }";
}

// Puts the whole module together as one string. The helpers return values without their keys, so
// the keys, commas and closing braces between the sections are set here.
std::string all()
{
    auto quoted = [](std::string_view s) { return str(s); };
    std::vector<std::string_view> field, digits;
    // Names are listed by picture number from 0, so a picture's position in the array is its
    // number.
    for (int id = 0; id < kPictureCount; ++id) field.push_back(look::pictureFile(Picture(id)));
    // The position is not the digit shown: web/tools/pictures.cpp draws entry k with digit(k - 1),
    // so the picture of 0 is at position 1.
    for (int k = 0; k < look::kDigitPictures; ++k) digits.push_back(look::digitPicture(k));
    return "// SPDX-License-Identifier: GPL-3.0-or-later\n"
           "// Made by kemuret-web-look from game/look and the game's texts; not to be edited.\n"
           "export default {\n  \"version\": " +
           str(look::version()) + ",\n  \"tickMilliseconds\": " + std::to_string(kTickMilliseconds) +
           ",\n  \"texts\": " + texts() + ",\n  \"menuBar\": " + list(look::menuBar(), menuEntry, "\n    ") +
           ",\n  \"colours\": " + colours() + ",\n  \"main\": " + mainWindow() +
           ",\n  \"screenAt\": { \"x\": " + std::to_string(look::pixels(look::kMainScreenAt.x)) +
           ", \"y\": " + std::to_string(look::pixels(look::kMainScreenAt.y)) + " }" +
           ",\n  \"about\": " + window(look::aboutWindow()) +
           ",\n  \"walker\": { \"name\": " + str(look::kWalkerName) +
           ", \"size\": " + std::to_string(look::pixels(look::kWalkerSize)) +
           ", \"tickMilliseconds\": " + std::to_string(look::kWalkerTickMilliseconds) +
           ", \"twipsPerPixel\": " + std::to_string(look::kTwipsPerPixel) + " }" +
           ",\n  \"victory\": " + window(look::victoryWindow()) + ",\n  \"help\": " + help() +
           ",\n  \"pictures\": { \"field\": " + list(field, quoted, " ") +
           ",\n    \"digits\": " + list(digits, quoted, " ") + ", \"gameIcon\": " + str(look::kGameIcon) +
           " }" + ",\n  \"shipped\": " + list(look::shippedWorlds(), quoted, " ") +
           ",\n  \"editor\": " + editorWindow() + "\n};\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kemuret-web-look OUT.js\n";
        return 2;
    }
    // Truncation empties an existing file before the new text is made. Binary mode keeps the line
    // ends as "\n" on every platform.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << all();
    // Closing comes before the test because buffered output may fail only when it is flushed. A
    // file that could not be opened is caught by the same test, since the stream is then already
    // in a failed state.
    file.close();
    if (!file) {
        std::cerr << "kemuret-web-look: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
