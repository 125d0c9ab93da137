// SPDX-License-Identifier: GPL-3.0-or-later
// Window layouts are designed in twips; 15 twips make one logical pixel.
#pragma once

#include <QRect>

#include "game/look/look.h"

namespace kemuret::ui {

constexpr int tw(int twips)
{
    return look::pixels(twips);
}
inline QRect twRect(int l, int t, int w, int h)
{
    return QRect(tw(l), tw(t), tw(w), tw(h));
}

}  // namespace kemuret::ui
