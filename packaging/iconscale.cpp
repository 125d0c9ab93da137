// SPDX-License-Identifier: GPL-3.0-or-later
// kemuret-iconscale IN SIZE OUT: enlarges a square picture to SIZE x SIZE pixels by a whole
// number, each picture pixel a square of equal pixels (never smoothed), and writes it as PNG.
// kemuret-iconscale --verify SMALL BIG: checks that BIG is SMALL enlarged that way.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

int fail(const char* what, const QString& path)
{
    std::fprintf(stderr, "kemuret-iconscale: %s: %s\n", qPrintable(path), what);
    return 1;
}

QImage load(const QString& path)
{
    QImage img(path);
    return img.isNull() ? img : img.convertToFormat(QImage::Format_ARGB32);
}

int verify(const QString& smallPath, const QString& bigPath)
{
    const QImage small = load(smallPath), big = load(bigPath);
    if (small.isNull())
        return fail("cannot be read", smallPath);
    if (big.isNull())
        return fail("cannot be read", bigPath);
    const int f = big.width() / small.width();
    if (f < 1 || big.width() != f * small.width() || big.height() != f * small.height())
        return fail("is not a whole-number enlargement", bigPath);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            if (big.pixel(x, y) != small.pixel(x / f, y / f))
                return fail("differs from the pixel-for-pixel enlargement", bigPath);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--verify"))
        return verify(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 4) {
        std::fprintf(stderr, "usage: kemuret-iconscale IN SIZE OUT | --verify SMALL BIG\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[3]);
    const int size = std::atoi(argv[2]);
    const QImage img = load(in);
    if (img.isNull())
        return fail("cannot be read", in);
    if (img.width() != img.height() || size < img.width() || size % img.width() != 0)
        return fail("cannot be enlarged to the asked size by a whole number", in);
    if (!img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(out, "PNG"))
        return fail("cannot be written", out);
    return 0;
}
