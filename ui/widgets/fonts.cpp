// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/fonts.h"

#include <QStringList>
#include <cmath>

namespace kemuret::ui {

namespace {
// Turns a classic family name and a point size into a QFont that falls back to replacement
// families when the named one is not installed. The substitutions are registered once, before the
// first font is built.
void installSubstitutions()
{
    static const bool done = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arimo", "DejaVu Sans"});
        QFont::insertSubstitutions("MS Serif", {"Liberation Serif", "Tinos", "DejaVu Serif"});
        QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif"});
        return true;
    }();
    (void)done;
}
}  // namespace

// At 96 dpi a point is 96/72 pixels, rounded to the nearest whole: 8 points give 10.67, so 11
// pixels.
QFont classicFont(const char* family, double points, bool bold, bool underline)
{
    installSubstitutions();
    QFont f(QString::fromLatin1(family));
    f.setStyleHint(QString::fromLatin1(family) == QLatin1String("MS Sans Serif") ? QFont::SansSerif
                                                                                 : QFont::Serif);
    // Pixel sizes keep the layout the same whatever dpi the system reports.
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

}  // namespace kemuret::ui
