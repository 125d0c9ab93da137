// SPDX-License-Identifier: GPL-3.0-or-later
// 20 x 15 picture cells inside a sunken border: the game's field and the editor's field.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "game/rules/tiles.h"
#include "ui/paint/fieldpainter.h"

namespace kemuret::ui {

// Keeps the picture of every cell and which of them changed; its painter brings the
// changed cells to the screen.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    // `inset`: pixels from the widget's edge to the first cell.
    TileGrid(int inset, QWidget* parent);
    ~TileGrid() override;

    // On X11, the grid becomes a window of its own whose changed cells are copies of
    // pictures kept on the X server: no paint, no image upload and no wait for the server
    // per change, which is most of what a tick of many guards costs through Qt's backing
    // store. The pixels are the ones Qt paints. Elsewhere, in a build without X11, or on an
    // X server whose pixels the pictures cannot be copied in as they are, Qt paints.
    // Call before the grid is shown: the painter is chosen once, when it first is.
    void drawOnServer();

    static QRect cellRect(int index, int inset);
    QRect cellRect(int index) const { return cellRect(index, inset_); }
    int inset() const { return inset_; }
    QRect cellsRect() const { return QRect(inset_, inset_, kColumns * 20, kRows * 20); }
    // The cell under `pos`, -1 outside the cells.
    int cellAt(QPoint pos) const;

    // Changed cells are shown together: at the end of the open Batch, or else once
    // control is back in the event loop.
    void setCell(int index, Picture p);
    Picture cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

    // Shows the changed cells now: one paint and one flush to the screen for all of them.
    void showChanged();

    // While one is open, setCell only notes the cell; the last one to close shows them all.
    // The event loop is not woken for it: a tick of the guards costs one paint, no more.
    class Batch {
    public:
        explicit Batch(TileGrid& grid) : grid_(grid) { ++grid_.batches_; }
        ~Batch()
        {
            if (--grid_.batches_ == 0)
                grid_.showChanged();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        TileGrid& grid_;
    };

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    QPaintEngine* paintEngine() const override;

private:
    void choosePainter();
    void showCells(bool now);

    int inset_;
    std::array<Picture, kCells> cells_{};
    ChangedCells changed_{};
    bool anyChanged_ = false;
    bool updatePending_ = false;
    int batches_ = 0;
    bool serverWanted_ = false;              // drawOnServer() was called
    std::unique_ptr<FieldPainter> painter_;  // null until the grid is first shown
};

}  // namespace kemuret::ui
