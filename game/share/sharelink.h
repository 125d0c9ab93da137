// SPDX-License-Identifier: GPL-3.0-or-later
// Worlds in a link: the fragment after "#" that "Link kopieren" writes and the page plays.
//
//   "k1" DATA CHECK      in the URL-safe Base64 alphabet (A-Z a-z 0-9 - _), 6 bits a character
//
// DATA is a bit string, most significant bit first, padded with 0 to whole characters:
//   the number of worlds     Elias gamma code (1 -> "1", 2 -> "010", 3 -> "011", ...)
//   each world               1 bit: 0 = 300 cells of 3 bits each,
//                                   1 = runs, each its tile code (3 bits) and its length
//                                       (Elias gamma), until the 300 cells are full
// CHECK is four characters: the CRC-24 (OpenPGP's) of the characters before it, so that a
// mistyped or cut link is caught. One world takes at most 158 characters ("#" included).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/worldcodec.h"

namespace kemuret::share {

// A link holds a whole file up to this many worlds; the longest such link has 9,619 characters.
constexpr std::size_t kMaxWorlds = 64;
// Longer fragments are refused before they are looked at.
constexpr std::size_t kMaxLinkLength = 9700;

// The fragment (without "#") for these worlds; empty when there are none or more than
// kMaxWorlds. Codes above 7 are written as 7, as in a world file.
std::string encodeLink(const std::vector<WorldCodes>& worlds);

// `body` with its four check characters after it: what encodeLink ends with. Tests and the
// fuzzer use it to build links whose check fits, so that they reach the bits behind it.
std::string withCheck(std::string_view body);

// The worlds of a fragment (a leading "#" is allowed); nothing when it is not one of ours
// : wrong start, foreign character, wrong check, too long,
// too short, a run past the last cell, cells missing, or anything after the last world.
std::optional<std::vector<WorldCodes>> decodeLink(std::string_view fragment);

}  // namespace kemuret::share
