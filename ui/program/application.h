// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets up once at start-up, before its first window: its command line, its
// names, Qt's German texts, Qt's own dialogs, and no settings file that outlasts the program.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace kemuret::ui {

class MainWindow;

// `kemuret [OPTIONS] [FILE]`, read before Qt starts (the zoom must be known by then, and
// --help must work without a display). Qt's own options (-platform, -display, ...) are let
// through for Qt.
struct CommandLine {
    enum class Action { Play, Help, Version, Error };
    Action action = Action::Play;
    int zoom = 1;
    // The world file to play at once, as the bytes given.
    std::optional<std::string> file;
    // Action::Error: what is wrong, in German, for stderr (each line ends with a newline).
    std::string error;
    // How many of the arguments Qt may see, the program's name included: none from "--" on,
    // which are the FILE's, whatever they look like.
    int argumentsForQt = 1;
};

// `args` without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The texts of --help and --version, for stdout.
std::string helpText();
std::string versionText(const std::string& version);

// The exit status of a wrong command line (as getopt-style programs use it).
inline constexpr int kUsageExitCode = 2;

// Makes every window `zoom` times as large. Call before the QApplication exists.
void applyZoom(int zoom);

// Plays `file` as "Spiel laden..." plays a chosen file, once the event loop runs.
void playOnStart(MainWindow& window, const std::string& file);

// Call once after the QApplication exists and before the first window.
void setUpApplication();

// Loads Qt's German translations (standard buttons, the file dialog) from `folder`, by default
// Qt's own translation folder, whatever the user's locale. False when they are not there; the
// message boxes then name their buttons themselves (see germanButtonText).
bool loadGermanTranslations(const QString& folder = {});

// True once Qt's German translations are loaded.
bool germanTranslationsLoaded();

}  // namespace kemuret::ui
