// SPDX-License-Identifier: GPL-3.0-or-later
// kemuret-shotcheck [--scale N] [--guards G] SHOT.png WORLDFILE [WORLD]: finds the playing
// field of world WORLD (1 by default) of WORLDFILE in a screenshot, every picture pixel drawn
// as an N x N square. Guards walk on their own, so a cell that starts empty or with a guard
// may show the empty picture or any guard picture; every other cell must show its tile
// exactly. The level display to the right of the field must show the world number. With
// --guards, exactly G cells show a guard: a guard left behind where it walked off is one too
// many.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/tiles.h"
#include "game/rules/worldcodec.h"
#include "ui/paint/pictures.h"

namespace {

constexpr int kCell = 20;

QImage onBlack(const QPixmap& p)
{
    QImage img(kCell, kCell, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter painter(&img);
    painter.drawPixmap(0, 0, p);
    return img;
}

struct Cell {
    std::vector<QImage> allowed;  // the pictures this cell may show
};

// Whether `pic`, each pixel an s x s square, lies at (ox, oy) in the screenshot.
bool matches(const QImage& shot, int ox, int oy, int s, const QImage& pic)
{
    if (ox + pic.width() * s > shot.width() || oy + pic.height() * s > shot.height())
        return false;
    for (int y = 0; y < pic.height() * s; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(oy + y));
        const auto* want = reinterpret_cast<const QRgb*>(pic.constScanLine(y / s));
        for (int x = 0; x < pic.width() * s; ++x)
            if ((row[ox + x] & 0xffffff) != (want[x / s] & 0xffffff))
                return false;
    }
    return true;
}

// The two digit cells of the level display: tens (blank below 10) and units, 8 pixels apart.
QImage levelDigits(int world)
{
    QImage img(14, 11, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.drawImage(0, 0, kemuret::ui::drawDigit(world >= 10 ? world / 10 % 10 : -1));
    p.drawImage(8, 0, kemuret::ui::drawDigit(world % 10));
    return img;
}

bool levelShown(const QImage& shot, int fromX, int s, int world)
{
    const QImage digits = levelDigits(world);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = fromX; x < shot.width(); ++x)
            if (matches(shot, x, y, s, digits))
                return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    int scale = 1;
    int guards = -1;  // not counted
    if (args.size() >= 2 && args[0] == QLatin1String("--scale")) {
        scale = args[1].toInt();
        args = args.mid(2);
    }
    if (args.size() >= 2 && args[0] == QLatin1String("--guards")) {
        bool number = false;
        guards = args[1].toInt(&number);
        if (!number)
            guards = -2;
        args = args.mid(2);
    }
    if (scale < 1 || guards < -1 || args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr,
                     "usage: kemuret-shotcheck [--scale N] [--guards G] SHOT.png WORLDFILE [WORLD]\n");
        return 2;
    }
    const int world = args.size() == 3 ? args[2].toInt() : 1;

    const QImage shot = QImage(args[0]).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "kemuret-shotcheck: %s cannot be read\n", qPrintable(args[0]));
        return 2;
    }
    std::vector<kemuret::WorldLine> lines;
    std::string error;
    if (!kemuret::readWorldFile(args[1].toStdString(), kemuret::WorldFileReader::LineEnds::Cr, lines,
                                error) ||
        world < 1 || static_cast<std::size_t>(world) > lines.size()) {
        std::fprintf(stderr, "kemuret-shotcheck: no world %d in %s %s\n", world, qPrintable(args[1]),
                     error.c_str());
        return 2;
    }

    std::array<QImage, 8> block;
    for (int k = 0; k < 8; ++k) block[k] = onBlack(kemuret::ui::blockPixmap(k));
    std::vector<QImage> walkers{block[kemuret::Empty], block[kemuret::Guard]};
    for (int h = 0; h < 4; ++h) walkers.push_back(onBlack(kemuret::ui::waechterPixmap(h)));

    const kemuret::WorldCodes codes = kemuret::decodeWorld(lines[static_cast<std::size_t>(world - 1)].text);
    std::vector<Cell> cells(kemuret::kCells);
    int anchor = -1;  // a cell that cannot change, to try first
    for (int i = 0; i < kemuret::kCells; ++i) {
        const int code = codes[static_cast<std::size_t>(i)];
        if (code == kemuret::Empty || code == kemuret::Guard) {
            cells[i].allowed = walkers;
        } else {
            cells[i].allowed = {block[code & 7]};
            if (anchor < 0)
                anchor = i;
        }
    }
    if (anchor < 0)
        anchor = 0;

    const int fw = kemuret::kColumns * kCell * scale, fh = kemuret::kRows * kCell * scale;
    for (int oy = 0; oy + fh <= shot.height(); ++oy) {
        for (int ox = 0; ox + fw <= shot.width(); ++ox) {
            bool ok = true;
            for (int n = -1; ok && n < kemuret::kCells; ++n) {
                const int i = n < 0 ? anchor : n;
                const int cx = ox + (i % kemuret::kColumns) * kCell * scale;
                const int cy = oy + (i / kemuret::kColumns) * kCell * scale;
                ok = false;
                for (const QImage& pic : cells[i].allowed)
                    if (matches(shot, cx, cy, scale, pic)) {
                        ok = true;
                        break;
                    }
            }
            if (!ok)
                continue;
            if (guards >= 0) {
                int shown = 0;
                for (int i = 0; i < kemuret::kCells; ++i) {
                    const int cx = ox + (i % kemuret::kColumns) * kCell * scale;
                    const int cy = oy + (i / kemuret::kColumns) * kCell * scale;
                    for (std::size_t k = 1; k < walkers.size(); ++k)
                        if (matches(shot, cx, cy, scale, walkers[k])) {
                            ++shown;
                            break;
                        }
                }
                if (shown != guards) {
                    std::fprintf(stderr, "kemuret-shotcheck: world %d shows %d guards, not %d\n", world,
                                 shown, guards);
                    return 1;
                }
            }
            if (!levelShown(shot, ox + fw, scale, world)) {
                std::fprintf(
                    stderr, "kemuret-shotcheck: the field of world %d is shown, but not its number\n", world);
                return 1;
            }
            std::printf("world %d found at (%d, %d), scale %d\n", world, ox, oy, scale);
            return 0;
        }
    }
    std::fprintf(stderr, "kemuret-shotcheck: world %d is not shown in %s at scale %d\n", world,
                 qPrintable(args[0]), scale);
    return 1;
}
