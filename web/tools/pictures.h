// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's pictures, made at build time: an XPM reader of our own (colours exactly as
// the file states them) and the seven-segment digits as the desktop game draws them.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kemuret::web {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA, row by row
};

// The quoted strings of an XPM file, in order.
inline std::vector<std::string> xpmStrings(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated comment");
            i = end + 2;
        } else if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated string");
            out.push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw std::runtime_error(std::string("not a hex digit: ") + c);
}

// "#RGB", "#RRGGBB", "#RRRRGGGGBBBB" or "None"; names are refused rather than guessed.
inline std::uint32_t parseColour(const std::string& text)
{
    if (text == "None" || text == "none")
        return 0;
    if (text.size() < 4 || text[0] != '#' || (text.size() - 1) % 3 != 0)
        throw std::runtime_error("colour not understood: " + text);
    const std::size_t n = (text.size() - 1) / 3;
    std::uint32_t out = 0xff;
    for (int channel = 0; channel < 3; ++channel) {
        // The top 8 bits of each channel; one hex digit is repeated (#F00 is #FF0000).
        const std::size_t at = 1 + static_cast<std::size_t>(channel) * n;
        int v = hexValue(text[at]) * 16 + hexValue(n >= 2 ? text[at + 1] : text[at]);
        out |= static_cast<std::uint32_t>(v) << (24 - 8 * channel);
    }
    return out;
}

inline Image readXpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::stringstream all;
    all << in.rdbuf();
    const std::vector<std::string> s = xpmStrings(all.str());
    if (s.empty())
        throw std::runtime_error("no XPM strings");
    Image img;
    int colours = 0, cpp = 0;
    std::istringstream head(s[0]);
    if (!(head >> img.width >> img.height >> colours >> cpp) || img.width <= 0 || img.height <= 0 ||
        colours <= 0 || cpp <= 0)
        throw std::runtime_error("bad XPM header");
    if (s.size() < static_cast<std::size_t>(1 + colours + img.height))
        throw std::runtime_error("XPM too short");

    std::map<std::string, std::uint32_t> table;
    for (int c = 0; c < colours; ++c) {
        const std::string& line = s[static_cast<std::size_t>(1 + c)];
        if (line.size() < static_cast<std::size_t>(cpp))
            throw std::runtime_error("bad colour line");
        const std::string key = line.substr(0, static_cast<std::size_t>(cpp));
        // After the key: pairs of a context letter and a colour; the colour visual "c" counts.
        std::istringstream rest(line.substr(static_cast<std::size_t>(cpp)));
        std::vector<std::string> words;
        for (std::string w; rest >> w;) words.push_back(w);
        bool found = false;
        for (std::size_t w = 0; w + 1 < words.size(); w += 2) {
            if (words[w] == "c") {
                table[key] = parseColour(words[w + 1]);
                found = true;
                break;
            }
        }
        if (!found)
            throw std::runtime_error("no colour for key '" + key + "'");
    }
    for (int y = 0; y < img.height; ++y) {
        const std::string& row = s[static_cast<std::size_t>(1 + colours + y)];
        if (row.size() != static_cast<std::size_t>(img.width * cpp))
            throw std::runtime_error("row " + std::to_string(y) + " has the wrong length");
        for (int x = 0; x < img.width; ++x) {
            const auto it =
                table.find(row.substr(static_cast<std::size_t>(x * cpp), static_cast<std::size_t>(cpp)));
            if (it == table.end())
                throw std::runtime_error("pixel with an unknown key");
            img.rgba.push_back(it->second);
        }
    }
    return img;
}

// The seven-segment digit d (0 to 9), or the blank one for -1: lit segments bright green,
// unlit ones dark green, the corners black, as the desktop game draws them.
inline Image digit(int d)
{
    static const char* const lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const std::string segs = d >= 0 ? lit[d] : "";
    Image img;
    img.width = 6;
    img.height = 11;
    img.rgba.assign(66, 0x000000ff);
    auto set = [&](int x, int y, char seg) {
        img.rgba[static_cast<std::size_t>(y * 6 + x)] =
            segs.find(seg) != std::string::npos ? 0x00ff00ff : 0x006500ff;
    };
    for (int x = 1; x <= 4; ++x) {
        set(x, 0, 'a');
        set(x, 5, 'g');
        set(x, 10, 'd');
    }
    for (int y = 1; y <= 4; ++y) {
        set(0, y, 'f');
        set(5, y, 'b');
    }
    for (int y = 6; y <= 9; ++y) {
        set(0, y, 'e');
        set(5, y, 'c');
    }
    return img;
}

}  // namespace kemuret::web
