// SPDX-License-Identifier: GPL-3.0-or-later
// The Screen of a window that shows a game in the game window's field and status panel:
// the game window and the test-play window.
#pragma once

#include "game/rules/screen.h"

class QWidget;

namespace kemuret::ui {

class FieldWidget;
class StatusPanel;

class PanelScreen : public Screen {
public:
    FieldWidget* field() const { return field_; }
    StatusPanel* statusPanel() const { return status_; }

    void cellChanged(int index, Picture picture) override;
    void digitChanged(StatusField field, int cell, int number) override;
    void repaintNow() override;
    MessageResult message(std::string_view text, MessageKind kind) override;

protected:
    // Puts the field and the status panel into `panel` at the places of the game window's
    // design. `window` is what a step repaints, and the parent of the message boxes.
    void buildPanels(QWidget* window, QWidget* panel);

private:
    QWidget* window_ = nullptr;
    FieldWidget* field_ = nullptr;
    StatusPanel* status_ = nullptr;
};

}  // namespace kemuret::ui
