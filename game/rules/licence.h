// SPDX-License-Identifier: GPL-3.0-or-later
// The licence notices that every front end shows in these words: who holds the copyright,
// that the game is free software under GPL-3.0-or-later without warranty, and where its
// source is.
#pragma once

#include <array>
#include <string_view>

namespace kemuret::licence {

inline constexpr std::string_view kCopyright = "Copyright © 2026 Kemuret-Team";
inline constexpr std::string_view kFreeSoftware =
    "Der Tempel des Kemuret ist freie Software: Sie dürfen das Spiel unter den Bedingungen der "
    "GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version, "
    "weitergeben und ändern (GPL-3.0-or-later).";
inline constexpr std::string_view kNoWarranty =
    "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt. Den Wortlaut der Lizenz finden Sie "
    "unter https://www.gnu.org/licenses/gpl-3.0.html.";

// Where the source is: the desktop game has it from whoever gave it, the web edition serves
// it beside the page as this archive.
inline constexpr std::string_view kSourceArchive = "kemuret-quelltext.tar.gz";
inline constexpr std::string_view kSourceDesktop =
    "Den vollständigen Quelltext erhalten Sie von dem, der Ihnen das Spiel gegeben hat; die "
    "Web-Ausgabe des Spiels bietet ihn neben ihrer Seite zum Herunterladen an.";
inline constexpr std::string_view kSourceWeb = "Den vollständigen Quelltext dieser Seite gibt es hier:";

// The notice as the desktop game shows it, one paragraph each.
inline constexpr std::array<std::string_view, 4> kDesktopNotice{kCopyright, kFreeSoftware, kNoWarranty,
                                                                kSourceDesktop};

}  // namespace kemuret::licence
