// SPDX-License-Identifier: GPL-3.0-or-later
// The playing field (Panel3D2) and the status panel (Panel3D3) of the main window.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <span>

#include "game/look/look.h"
#include "game/rules/screen.h"
#include "ui/paint/tilegrid.h"
#include "ui/widgets/picturebox.h"

namespace kemuret::ui {

// Draws the two-pixel sunken border of a 3D panel.
void drawSunkenBorder(QPainter& p, const QRect& r);

// The playing field Panel3D2: the game's cells, and the window's only tab stop. Arrow keys
// leave it as arrowPressed; modifiers are not looked at and each auto-repeat is a step.
class FieldWidget : public TileGrid {
    Q_OBJECT
public:
    explicit FieldWidget(QWidget* parent);

    // Where cell (x, y) lies inside the panel.
    static QRect cellRect(int index) { return TileGrid::cellRect(index, kInset); }

signals:
    void arrowPressed(Heading heading);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    static constexpr int kInset = look::kCellInset;
    void arrowKey(QKeyEvent* e);
};

// Turns a left press and release over a widget into a click, for labels and pictures alike.
class ClickFilter : public QObject {
    Q_OBJECT
public:
    // Installs a filter on `w` (owned by it) and returns it for connecting `clicked`.
    static ClickFilter* on(QWidget* w);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    using QObject::QObject;
    bool pressed_ = false;
};

// A one-pixel rectangle outline.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    ShapeWidget(const QColor& colour, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor colour_;
};

// Points, lives and level in seven-segment digits, and the quit picture.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent);

    void setDigit(StatusField field, int cell, int number);
    // The Number index a digit cell shows (for the tests and the screenshot checks).
    int digit(StatusField field, int cell) const;
    PictureBox* quitPicture() const { return quitPicture_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::span<PictureBox*> cells(StatusField field);

    std::array<PictureBox*, 5> pointCells_{};
    std::array<PictureBox*, 2> lifeCells_{}, worldCells_{};
    std::array<int, 5> pointDigits_{};
    std::array<int, 2> lifeDigits_{}, worldDigits_{};
    PictureBox* quitPicture_ = nullptr;
};

}  // namespace kemuret::ui
