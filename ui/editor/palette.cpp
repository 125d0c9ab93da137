// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/palette.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/paint/pictures.h"
#include "ui/widgets/panels.h"

namespace kemuret::ui {

// Draws a column of eight tiles and turns left clicks into a choice. Mouse handling and painting
// both take their places from tileRect, so a click and the picture agree; choose repaints and
// emits chosenChanged.
PaletteWidget::PaletteWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("palette"));
    setFixedSize(kWidth, 8 * kSlot);
    setToolTip(QString::fromUtf8("Klick auf das Feld, mit dem du malen möchtest."));
}

QRect PaletteWidget::tileRect(int k)
{
    return QRect((kWidth - 20) / 2, k * kSlot + 3, 20, 20);
}

void PaletteWidget::choose(int k)
{
    // Choosing the current tile again emits nothing, so a slot that calls back with the same tile
    // cannot loop.
    if (k < 0 || k > 7 || k == chosen_)
        return;
    chosen_ = k;
    update();
    emit chosenChanged(k);
}

void PaletteWidget::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    // Grown by 3, a tile's 20 pixels fill its 26-pixel slot: tile 1 covers y 26 to 51, so
    // neighbours never overlap.
    for (int k = 0; k < 8; ++k)
        if (tileRect(k).adjusted(-3, -3, 3, 3).contains(e->position().toPoint()))
            choose(k);
}

void PaletteWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    for (int k = 0; k < 8; ++k) {
        const QRect r = tileRect(k);
        // A thin sunken frame round every tile, a thick black one round the chosen tile.
        drawSunkenBorder(p, r.adjusted(-2, -2, 2, 2));
        p.drawPixmap(r.topLeft(), blockPixmap(k));
        if (k == chosen_) {
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-3, -3, 3, 3));
        }
    }
}

}  // namespace kemuret::ui
