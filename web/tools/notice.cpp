// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time writer of the web page's licence notice: the desktop game's words
// (game/rules/licence.h) as HTML, with the link to the source archive beside the page.
//
//   kemuret-web-notice > notice.html
//   kemuret-web-notice --archive       the archive's name
#include <cstdio>
#include <string>
#include <string_view>

#include "game/rules/licence.h"

namespace {

std::string html(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace kemuret::licence;
    std::string out;
    if (argc == 2 && std::string_view(argv[1]) == "--archive") {
        out = std::string(kSourceArchive) + "\n";
        return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    for (const std::string_view paragraph : {kCopyright, kFreeSoftware, kNoWarranty})
        out += "<p>" + html(paragraph) + "</p>\n";
    out += "<p>" + html(kSourceWeb) + " <a href=\"" + html(kSourceArchive) + "\" download>" +
           html(kSourceArchive) + "</a></p>\n";
    return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
