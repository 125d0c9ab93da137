// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's 20 x 15 `Feld` cells, painted with the mouse.
#pragma once

#include <QString>
#include <array>

#include "ui/tilegrid.h"

namespace kemuret::ui {

// One cell of the editor's field: the tile code as text and the picture it shows.
struct EditorCell {
    const QString& Tag;
    Picture picture;
};

class EditorField : public TileGrid {
    Q_OBJECT
public:
    explicit EditorField(QWidget* parent);

    static QRect cellRect(int index) { return TileGrid::cellRect(index, kInset); }

    EditorCell Feld(int i) const { return {tags_[static_cast<std::size_t>(i)], cell(i)}; }
    void setTag(int i, const QString& tag) { tags_[static_cast<std::size_t>(i)] = tag; }
    void setPicture(int i, Picture picture) { setCell(i, picture); }

signals:
    // A stroke starts with a press on a cell, visits every cell along the drag without gaps
    // and ends with the release of the same button.
    void strokeStarted(int cell, Qt::MouseButton button);
    void strokeMoved(int cell);
    void strokeEnded();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    static constexpr int kInset = 2;
    std::array<QString, kCells> tags_;
    Qt::MouseButton strokeButton_ = Qt::NoButton;
    int lastCell_ = -1;
};

}  // namespace kemuret::ui
