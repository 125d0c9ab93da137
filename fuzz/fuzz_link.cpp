// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a link's fragment: the decoder refuses it or gives worlds that the encoder writes
// back as a link of the same worlds; it never reads past the text, loops or runs out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/share/sharelink.h"

namespace {

// The input once as it is and once with the right check after it, so that the fuzzer gets
// past the CRC to the bits behind it.
std::string signedText(std::string_view body)
{
    std::uint32_t crc = 0xB704CE;
    for (const char c : body) {
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
    }
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out(body);
    for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(crc >> shift) & 63];
    return out;
}

void check(std::string_view text)
{
    const auto worlds = kemuret::share::decodeLink(text);
    if (!worlds)
        return;
    if (worlds->empty() || worlds->size() > kemuret::share::kMaxWorlds)
        std::abort();
    for (const auto& w : *worlds)
        for (const std::uint8_t c : w)
            if (c > 7)
                std::abort();
    if (kemuret::share::decodeLink(kemuret::share::encodeLink(*worlds)) != worlds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text);
    check(signedText(text));
    return 0;
}
