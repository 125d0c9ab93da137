// SPDX-License-Identifier: GPL-3.0-or-later
// Tile codes, headings and the pictures a cell can show.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/files/worldshape.h"

namespace kemuret {

// Tile codes as they stand in world files and in `area`.
enum Tile : std::int16_t {
    Empty = 0,
    Wall = 1,
    Coin = 2,
    Forest = 3,
    Hero = 4,
    Door = 5,
    Guard = 6,
    Stone = 7,
    OpenDoor = 8,  // arises only in play, when the last coin is taken
};

constexpr int kMaxGuards = 41;

constexpr int cellIndex(int x, int y)
{
    return y * kColumns + x;
}

// Headings: 0 up, 1 right, 2 down, 3 left; clockwise is +1.
enum Heading : int { Up = 0, Right = 1, Down = 2, Left = 3 };
constexpr int headingDx(int h)
{
    return h == Right ? 1 : h == Left ? -1 : 0;
}
constexpr int headingDy(int h)
{
    return h == Down ? 1 : h == Up ? -1 : 0;
}

// Every picture a field cell can show: the eight tile pictures (`block`),
// the hero and guard pictures by heading, and the open door.
enum class Picture : std::uint8_t {
    Block0 = 0,  // block(k) is Block0 + k
    Hero0 = 8,
    Guard0 = 12,
    DoorOpen = 16,
};
constexpr int kPictureCount = 17;

constexpr Picture block(int k)
{
    return static_cast<Picture>(k);
}
constexpr Picture heroPicture(int h)
{
    return static_cast<Picture>(8 + h);
}
constexpr Picture guardPicture(int h)
{
    return static_cast<Picture>(12 + h);
}
constexpr int pictureId(Picture p)
{
    return static_cast<int>(p);
}

// Game numbers are 16-bit; they stop at the limits instead of wrapping.
constexpr std::int16_t sat16(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace kemuret
