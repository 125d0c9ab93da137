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
#include "web/answer.h"

namespace {

using namespace kemuret;

// Where the worlds of the link opened last are played from.
constexpr const char* kLinkFile = "/links/link.gam";

}  // namespace

extern "C" {

// Writes the link's worlds where the game plays them from. {"opened": true, "path": ...}, or,
// when the link is broken, cut, too long or not one of ours (nothing written),
// {"opened": false, "failure": the game's load-failure message}.
EMSCRIPTEN_KEEPALIVE const char* kem_link_open(const char* fragment)
{
    static std::string answer;
    const auto worlds = share::decodeLink(fragment);
    bool written = false;
    if (worlds) {
        std::error_code ec;
        std::filesystem::create_directories("/links", ec);
        const std::string bytes = encodeWorlds(*worlds);
        if (std::FILE* f = std::fopen(kLinkFile, "wb")) {
            written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            written = std::fclose(f) == 0 && written;
        }
    }
    answer = written
                 ? "{\"opened\": true, \"path\": " + web::jsonText(kLinkFile) + "}"
                 : "{\"opened\": false, \"failure\": " + web::jsonText(texts::loadFailure(kLinkFile)) + "}";
    return answer.c_str();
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
}
