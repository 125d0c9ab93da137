// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own words that every front end shows exactly as they stand here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kemuret::texts {

inline constexpr std::string_view kTitle = "Der Tempel des Kemuret";
inline constexpr std::string_view kGameOver = "Game Over";
// "Ende" in the menu and the quit picture ask in slightly different words.
inline constexpr std::string_view kQuitFromMenu = "Wollen sie wircklich beenden?";
inline constexpr std::string_view kQuitFromPicture = "Wollen sie wirklich beenden? ";
// The file dialog of "Spiel laden...".
inline constexpr std::string_view kChooseGameTitle = "Wähle ein Spiel!";
inline constexpr std::string_view kChooseGameFilter = "Spiel (*.gam)";
// The plate over the field while the game is paused.
inline constexpr std::string_view kPause = "Pause – P spielt weiter";
// The buttons of the message boxes.
inline constexpr std::string_view kYes = "Ja", kNo = "Nein", kOk = "OK";

// The one message for every failed load; it names the file it looked for.
inline std::string loadFailure(const std::string& worldFile)
{
    return "Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\r" + worldFile;
}

// A number with its noun, one or many: "1 Zustand", "2 Zuständen".
inline std::string counted(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace kemuret::texts
