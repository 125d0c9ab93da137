// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's column of the eight tiles; a click chooses the tile to paint with.
#pragma once

#include <QWidget>

#include "game/rules/tiles.h"

namespace kemuret::ui {

class PaletteWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 36, kSlot = 26;

    explicit PaletteWidget(QWidget* parent);

    static QRect tileRect(int k);
    int chosen() const { return chosen_; }
    void choose(int k);

signals:
    void chosenChanged(int k);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int chosen_ = Wall;
};

}  // namespace kemuret::ui
