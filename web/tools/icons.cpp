// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time converter: the web app's icons from the game's own window icon, each pixel of the
// XPM a whole square of the PNG, so that the installed icon is the same picture, only larger.
//
//   kemuret-web-icons ICON.xpm OUT_DIR SIZE...   (writes OUT_DIR/icon-SIZE.png)
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "web/tools/pictures.h"

namespace {

using kemuret::web::Image;
using kemuret::web::readXpm;

void put32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

void chunk(std::string& out, const char* kind, const std::string& body)
{
    put32(out, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(kind, 4) + body;
    out += typed;
    put32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// An 8-bit RGBA PNG of `img` with each pixel repeated `factor` times both ways.
std::string png(const Image& img, int factor)
{
    const int w = img.width * factor, h = img.height * factor;
    std::string raw;
    raw.reserve(static_cast<std::size_t>(h) * (1 + 4 * static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = img.rgba[static_cast<std::size_t>((y / factor) * img.width + x / factor)];
            put32(raw, c);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot compress");
    packed.resize(packedSize);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, not interlaced
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: kemuret-web-icons ICON.xpm OUT_DIR SIZE...\n";
        return 2;
    }
    try {
        const Image icon = readXpm(argv[1]);
        for (int i = 3; i < argc; ++i) {
            const int size = std::atoi(argv[i]);
            // Only whole multiples: a size the picture does not divide would need smoothing.
            if (size <= 0 || icon.width != icon.height || size % icon.width != 0)
                throw std::runtime_error(std::string("size ") + argv[i] +
                                         " is no whole multiple of the icon");
            const std::string path = std::string(argv[2]) + "/icon-" + std::to_string(size) + ".png";
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << png(icon, size / icon.width);
            file.close();
            if (!file)
                throw std::runtime_error("cannot write " + path);
        }
    } catch (const std::exception& e) {
        std::cerr << "kemuret-web-icons: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
