// SPDX-License-Identifier: GPL-3.0-or-later
// A picture cell of the secondary windows: shows its picture unscaled at its top-left corner.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace kemuret::ui {

// Unlike a QLabel, it never smooths: on a scaled screen every picture pixel stays a sharp square.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QPixmap& pixmap() const { return pixmap_; }
    void setPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap pixmap_;
};

}  // namespace kemuret::ui
