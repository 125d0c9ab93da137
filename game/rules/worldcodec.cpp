// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/worldcodec.h"

#include <algorithm>
#include <charconv>

namespace kemuret {

WorldCodes decodeWorld(std::string_view line)
{
    WorldCodes codes{};
    const std::size_t n = std::min<std::size_t>(line.size(), kCells);
    for (std::size_t i = 0; i < n; ++i) codes[i] = static_cast<std::uint8_t>(charCode(line[i]));
    return codes;
}

WorldCodes decodeForEditor(std::string_view line, bool& emptied)
{
    WorldCodes codes = decodeWorld(line);
    for (auto& c : codes)
        if (c > Stone)
            c = Empty;
    line = line.substr(0, std::min<std::size_t>(line.size(), kCells));
    emptied = std::any_of(line.begin(), line.end(), [](char ch) { return ch < '0' || ch > '7'; });
    return codes;
}

std::string encodeWorld(const WorldCodes& codes)
{
    std::string out(kCells, '0');
    for (std::size_t i = 0; i < codes.size(); ++i)
        out[i] = static_cast<char>('0' + std::min<int>(codes[i], Stone));
    return out;
}

std::string encodeWorlds(const std::vector<WorldCodes>& worlds)
{
    std::string out;
    out.reserve(worlds.size() * (kCells + 2));
    for (const auto& w : worlds) {
        out += encodeWorld(w);
        out += "\r\n";
    }
    return out;
}

std::int16_t tagValue(std::string_view tag)
{
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
    if (tag.size() > 1 && tag.front() == '+' && tag[1] != '-')
        tag.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), v);
    if (tag.empty() || end != tag.data() + tag.size())
        return 0;
    if (ec == std::errc::result_out_of_range)
        return tag.front() == '-' ? std::int16_t{-32768} : std::int16_t{32767};
    return sat16(static_cast<int>(std::clamp<long long>(v, -32768, 32767)));
}

}  // namespace kemuret
