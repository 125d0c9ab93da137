// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "ui/paint/pictures.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/twips.h"

namespace kemuret::ui {

namespace {

// Builds Qt widgets from the plain records that describe a window. makeElements walks the records
// and makeElement turns each into a label, picture box or button, placed by its converted
// rectangle, with makeText handling the labels and their fonts and colours. setUpWindow applies
// the window's own name, caption, font, background and fixed size, while screenPlace only computes
// a position and leaves moving the window to the caller.
QLabel* makeText(QWidget* parent, const look::Element& e)
{
    const look::Style& s = e.style;
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(qs(e.content));
    label->setFont(fontOf(s));
    const Qt::Alignment align = s.align == look::Align::Centre  ? Qt::AlignHCenter
                                : s.align == look::Align::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    label->setAlignment(align | Qt::AlignTop);
    label->setWordWrap(true);
    // WindowText ink keeps the palette the label already has; of the other inks, White gives white
    // and anything else gives green.
    if (s.ink != look::Ink::WindowText) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour(s.ink == look::Ink::White ? look::kWhite : look::kGreen));
        label->setPalette(pal);
    }
    if (s.opaque) {
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Button);
    }
    label->setGeometry(pixelRect(e.at));
    // A wrapped second line can need a pixel more than its designed height; a transparent,
    // top-aligned label grows downwards, which only saves the descenders.
    const int need = QFontMetrics(label->font())
                         .boundingRect(QRect(0, 0, label->width(), 10000),
                                       int(label->alignment()) | Qt::TextWordWrap, label->text())
                         .height();
    // Measured after font and width are set, since both decide where lines wrap. A label 13 pixels
    // high whose text needs 14 becomes 14 high; an opaque one keeps its height, as its filled
    // background would grow too.
    if (need > label->height() && !s.opaque)
        label->resize(label->width(), need);
    return label;
}

}  // namespace

QRect pixelRect(const look::Rect& r)
{
    return twRect(r.left, r.top, r.width, r.height);
}

QFont fontOf(const look::Style& s)
{
    // Any font value other than SansSerif and Serif ends up as Times New Roman.
    const char* family = s.font == look::Font::SansSerif ? "MS Sans Serif"
                         : s.font == look::Font::Serif   ? "MS Serif"
                                                         : "Times New Roman";
    return classicFont(family, s.points, s.bold, s.underline);
}

QWidget* makeElement(QWidget* parent, const look::Element& e, const QPixmap& helpBar)
{
    // Every kind has to set w, because the object name is assigned through it after the switch.
    QWidget* w = nullptr;
    switch (e.kind) {
        case look::Element::Kind::Text: w = makeText(parent, e); break;
        case look::Element::Kind::Picture:
        case look::Element::Kind::HelpBar: {
            auto* box = new PictureBox(parent);
            box->setPixmap(e.kind == look::Element::Kind::HelpBar ? helpBar : assetPicture(e.content));
            box->setGeometry(pixelRect(e.at));
            w = box;
            break;
        }
        case look::Element::Kind::Button: {
            auto* b = new PushButton(qs(e.content), parent);
            b->setFont(fontOf(e.style));
            b->setGeometry(pixelRect(e.at));
            w = b;
            break;
        }
    }
    w->setObjectName(qs(e.name));
    return w;
}

void makeElements(QWidget* parent, std::span<const look::Element> elements, const QPixmap& helpBar)
{
    // Qt stacks siblings in creation order, so a later element lies over an earlier one where they
    // overlap. The parent owns the widgets.
    for (const look::Element& e : elements) makeElement(parent, e, helpBar);
}

void setUpWindow(QWidget* w, const look::Window& look)
{
    w->setObjectName(qs(look.name));
    w->setWindowTitle(qs(look.caption));
    w->setFont(fontOf(look.font));
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour(look.background));
    w->setPalette(pal);
    w->setFixedSize(tw(look.width), tw(look.height));
}

QPoint screenPlace(const look::Window& look)
{
    return QPoint(tw(look.screenAt.x), tw(look.screenAt.y));
}

}  // namespace kemuret::ui
