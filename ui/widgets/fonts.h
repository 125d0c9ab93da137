// SPDX-License-Identifier: GPL-3.0-or-later
// The classic dialog fonts, asked for by name, with metric-compatible fallbacks.
#pragma once

#include <QFont>

namespace kemuret::ui {

// `family` is "MS Sans Serif", "MS Serif" or "Times New Roman"; sizes in points at 96 dpi.
QFont classicFont(const char* family, double points, bool bold, bool underline = false);

}  // namespace kemuret::ui
