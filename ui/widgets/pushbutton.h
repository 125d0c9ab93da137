// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that a focused Return or Enter presses just as Space does, as the buttons of
// the classic desktop did, in windows that are not dialogs as well.
#pragma once

#include <QPushButton>

namespace kemuret::ui {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace kemuret::ui
