// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets made from the game's shared description of its windows (game/look).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <span>
#include <string_view>

#include "game/look/look.h"

class QWidget;

namespace kemuret::ui {

inline QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline QColor colour(look::Colour c)
{
    return QColor(c.r, c.g, c.b);
}
QRect pixelRect(const look::Rect& r);
QFont fontOf(const look::Style& s);

// One control of a window or page as a widget of `parent`: a label, a picture or a button
// (a look::Element::Kind::HelpBar shows the picture `helpBar`).
QWidget* makeElement(QWidget* parent, const look::Element& e, const QPixmap& helpBar = {});
// All of a window's or page's controls, in order (the last one made lies on top).
void makeElements(QWidget* parent, std::span<const look::Element> elements, const QPixmap& helpBar = {});
// A window's name, caption, background, font and fixed size.
void setUpWindow(QWidget* w, const look::Window& look);
// Where its client area opens on the game's screen, in pixels.
QPoint screenPlace(const look::Window& look);

}  // namespace kemuret::ui
