// The game's message boxes: its title as caption, plain text only.
#pragma once

#include <QString>

#include "game/screen.h"

class QWidget;

namespace kemuret::ui {

inline const char* const kTitle = "Der Tempel des Kemuret";

// Builds and runs the box; a CR in the text is a line break.
MessageResult runMessageBox(QWidget* parent, const QString& text, MessageKind kind);

}  // namespace kemuret::ui
