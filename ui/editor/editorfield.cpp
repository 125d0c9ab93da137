// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/editorfield.h"

#include <QMouseEvent>
#include <cstdlib>

namespace kemuret::ui {

// Draws the codes of one world as a grid of tiles and reports mouse work on it as strokes, keeping
// no codes of its own. A press on a cell records the button and the cell and emits strokeStarted,
// moves emit strokeMoved for the cells passed, and the release of that same button emits
// strokeEnded. strokeButton_ says whether a stroke runs; lastCell_ is where its line goes on, or
// -1 outside the cells.
EditorField::EditorField(QWidget* parent) : TileGrid(kInset, parent)
{
    setObjectName(QStringLiteral("Feld"));
    setFixedSize(2 * kInset + kColumns * 20, 2 * kInset + kRows * 20);
    setToolTip(QString::fromUtf8("Hier kannst du per Mausklick deine Welten erschaffen."));
}

void EditorField::showWorld(const WorldCodes& codes)
{
    for (int i = 0; i < kCells; ++i) showCode(i, codes[static_cast<std::size_t>(i)]);
}

void EditorField::showCode(int cell, int code)
{
    setCell(cell, block(code >= 0 && code <= Stone ? code : Empty));
}

void EditorField::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
        return;
    if (strokeButton_ != Qt::NoButton) {
        if (e->buttons() & strokeButton_)
            return;          // a second button during a stroke changes nothing
        emit strokeEnded();  // the release of the last stroke was lost
    }
    const int cell = cellAt(e->position().toPoint());
    if (cell < 0)
        return;
    strokeButton_ = e->button();
    lastCell_ = cell;
    emit strokeStarted(cell, strokeButton_);
}

void EditorField::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (strokeButton_ == Qt::NoButton)
        return;
    const int cell = cellAt(e->position().toPoint());
    if (cell < 0) {
        lastCell_ = -1;  // painting goes on where the mouse comes back in
        return;
    }
    if (cell == lastCell_)
        return;
    // Back inside after leaving the cells: only the cell of re-entry is reported, with no line
    // from where the mouse went out.
    if (lastCell_ < 0) {
        lastCell_ = cell;
        emit strokeMoved(cell);
        return;
    }
    // Every cell on the line from the last one, so that a fast drag leaves no gaps.
    int x0 = lastCell_ % kColumns, y0 = lastCell_ / kColumns;
    const int x1 = cell % kColumns, y1 = cell / kColumns;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // err weighs steps in x against steps in y, and one round may take both, which gives a
    // diagonal step. From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2: the cells visited
    // are (1,0), (2,1) and (3,1).
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
        emit strokeMoved(cellIndex(x0, y0));
    }
    lastCell_ = cell;
}

void EditorField::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (strokeButton_ == Qt::NoButton || e->button() != strokeButton_)
        return;
    strokeButton_ = Qt::NoButton;
    lastCell_ = -1;
    emit strokeEnded();
}

}  // namespace kemuret::ui
