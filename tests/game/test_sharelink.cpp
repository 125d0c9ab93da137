// SPDX-License-Identifier: GPL-3.0-or-later
// Worlds in a link: every shipped world there and back, the length of one world's link, and
// damaged, cut, foreign or hostile links refused.
#include <gtest/gtest.h>

#include <random>

#include "fake_screen.h"
#include "game/edit/worldedit.h"
#include "game/share/sharelink.h"

using namespace kemuret;
using namespace kemuret::testing;
using kemuret::share::decodeLink;
using kemuret::share::encodeLink;
using kemuret::share::withCheck;

namespace {

// A failed load is reported here, but the function still returns whatever f.worlds holds, so a
// caller must expect an empty list.
std::vector<WorldCodes> worldsOf(const std::filesystem::path& file)
{
    EditorFile f;
    std::string error;
    // EXPECT, not ASSERT: gtest's fatal checks return without a value and only compile in a void
    // function.
    EXPECT_TRUE(loadEditorFile(file, WorldFileReader::LineEnds::Cr, f, error)) << error;
    return f.worlds;
}

// Every cell differs from the one before: runs would be longer than the plain cells.
WorldCodes noRuns()
{
    WorldCodes w{};
    // The step from one cell to the next is 3, or 4 where i / 7 goes up, so it is never 0 modulo
    // 8. Cell 6 gives 18 % 8 = 2, cell 7 gives (21 + 1) % 8 = 6.
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::uint8_t>((i * 3 + i / 7) % 8);
    return w;
}

WorldCodes randomWorld(std::mt19937& rng)
{
    WorldCodes w{};
    // The plain remainder keeps the worlds the same everywhere: the sequence of mt19937 is fixed
    // by the standard, the results of uniform_int_distribution are not.
    for (auto& c : w) c = static_cast<std::uint8_t>(rng() % 8);
    return w;
}

}  // namespace

TEST(ShareLink, EveryShippedWorldAndFileComesBack)
{
    for (const auto& file : shippedWorldFiles()) {
        const std::vector<WorldCodes> worlds = worldsOf(file);
        ASSERT_FALSE(worlds.empty()) << file;
        const std::string whole = encodeLink(worlds);
        EXPECT_EQ(decodeLink(whole), worlds) << file;
        // The hash in front is optional when decoding, and encodeLink does not write it.
        EXPECT_EQ(decodeLink("#" + whole), worlds) << file;
        for (std::size_t n = 0; n < worlds.size(); ++n) {
            const std::string one = encodeLink({worlds[n]});
            // The added 1 counts that hash, so the bound is for the text as it stands in an
            // address.
            EXPECT_LE(one.size() + 1, 160u) << file << " world " << n + 1;
            EXPECT_EQ(decodeLink(one), std::vector<WorldCodes>{worlds[n]}) << file << " world " << n + 1;
        }
    }
}

// The bound holds for any world, not only for ones with long runs.
TEST(ShareLink, AnyOneWorldFitsIn160Characters)
{
    std::mt19937 rng(29);
    // The two extremes first: one value in all cells, then no two equal neighbours.
    std::vector<WorldCodes> cases = {WorldCodes{}, noRuns()};
    for (int i = 0; i < 50; ++i) cases.push_back(randomWorld(rng));
    WorldCodes odd{};
    odd[7] = 9;  // no tile: written as 7, as a world file would
    for (const WorldCodes& w : cases) {
        const std::string link = encodeLink({w});
        EXPECT_LE(link.size() + 1, 160u);
        ASSERT_EQ(decodeLink(link), std::vector<WorldCodes>{w});
    }
    // Kept out of the cases above because it does not come back as it went in: the 9 returns as 7.
    WorldCodes seven{};
    seven[7] = 7;
    EXPECT_EQ(decodeLink(encodeLink({odd})), std::vector<WorldCodes>{seven});
}

TEST(ShareLink, AFileUpToTheBound)
{
    std::mt19937 rng(7);
    std::vector<WorldCodes> worlds;
    // Even places get random worlds and odd ones noRuns(), so no world here is chosen to pack
    // well.
    for (std::size_t i = 0; i < share::kMaxWorlds; ++i) worlds.push_back(i % 2 ? noRuns() : randomWorld(rng));
    const std::string link = encodeLink(worlds);
    EXPECT_LE(link.size(), share::kMaxLinkLength);
    EXPECT_EQ(decodeLink(link), worlds);
    worlds.push_back(WorldCodes{});
    EXPECT_EQ(encodeLink(worlds), "");
    EXPECT_EQ(encodeLink({}), "");
}

TEST(ShareLink, TheCheckIsOpenPgpsCrc24)
{
    // The standard check value of CRC-24/OpenPGP for "123456789" is 0x21CF02.
    EXPECT_EQ(withCheck("123456789"), "123456789Ic8C");
}

TEST(ShareLink, DamagedLinksAreRefused)
{
    const std::vector<WorldCodes> one = worldsOf(kShippedWorlds);
    const std::string good = encodeLink({one.at(0)});
    // The last four characters are the check; the rest is what it is computed over.
    const std::string body = good.substr(0, good.size() - 4);
    ASSERT_TRUE(decodeLink(withCheck(body)));  // the re-signing is the codec's own check
    std::string swapped = good;
    // The two characters must differ in this world's link, or the swap would leave it good.
    std::swap(swapped[10], swapped[11]);
    std::string flipped = good;
    flipped[40] = flipped[40] == 'A' ? 'B' : 'A';
    std::string checkWrong = good;
    checkWrong.back() = checkWrong.back() == 'A' ? 'B' : 'A';
    // Cases passed through withCheck carry a matching check, so they have to be refused for their
    // content; the others keep the old check or have none. Replacements keep the length: the two
    // bytes above ASCII take the place of two characters. The NUL is built with a count because a
    // literal would end at it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"only the hash", "#"},
        {"only the start", "k1"},
        {"foreign start", "x1" + good.substr(2)},
        {"a later version", withCheck("k2" + body.substr(2))},
        {"cut by one", good.substr(0, good.size() - 1)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one more character", good + "A"},
        {"two characters swapped", swapped},
        {"one character mistyped", flipped},
        {"check mistyped", checkWrong},
        {"a blank inside", good.substr(0, 20) + " " + good.substr(20)},
        {"percent-encoded", good.substr(0, 20) + "%41" + good.substr(20)},
        {"standard Base64 plus", withCheck(body.substr(0, 20) + "+" + body.substr(21))},
        {"a byte above ASCII", withCheck(body.substr(0, 20) + "\xc3\xa4" + body.substr(22))},
        {"a NUL byte", withCheck(body.substr(0, 20) + std::string(1, '\0') + body.substr(21))},
        {"zero worlds", withCheck("k1" + std::string(4, 'A'))},
        {"too many worlds", withCheck("k1AAAf" + std::string(200, 'A'))},
        {"a run past the last cell", withCheck("k1" + std::string("3AA") + std::string(20, 'A'))},
        {"cells missing", withCheck(body.substr(0, body.size() / 2))},
        {"a world too many", withCheck(body + std::string(150, 'A'))},
        {"padding not zero", withCheck(body.substr(0, body.size() - 1) + "_")},
        {"oversized", withCheck("k1" + std::string(share::kMaxLinkLength, 'A'))},
        {"a script", "<script>alert(1)</script>"},
    };
    for (const auto& [what, link] : cases) EXPECT_FALSE(decodeLink(link)) << what;
}

// The check catches every single mistyped character, wherever it stands.
TEST(ShareLink, EveryMistypedCharacterIsCaught)
{
    const std::string good = encodeLink(worldsOf(kShippedWorlds));
    // All of these belong to the URL-safe Base64 alphabet, so a bad link cannot be refused merely
    // for a foreign character.
    const std::string others = "Aa0-_z";
    for (std::size_t i = 0; i < good.size(); ++i)
        for (const char c : others) {
            // Putting the same character back would leave the link good.
            if (c == good[i])
                continue;
            std::string bad = good;
            bad[i] = c;
            // One character changes at most eight neighbouring bits, and a 24-bit CRC catches any
            // burst of up to 24.
            ASSERT_FALSE(decodeLink(bad)) << "at " << i << ": " << c;
        }
}
