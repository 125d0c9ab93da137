// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets up once at start-up, before its first window: its names, Qt's German
// texts, Qt's own dialogs, and no settings file that outlasts the program.
#pragma once

#include <QString>

namespace kemuret::ui {

// Call once after the QApplication exists and before the first window.
void setUpApplication();

// Loads Qt's German translations (standard buttons, the file dialog) from `folder`, by default
// Qt's own translation folder, whatever the user's locale. False when they are not there; the
// message boxes then name their buttons themselves (see germanButtonText).
bool loadGermanTranslations(const QString& folder = {});

// True once Qt's German translations are loaded.
bool germanTranslationsLoaded();

}  // namespace kemuret::ui
