// SPDX-License-Identifier: GPL-3.0-or-later
// 20 x 15 picture cells inside a sunken border: the game's field and the editor's field.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "game/rules/tiles.h"

namespace kemuret::ui {

class X11Canvas;

// Keeps the picture of every cell itself and repaints only the cells that change.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    // `inset`: pixels from the widget's edge to the first cell.
    TileGrid(int inset, QWidget* parent);
    ~TileGrid() override;

    // On X11, the grid becomes a window of its own that shows changed cells by copies of
    // pictures kept on the X server: no paint, no image upload and no wait for the server
    // per change, which is most of what a tick of many guards costs through Qt's backing
    // store. The pixels are the ones Qt paints. Elsewhere, or on an X server whose pixels
    // the pictures cannot be copied in as they are, Qt paints as always. Call before the
    // grid is shown.
    void drawOnServer();

    static QRect cellRect(int index, int inset);
    QRect cellRect(int index) const { return cellRect(index, inset_); }
    // The cell under `pos`, -1 outside the cells.
    int cellAt(QPoint pos) const;

    // Changed cells are painted together: at the end of the open Batch, or else once
    // control is back in the event loop.
    void setCell(int index, Picture p);
    Picture cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

    // Paints the changed cells now: one paint and one flush to the screen for all of them.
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
    void paintEvent(QPaintEvent* e) override;
    QPaintEngine* paintEngine() const override;

private:
    QRegion changedRegion();
    X11Canvas* canvas();
    void paintOnServer(const QRegion& region);
    void copyCell(int index);

    int inset_;
    std::array<Picture, kCells> cells_{};
    std::array<bool, kCells> changed_{};
    bool anyChanged_ = false;
    bool updatePending_ = false;
    int batches_ = 0;

    // The server's copies: one pixmap per picture, then the frame (black and the border),
    // at the device pixel ratio and size they were made for.
    bool onServer_ = false;
    std::unique_ptr<X11Canvas> canvas_;
    WId canvasWindow_ = 0;
    qreal canvasRatio_ = 0;
    QSize canvasSize_;
};

}  // namespace kemuret::ui
