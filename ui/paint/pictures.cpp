// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/paint/pictures.h"

#include <QImage>
#include <QPainter>
#include <array>
#include <vector>

#include "game/look/look.h"

namespace kemuret::ui {

// A missing picture is not fatal: it leaves a warning in the log, and the caller gets a null
// pixmap.
QPixmap assetPixmap(const QString& name)
{
    QPixmap p(QStringLiteral(":/") + name);
    if (p.isNull())
        qWarning("kemuret: picture %s is missing", qPrintable(name));
    return p;
}

namespace {

// The pictures are loaded on the first call, not at program start, because a QPixmap needs the
// application object to exist. The vector never changes afterwards, so references into it stay
// valid.
const std::vector<QPixmap>& fieldPictures()
{
    static const std::vector<QPixmap> pics = [] {
        std::vector<QPixmap> v;
        for (int id = 0; id < kPictureCount; ++id) v.push_back(assetPicture(look::pictureFile(Picture(id))));
        return v;
    }();
    return pics;
}

}  // namespace

// "victory_face" becomes "victory_face.xpm" here and ":/victory_face.xpm" in assetPixmap.
QPixmap assetPicture(std::string_view name)
{
    return assetPixmap(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                       QStringLiteral(".xpm"));
}

const QPixmap& picture(Picture p)
{
    // The index is not checked: ids run from 0 to kPictureCount - 1, in the order the store was
    // filled.
    return fieldPictures()[pictureId(p)];
}
const QPixmap& blockPixmap(int k)
{
    return picture(block(k));
}
const QPixmap& playerPixmap(int heading)
{
    return picture(heroPicture(heading));
}
const QPixmap& waechterPixmap(int heading)
{
    return picture(guardPicture(heading));
}
const QPixmap& doorPixmap()
{
    return picture(Picture::DoorOpen);
}

// `d` must lie between -1 and 9, since a larger value would read past the table. Unlit segments
// are drawn in dark green, so a blank digit still shows all seven.
QImage drawDigit(int d)
{
    // Segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
    static constexpr std::array<const char*, 10> lit = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const QColor on(0, 255, 0), off(0, 101, 0);
    QImage img(6, 11, QImage::Format_RGB32);
    img.fill(Qt::black);
    // For 1 the string is "bc", which lights only the right column, rows 1 to 4 and 6 to 9. For -1
    // it is empty and nothing is lit.
    const QString segs = d >= 0 ? QString::fromLatin1(lit[d]) : QString();
    auto colour = [&](char s) { return segs.contains(QLatin1Char(s)) ? on : off; };
    // The bars fill columns 1 to 4 and the uprights skip rows 0, 5 and 10, so no two segments
    // share a pixel and the corners stay black.
    for (int x = 1; x <= 4; ++x) {
        img.setPixelColor(x, 0, colour('a'));
        img.setPixelColor(x, 5, colour('g'));
        img.setPixelColor(x, 10, colour('d'));
    }
    for (int y = 1; y <= 4; ++y) {
        img.setPixelColor(0, y, colour('f'));
        img.setPixelColor(5, y, colour('b'));
    }
    for (int y = 6; y <= 9; ++y) {
        img.setPixelColor(0, y, colour('e'));
        img.setPixelColor(5, y, colour('c'));
    }
    return img;
}

// The index is one above the digit: 0 gives drawDigit(-1), the blank, and 8 gives the digit 7. `k`
// must lie between 0 and 10.
const QPixmap& numberPixmap(int k)
{
    static const std::vector<QPixmap> numbers = [] {
        std::vector<QPixmap> v;
        for (int i = 0; i <= 10; ++i) v.push_back(QPixmap::fromImage(drawDigit(i - 1)));
        return v;
    }();
    return numbers[static_cast<std::size_t>(k)];
}

const QPixmap& computerPixmap()
{
    static const QPixmap p = assetPicture(look::kQuitPicture.content);
    return p;
}

// The icon is built anew on each call, unlike the pixmaps above, which are kept.
QIcon gameIcon()
{
    return QIcon(assetPicture(look::kGameIcon));
}
QIcon helpIcon()
{
    return QIcon(assetPicture(look::kHelpIcon));
}

}  // namespace kemuret::ui
