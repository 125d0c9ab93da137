// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/panels.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/paint/pictures.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/look.h"
#include "ui/widgets/twips.h"

namespace kemuret::ui {

// Paints and drives the two panels of the main window and the small helpers they share.
// FieldWidget keeps Tab from moving the focus and turns arrow keys into arrowPressed. StatusPanel
// builds its frames, captions and digit cells once, from the shared look description; later calls
// of setDigit change a cell's picture and its stored number together, so digit can answer without
// looking at pixels. ClickFilter sits on another widget and turns its mouse events into clicked.
void drawSunkenBorder(QPainter& p, const QRect& r)
{
    // Filled one-pixel rectangles instead of lines: on a scaled screen a line pen would
    // straddle two device pixels.
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    const QColor dark = colour(look::kSunkenOuter), light = colour(look::kSunkenOuterLight);
    const QColor darker = colour(look::kSunkenInner), face = colour(look::kSunkenInnerLight);
    // Dark edges stop one pixel short, so the light ones own the top-right and bottom-left
    // corners. In a 10 by 10 panel at the origin the dark top row covers x 0 to 8, and the light
    // right column takes x 9.
    p.fillRect(l, t, w - 1, 1, dark);
    p.fillRect(l, t, 1, h - 1, dark);
    p.fillRect(l, t + h - 1, w, 1, light);
    p.fillRect(l + w - 1, t, 1, h, light);
    // The inner ring repeats this one pixel further in: there the dark row covers x 1 to 7 and the
    // face column takes x 8.
    p.fillRect(l + 1, t + 1, w - 3, 1, darker);
    p.fillRect(l + 1, t + 1, 1, h - 3, darker);
    p.fillRect(l + 1, t + h - 2, w - 2, 1, face);
    p.fillRect(l + w - 2, t + 1, 1, h - 2, face);
}

// ---------------------------------------------------------------- field

FieldWidget::FieldWidget(QWidget* parent) : TileGrid(kInset, parent)
{
    setObjectName(QStringLiteral("Panel3D2"));
    setFocusPolicy(Qt::StrongFocus);
}

// QWidget::event would use Tab and Backtab to move the focus before keyPressEvent saw them, so
// they are taken here. Other keys go on to keyPressEvent through it.
bool FieldWidget::event(QEvent* e)
{
    // The field is the window's only tab stop: Tab leaves the focus where it is.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void FieldWidget::keyPressEvent(QKeyEvent* e)
{
    arrowKey(e);
}

void FieldWidget::arrowKey(QKeyEvent* e)
{
    switch (e->key()) {
        case Qt::Key_Left: emit arrowPressed(Left); break;
        case Qt::Key_Up: emit arrowPressed(Up); break;
        case Qt::Key_Right: emit arrowPressed(Right); break;
        case Qt::Key_Down: emit arrowPressed(Down); break;
        // Returns before the accept below: QWidget ignores a key it does not use, which lets the
        // parent widget have it.
        default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

// ---------------------------------------------------------------- small controls

ClickFilter* ClickFilter::on(QWidget* w)
{
    // The widget is the filter's parent and deletes it. The filter installed last runs first and
    // swallows presses, so a second one on the same widget would silence the first.
    auto* f = new ClickFilter(w);
    w->installEventFilter(f);
    return f;
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // A press of another button clears the flag, so left down, right down, left up gives no
        // click.
        pressed_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const auto* w = static_cast<QWidget*>(watched);
        // The widget holds the mouse while a button is down, so a release outside it arrives here
        // too and has to be tested against its rectangle.
        const bool click =
            pressed_ && m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint());
        // Cleared before the signal, so that a slot which runs its own event loop starts with no
        // press pending.
        pressed_ = false;
        if (click)
            emit clicked();
        return true;
    }
    return QObject::eventFilter(watched, e);
}

ShapeWidget::ShapeWidget(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Only the four edges are filled; the inside stays unpainted and shows the parent behind it.
void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(0, 0, w, 1, colour_);
    p.fillRect(0, h - 1, w, 1, colour_);
    p.fillRect(0, 0, 1, h, colour_);
    p.fillRect(w - 1, 0, 1, h, colour_);
}

// ---------------------------------------------------------------- status panel

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel3D3"));
    setFocusPolicy(Qt::NoFocus);
    // Within a field the frame is made first, then the caption, then the digits, so later ones lie
    // above earlier ones. Frames, captions and digits let the mouse through to the panel.
    for (const look::DigitField& f : look::digitFields()) {
        auto* frame = new ShapeWidget(colour(look::kGreen), this);
        frame->setObjectName(qs(f.frameName));
        frame->setGeometry(pixelRect(f.frame));
        auto* caption = static_cast<QLabel*>(makeElement(
            this, {look::Element::Kind::Text, f.captionName, f.captionAt, f.caption, look::kCaptionStyle}));
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The cell count from the description must fit the arrays, five for points and two each
        // for lives and world, because the span is indexed unchecked.
        for (int i = 0; i < f.cells; ++i) {
            auto* d = new PictureBox(this);
            d->setObjectName(qs(f.digitName) + QString::number(i));
            d->setGeometry(pixelRect(look::digitRect(f, i)));
            // Picture 0 matches the zeroes the number arrays start with, so digit is right before
            // the first setDigit.
            d->setPixmap(numberPixmap(0));
            d->setAttribute(Qt::WA_TransparentForMouseEvents);
            cells(f.field)[static_cast<std::size_t>(i)] = d;
        }
    }
    quitPicture_ = static_cast<PictureBox*>(makeElement(this, look::kQuitPicture));
}

// Gives the constructor one way to fill the three arrays, whose lengths differ. World leaves the
// switch for the shared return, which gives every path a result.
std::span<PictureBox*> StatusPanel::cells(StatusField field)
{
    switch (field) {
        case StatusField::Points: return pointCells_;
        case StatusField::Lives: return lifeCells_;
        case StatusField::World: break;
    }
    return worldCells_;
}

// The cell index is not checked: 0 to 4 for points, 0 to 1 for lives and world. The number selects
// the picture and is stored as given.
void StatusPanel::setDigit(StatusField field, int cell, int number)
{
    PictureBox* label = nullptr;
    switch (field) {
        case StatusField::Points:
            label = pointCells_[cell];
            pointDigits_[cell] = number;
            break;
        case StatusField::Lives:
            label = lifeCells_[cell];
            lifeDigits_[cell] = number;
            break;
        case StatusField::World:
            label = worldCells_[cell];
            worldDigits_[cell] = number;
            break;
    }
    label->setPixmap(numberPixmap(number));
}

int StatusPanel::digit(StatusField field, int cell) const
{
    switch (field) {
        case StatusField::Points: return pointDigits_[cell];
        case StatusField::Lives: return lifeDigits_[cell];
        case StatusField::World: return worldDigits_[cell];
    }
    return 0;
}

void StatusPanel::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // Only the exposed part is filled. The border is drawn after it, since the fill would cover
    // it.
    p.fillRect(e->rect(), Qt::black);
    drawSunkenBorder(p, rect());
}

}  // namespace kemuret::ui
