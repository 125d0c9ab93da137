// SPDX-License-Identifier: GPL-3.0-or-later
// World text to tile codes and back.
#include <gtest/gtest.h>

#include "fake_screen.h"
#include "game/rules/worldcodec.h"

using namespace kemuret;
using namespace kemuret::testing;

TEST(WorldCodec, DecodesAsTheGameReads)
{
    const WorldCodes c = decodeWorld("4x7 89");
    EXPECT_EQ(c[0], Hero);
    EXPECT_EQ(c[1], Empty);  // not a digit
    EXPECT_EQ(c[2], Stone);
    EXPECT_EQ(c[3], Empty);
    EXPECT_EQ(c[4], 8);  // kept: the game refuses it, the checker names it
    EXPECT_EQ(c[5], 9);
    EXPECT_EQ(c[6], Empty);  // beyond the end of the line
    // Characters after the 300th are not cells.
    EXPECT_EQ(decodeWorld(std::string(300, '0') + "1111"), WorldCodes{});
}

TEST(WorldCodec, DecodesAsTheEditorKeepsIt)
{
    bool emptied = true;
    const WorldCodes clean = decodeForEditor("01234567", emptied);
    EXPECT_FALSE(emptied);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(clean[static_cast<std::size_t>(k)], k);
    const WorldCodes odd = decodeForEditor("18x9 2", emptied);
    EXPECT_TRUE(emptied);
    EXPECT_EQ(odd[0], Wall);
    EXPECT_EQ(odd[1], Empty);
    EXPECT_EQ(odd[2], Empty);
    EXPECT_EQ(odd[3], Empty);
    EXPECT_EQ(odd[5], Coin);
    // What lies beyond the 300th character is not looked at.
    decodeForEditor(std::string(300, '1') + "x", emptied);
    EXPECT_FALSE(emptied);
}

TEST(WorldCodec, EncodedWorldsDecodeToThemselves)
{
    WorldCodes a{}, b{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<std::uint8_t>(i % 8);
        b[i] = static_cast<std::uint8_t>((i * 7 + 3) % 8);
    }
    const std::string text = encodeWorlds({a, b});
    ASSERT_EQ(text.size(), 2u * 302);
    EXPECT_EQ(text.substr(300, 2), "\r\n");
    EXPECT_EQ(text.substr(602), "\r\n");
    EXPECT_EQ(decodeWorld(std::string_view(text).substr(0, 300)), a);
    EXPECT_EQ(decodeWorld(std::string_view(text).substr(302, 300)), b);
    EXPECT_EQ(encodeWorlds({}), "");
}

TEST(WorldCodec, EncodeWritesOnlyTileDigits)
{
    WorldCodes c{};
    c[0] = 8;
    c[1] = 255;
    const std::string line = encodeWorld(c);
    EXPECT_EQ(line.substr(0, 3), "770");
}
