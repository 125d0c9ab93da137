// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers from the command line, taken only when the whole argument is one.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace kemuret::tools {

// A whole number in [low, high], nothing else around it.
inline bool wholeNumber(const std::string& text, long low, long high, long& out)
{
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return false;
    out = v;
    return true;
}

// A finite decimal number in [low, high] written as digits with at most one point, read as
// wholeNumber reads: no blanks, no sign before it, no hexadecimal, no exponent.
inline bool decimal(const std::string& text, double low, double high, double& out)
{
    double v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < low || v > high)
        return false;
    out = v;
    return true;
}

}  // namespace kemuret::tools
