// SPDX-License-Identifier: GPL-3.0-or-later
// The bridges' answers to the page, as JSON texts whose names the page reads: one writer of
// texts and of what follows an outcome, for the game's bridge and the editor's test-play.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "game/rules/followup.h"

namespace kemuret::web {

inline std::string jsonText(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;  // UTF-8 passes as it is
        }
    }
    return out + "\"";
}

inline const char* flag(bool b)
{
    return b ? "true" : "false";
}

// "{"followUps": [...], "paused": ...": what the page shows after a command, in order; the
// caller may add names before it closes the brace.
inline std::string followUpsJson(const Outcome& o, bool paused)
{
    std::string out = "{\"followUps\": [";
    bool first = true;
    for (const FollowUp& f : followUps(o)) {
        out += first ? "" : ", ";
        first = false;
        if (f.kind == FollowUp::Kind::VictoryWindow)
            out += "{\"show\": \"victory\"}";
        else
            out += "{\"show\": \"box\", \"text\": " + jsonText(f.text) +
                   ", \"continuesGame\": " + flag(f.continuesGame) + "}";
    }
    return out + "], \"paused\": " + flag(paused);
}

}  // namespace kemuret::web
