// SPDX-License-Identifier: GPL-3.0-or-later
// The field's painter on X11: pictures kept on the X server and copied into the grid's
// window there. A change on screen costs one small request, not a paint, an image upload
// and a wait for the server. Built only with KEMURET_X11.
#pragma once

#include <memory>

#include "ui/paint/fieldpainter.h"

namespace kemuret::ui {

// Null unless the application runs on X11 and the grid's window (created by now) takes
// 32-bit pixels in the order QImage::Format_RGB32 keeps them; Qt then paints the grid.
std::unique_ptr<FieldPainter> x11Painter(TileGrid& grid);

}  // namespace kemuret::ui
