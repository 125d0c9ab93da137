// SPDX-License-Identifier: GPL-3.0-or-later
// Worlds from a link, for the page: the fragment after "#" decoded by the game's own link
// codec into a world file that the game then plays like any other.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/texts.h"
#include "game/rules/worldcodec.h"
#include "game/share/sharelink.h"

namespace {

using namespace kemuret;

// Where the worlds of the link opened last are played from.
constexpr const char* kLinkFile = "/links/link.gam";

std::string failure;

}  // namespace

extern "C" {

// Writes the link's worlds to kem_link_path(); 0 (nothing written) when the link is broken,
// cut, too long or not one of ours.
EMSCRIPTEN_KEEPALIVE int kem_link_open(const char* fragment)
{
    const auto worlds = share::decodeLink(fragment);
    failure = texts::loadFailure(kLinkFile);
    if (!worlds)
        return 0;
    std::error_code ec;
    std::filesystem::create_directories("/links", ec);
    const std::string bytes = encodeWorlds(*worlds);
    std::FILE* f = std::fopen(kLinkFile, "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written ? 1 : 0;
}

// The link of a world file's worlds as the editor keeps them (a line ends with CR, a CR LF
// counts once); empty when the file holds no world or more than a link may.
EMSCRIPTEN_KEEPALIVE const char* kem_link_of_text(const char* text)
{
    static std::string link;
    std::vector<WorldCodes> worlds;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\r');
        bool emptied = false;
        worlds.push_back(decodeForEditor(rest.substr(0, end), emptied));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
        if (!rest.empty() && rest.front() == '\n')
            rest.remove_prefix(1);
    }
    link = share::encodeLink(worlds);
    return link.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kem_link_path()
{
    return kLinkFile;
}

// The game's load-failure message for a link that kem_link_open refused.
EMSCRIPTEN_KEEPALIVE const char* kem_link_failure()
{
    return failure.c_str();
}
}
