// Numbers on the tools' command lines.
#pragma once

#include <charconv>
#include <string>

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

}  // namespace kemuret::tools
