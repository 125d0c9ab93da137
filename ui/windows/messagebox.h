// SPDX-License-Identifier: GPL-3.0-or-later
// The game's message boxes: its title as caption, plain text only.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "game/rules/texts.h"

class QWidget;

namespace kemuret::ui {

inline const char* const kTitle = texts::kTitle.data();

enum class MessageKind {
    Ok,        // one OK button, no icon
    Question,  // Yes and No, question-mark icon, Yes is the default
};

enum class MessageResult { Ok, Yes, No };

// Builds and runs the box; a CR in the text is a line break.
MessageResult runMessageBox(QWidget* parent, const QString& text, MessageKind kind);

// A box with buttons of our own; gives the index of the button pressed (Escape and closing
// give `escape`). `details` go into the box's expandable part.
int askBox(QWidget* parent, const QString& text, QMessageBox::Icon icon, const QStringList& buttons,
           int defaultButton, int escape, const QString& details = {});

// A box with one "OK" button.
void tellBox(QWidget* parent, const QString& text);

// A box that is no modal window: it is shown and left open, the game and its window go on
// meanwhile, and it removes itself when closed by its one button or otherwise.
QMessageBox* openBox(QWidget* parent, const QString& text, const QString& button);

}  // namespace kemuret::ui
