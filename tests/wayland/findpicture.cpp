// SPDX-License-Identifier: GPL-3.0-or-later
// findpicture NEEDLE.png HAYSTACK.png: where NEEDLE lies in HAYSTACK pixel for pixel (colours
// only, not alpha), as "X Y" of its top left corner; exit status 1 when it lies nowhere.
// The compositor's tests find the game's windows in a screenshot of the whole output with it.
#include <QImage>
#include <cstdio>

namespace {

bool at(const QImage& hay, const QImage& needle, int ox, int oy)
{
    for (int y = 0; y < needle.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(hay.constScanLine(oy + y)) + ox;
        const auto* want = reinterpret_cast<const QRgb*>(needle.constScanLine(y));
        for (int x = 0; x < needle.width(); ++x)
            if ((row[x] ^ want[x]) & 0xffffff)
                return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: findpicture NEEDLE.png HAYSTACK.png\n");
        return 2;
    }
    const QImage needle = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage hay = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (needle.isNull() || hay.isNull() || needle.width() == 0 || needle.height() == 0) {
        std::fprintf(stderr, "findpicture: %s or %s cannot be read\n", argv[1], argv[2]);
        return 2;
    }
    for (int y = 0; y + needle.height() <= hay.height(); ++y)
        for (int x = 0; x + needle.width() <= hay.width(); ++x)
            if (at(hay, needle, x, y)) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
    return 1;
}
