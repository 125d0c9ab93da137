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
    // Once more with the right check after it, so that the fuzzer gets past the CRC.
    check(kemuret::share::withCheck(text));
    return 0;
}
