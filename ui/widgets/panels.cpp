// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/panels.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/paint/pictures.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"

namespace kemuret::ui {

void drawSunkenBorder(QPainter& p, const QRect& r)
{
    // Filled one-pixel rectangles instead of lines: on a scaled screen a line pen would
    // straddle two device pixels.
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    const QColor dark(128, 128, 128), light(255, 255, 255), darker(64, 64, 64), face(192, 192, 192);
    p.fillRect(l, t, w - 1, 1, dark);
    p.fillRect(l, t, 1, h - 1, dark);
    p.fillRect(l, t + h - 1, w, 1, light);
    p.fillRect(l + w - 1, t, 1, h, light);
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
        default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

// ---------------------------------------------------------------- small controls

ClickFilter* ClickFilter::on(QWidget* w)
{
    auto* f = new ClickFilter(w);
    w->installEventFilter(f);
    return f;
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        pressed_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const auto* w = static_cast<QWidget*>(watched);
        const bool click =
            pressed_ && m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint());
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
    const QColor green(0, 255, 0);
    const QFont font = classicFont("MS Sans Serif", 8.25, true);

    auto shape = [&](const char* name, int t) {
        auto* s = new ShapeWidget(green, this);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(twRect(120, t, 1095, 615));
    };
    auto caption = [&](const char* name, const char* text, int t) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(twRect(120, t, 1095, 255));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFont(font);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, green);
        l->setPalette(pal);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    auto digitCell = [&](const QString& name, int l, int t) {
        auto* d = new PictureBox(this);
        d->setObjectName(name);
        d->setGeometry(twRect(l, t, 90, 165));
        d->setPixmap(numberPixmap(0));
        d->setAttribute(Qt::WA_TransparentForMouseEvents);
        return d;
    };

    shape("Shape1", 120);
    caption("Label1", "Punkte", 240);
    for (int i = 0; i < 5; ++i) pnum_[i] = digitCell(QStringLiteral("pnum%1").arg(i), 840 - 120 * i, 480);
    shape("Shape2", 960);
    caption("Label2", "Leben", 1080);
    for (int i = 0; i < 2; ++i) lnum_[i] = digitCell(QStringLiteral("lnum%1").arg(i), 660 - 120 * i, 1320);
    shape("Shape3", 1800);
    caption("Label3", "Level", 1920);
    for (int i = 0; i < 2; ++i) wnum_[i] = digitCell(QStringLiteral("wnum%1").arg(i), 660 - 120 * i, 2160);

    image1_ = new PictureBox(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(twRect(420, 3600, 450, 390));
    image1_->setPixmap(computerPixmap());
}

void StatusPanel::setDigit(StatusField field, int cell, int number)
{
    PictureBox* label = nullptr;
    switch (field) {
        case StatusField::Points:
            label = pnum_[cell];
            pval_[cell] = number;
            break;
        case StatusField::Lives:
            label = lnum_[cell];
            lval_[cell] = number;
            break;
        case StatusField::World:
            label = wnum_[cell];
            wval_[cell] = number;
            break;
    }
    label->setPixmap(numberPixmap(number));
}

int StatusPanel::digit(StatusField field, int cell) const
{
    switch (field) {
        case StatusField::Points: return pval_[cell];
        case StatusField::Lives: return lval_[cell];
        case StatusField::World: return wval_[cell];
    }
    return 0;
}

void StatusPanel::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::black);
    drawSunkenBorder(p, rect());
}

}  // namespace kemuret::ui
