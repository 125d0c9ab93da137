// SPDX-License-Identifier: GPL-3.0-or-later
// The guards' patrols over the editor's field: the cells each guard walks through from the
// start of the world while nothing else changes, as dots in a colour of its own.
#pragma once

#include <QWidget>
#include <vector>

#include "game/rules/worldcodec.h"

namespace kemuret::ui {

class PatrolOverlay : public QWidget {
    Q_OBJECT
public:
    // Lies over `field`, the same size, and lets the mouse through to it.
    explicit PatrolOverlay(QWidget* field);

    void setWorld(const WorldCodes& codes);
    // One list of cells per guard, in the order of the guard table.
    const std::vector<std::vector<int>>& patrols() const { return patrols_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<std::vector<int>> patrols_;
};

}  // namespace kemuret::ui
