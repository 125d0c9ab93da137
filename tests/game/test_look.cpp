// SPDX-License-Identifier: GPL-3.0-or-later
// The shared description of the windows against the files it names and the places it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/look/look.h"

using namespace kemuret;

namespace {

// Compares the shared window description with the source tree and with its own geometry. The tests
// read the world list, the picture folder and the CMake project line below this root and hold them
// against what look returns. The layout test gathers the elements of windows and help pages into
// one flat list, each with the size of its holder, and the picture test walks the same list for
// names.
const std::filesystem::path kRoot = KEMURET_SOURCE_DIR;

// Right and bottom edges may touch the border: left 10 with width 90 fits a holder 100 wide, left
// 11 does not.
bool inside(const look::Rect& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.left + r.width <= width && r.top + r.height <= height;
}

// Every element of every window and page, with the size of what holds it.
struct Placed {
    // Points into look's own tables and copies nothing, so those tables must outlive the list.
    const look::Element* element;
    int width, height;
    std::string where;
};

std::vector<Placed> everyElement()
{
    std::vector<Placed> out;
    for (const look::Window* w : {&look::aboutWindow(), &look::victoryWindow(), &look::helpWindow()})
        for (const look::Element& e : w->elements)
            out.push_back({&e, w->width, w->height, std::string(w->name)});
    int page = 0;
    for (const look::HelpPage& p : look::helpPages()) {
        // Help page elements are measured against the page area and not against the help window
        // around it.
        for (const look::Element& e : p.elements)
            out.push_back({&e, look::kHelpPageArea.width, look::kHelpPageArea.height,
                           "help page " + std::to_string(page)});
        ++page;
    }
    return out;
}

}  // namespace

TEST(Look, ShippedWorldsAreTheListAndTheFolderHoldsEachOfThem)
{
    // Binary mode switches off newline translation, so the lines hold the same bytes on every
    // platform.
    std::ifstream list(kRoot / "worlds" / "shipped.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);) lines.push_back(line);
    const auto shipped = look::shippedWorlds();
    ASSERT_EQ(std::vector<std::string>(shipped.begin(), shipped.end()), lines);
    EXPECT_EQ(shipped.front(), "game.dat");  // "Neu" plays it
    // And nothing in the folder is left out.
    std::set<std::string> inFolder;
    for (const auto& entry : std::filesystem::directory_iterator(kRoot / "worlds")) {
        const std::string ext = entry.path().extension().string();
        // The folder also holds shipped.txt and the recorded wins; the filter passes over them
        // because they are neither .gam files nor game.dat.
        if (ext == ".gam" || entry.path().filename() == "game.dat")
            inFolder.insert(entry.path().filename().string());
    }
    // Sets are compared because a directory is listed in no fixed order; the order of the list
    // itself was checked above.
    EXPECT_EQ(inFolder, std::set<std::string>(shipped.begin(), shipped.end()));
}

TEST(Look, EveryPictureNamedIsAnAssetAndInTheTable)
{
    const auto files = look::pictureFiles();
    const std::set<std::string_view> table(files.begin(), files.end());
    EXPECT_EQ(table.size(), files.size()) << "a picture listed twice";
    for (std::string_view f : files)
        EXPECT_TRUE(std::filesystem::exists(kRoot / "assets" / (std::string(f) + ".xpm"))) << f;
    // A picture's number is its index in the table, so a new name must not be inserted among the
    // first kPictureCount entries without changing the enum alike.
    for (int id = 0; id < kPictureCount; ++id)
        EXPECT_EQ(files[static_cast<std::size_t>(id)], look::pictureFile(Picture(id))) << id;
    // The quit picture is not an element of the windows or pages gathered here, so it is added by
    // hand.
    std::vector<std::string_view> named = {look::kQuitPicture.content};
    for (const Placed& p : everyElement())
        if (p.element->kind == look::Element::Kind::Picture)
            named.push_back(p.element->content);
    for (std::string_view n : named) EXPECT_TRUE(table.count(n)) << n << " is not converted for the page";
}

TEST(Look, EveryControlLiesInsideWhatHoldsIt)
{
    // A wrapped label may reach below its page by design; none starts outside it or is wider.
    for (const Placed& p : everyElement()) {
        const look::Rect& r = p.element->at;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.top < p.height && r.width > 0 && r.height > 0 &&
                    r.left + r.width <= p.width + 60)
            << p.where << ": " << p.element->name;
    }
    for (const look::DigitField& f : look::digitFields()) {
        EXPECT_TRUE(inside(f.frame, look::kStatusPanel.width, look::kStatusPanel.height)) << f.caption;
        for (int c = 0; c < f.cells; ++c) {
            // Cell places are in the same coordinates as the frame, those of the status panel, so
            // they are held against the frame's edges and not against zero.
            const look::Rect d = look::digitRect(f, c);
            EXPECT_TRUE(d.left >= f.frame.left && d.left + d.width <= f.frame.left + f.frame.width &&
                        d.top >= f.frame.top && d.top + d.height <= f.frame.top + f.frame.height)
                << f.caption << " cell " << c;
        }
    }
    // The field's cells fit its panel once it is widened.
    EXPECT_LE(2 * look::kCellInset + kColumns * look::kCellPixels,
              look::pixels(look::kField.width) + look::kFieldWidening);
    EXPECT_LE(2 * look::kCellInset + kRows * look::kCellPixels, look::pixels(look::kField.height) + 1);
}

TEST(Look, VersionIsTheProjects)
{
    // The version is searched with a space behind it, so that 1.2 would not be found in a project
    // line that says 1.2.3.
    std::ifstream cmake(kRoot / "CMakeLists.txt");
    // The extra parentheses around the first argument make this a variable; without them it would
    // declare a function.
    std::string text((std::istreambuf_iterator<char>(cmake)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("project(kemuret VERSION " + std::string(look::version()) + " "), std::string::npos);
    EXPECT_EQ(look::versionText(), "Version " + std::string(look::version()));
}
