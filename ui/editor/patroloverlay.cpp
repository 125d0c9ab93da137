// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/patroloverlay.h"

#include <QPainter>

#include "game/solver/solver.h"
#include "ui/editor/editorfield.h"

namespace kemuret::ui {

// Draws a dot on each cell of each guard's patrol. setWorld has the solver work the patrols out
// from the encoded world and keeps them until its next call; painting only reads them. The overlay
// takes the field's size once, here.
PatrolOverlay::PatrolOverlay(QWidget* field) : QWidget(field)
{
    setObjectName(QStringLiteral("patrols"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(field->rect());
}

void PatrolOverlay::setWorld(const WorldCodes& codes)
{
    patrols_ = solver::patrols(encodeWorld(codes));
    update();
}

void PatrolOverlay::paintEvent(QPaintEvent*)
{
    // Colours that stand out on sand, stone and forest alike.
    static const QColor colours[] = {QColor(220, 0, 0), QColor(0, 90, 255), QColor(230, 0, 200),
                                     QColor(255, 140, 0), QColor(0, 170, 170)};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t g = 0; g < patrols_.size(); ++g) {
        // The colours repeat after five guards: guard 5 gets the red of guard 0.
        QColor c = colours[g % std::size(colours)];
        p.setPen(QPen(c.darker(150), 1));
        c.setAlpha(200);
        p.setBrush(c);
        for (int cell : patrols_[g]) {
            const QRect r = EditorField::cellRect(cell);
            // A third of the cell, but at least 4 pixels: 30 wide gives 10, 9 wide gives 4.
            const int d = std::max(4, r.width() / 3);
            p.drawEllipse(QRect(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        }
    }
}

}  // namespace kemuret::ui
