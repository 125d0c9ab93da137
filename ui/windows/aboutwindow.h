// SPDX-License-Identifier: GPL-3.0-or-later
// The about window `about`: title and version on black, and a soldier walking round its edges.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>

#include "game/look/look.h"

class QPushButton;

namespace kemuret::ui {

class PictureBox;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // Where `master` stands, in twips of the client area, and which way he walks (0 up .. 3 left).
    int soldierLeft() const { return walker_.at.x; }
    int soldierTop() const { return walker_.at.y; }
    int direction() const { return walker_.direction; }
    // The index into this window's own `wächter` store that `master` shows.
    int masterPicture() const { return picture_; }
    const QPixmap& soldierPicture(int index) const
    {
        return soldierPictures_[static_cast<std::size_t>(index)];
    }
    PictureBox* soldier() const { return soldier_; }
    QTimer* walkTimer() { return &walkTimer_; }
    QPushButton* okButton() const { return okButton_; }

public slots:
    // One step of the soldier.
    void walk();
    void okClicked();

private:
    void startWalk();
    void showPicture(Picture shows);
    void place();

    QPushButton* okButton_ = nullptr;
    PictureBox* soldier_ = nullptr;
    // This window's store: 0 from behind, 1 from the front, 2 facing left, 3 facing right.
    std::array<QPixmap, 4> soldierPictures_;
    QTimer walkTimer_;
    look::Walker walker_;
    int picture_ = 1;
};

}  // namespace kemuret::ui
