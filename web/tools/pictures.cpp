// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time converter: decodes the game's XPM pictures and draws the seven-segment digits,
// and writes them as one script of palettes and pixel strings, so that the page never has to
// read XPM nor ask the browser to decode pictures. Every colour is taken as the XPM states it.
//
// The pictures are those game/look names, and the digits.
//
//   kemuret-web-pictures ASSETS_DIR OUT.js
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/look/look.h"
#include "web/tools/pictures.h"

namespace {

using kemuret::web::digit;
using kemuret::web::Image;
using kemuret::web::readXpm;

// Printable characters that need no escaping in a JavaScript string: one per palette entry.
const std::string kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&()*+,-./:;<=>?@[]^_`{|}~";

void writePicture(std::ostream& out, const std::string& name, const Image& img)
{
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, std::size_t> index;
    std::string pixels;
    for (std::uint32_t c : img.rgba) {
        auto it = index.find(c);
        if (it == index.end()) {
            if (palette.size() == kAlphabet.size())
                throw std::runtime_error(name + ": too many colours");
            it = index.emplace(c, palette.size()).first;
            palette.push_back(c);
        }
        pixels += kAlphabet[it->second];
    }
    out << "  \"" << name << "\": [" << img.width << ", " << img.height << ", [";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(palette[i]));
        out << (i ? ", " : "") << hex;
    }
    out << "],\n    \"" << pixels << "\"],\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kemuret-web-pictures ASSETS_DIR OUT.js\n";
        return 2;
    }
    const std::string assets = argv[1];
    std::vector<std::string> names;
    for (std::string_view n : kemuret::look::pictureFiles()) names.emplace_back(n);

    std::ostringstream out;
    out << "// SPDX-License-Identifier: GPL-3.0-or-later\n"
           "// Made by kemuret-web-pictures from assets/*.xpm; not to be edited.\n"
           "// name: [width, height, palette of 0xRRGGBBAA, one character per pixel]\n"
           "export const alphabet = \""
        << kAlphabet << "\";\nexport const pictures = {\n";
    std::string current;
    try {
        for (const std::string& n : names) {
            current = n + ".xpm";
            writePicture(out, n, readXpm(assets + "/" + current));
        }
        current = "digits";
        for (int k = 0; k < kemuret::look::kDigitPictures; ++k)
            writePicture(out, std::string(kemuret::look::digitPicture(k)), digit(k - 1));
    } catch (const std::exception& e) {
        std::cerr << "kemuret-web-pictures: " << current << ": " << e.what() << "\n";
        return 1;
    }
    out << "};\n";
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        std::cerr << "kemuret-web-pictures: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
