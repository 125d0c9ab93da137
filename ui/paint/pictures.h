// SPDX-License-Identifier: GPL-3.0-or-later
// The picture stores: tile, hero, guard, door and digit pictures, icons.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string_view>

#include "game/rules/tiles.h"

namespace kemuret::ui {

const QPixmap& picture(Picture p);  // every picture a field cell can show, 20 x 20
const QPixmap& blockPixmap(int k);  // block(0..7)
const QPixmap& playerPixmap(int heading);
const QPixmap& waechterPixmap(int heading);
const QPixmap& doorPixmap();
const QPixmap& numberPixmap(int k);  // Number(0) blank, Number(d + 1) the digit d; 6 x 11
const QPixmap& computerPixmap();     // the quit picture, 30 x 26

// Any picture of the resource by file name, e.g. "arrow0.xpm".
QPixmap assetPixmap(const QString& name);
// A picture the game's look names ("victory_face"): its .xpm of the resource.
QPixmap assetPicture(std::string_view name);

QIcon gameIcon();  // the pyramid
QIcon helpIcon();  // the key with "?"

// The seven-segment digit d (0 to 9), or the blank one for -1, drawn from the segment rule.
QImage drawDigit(int d);

}  // namespace kemuret::ui
