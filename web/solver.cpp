// SPDX-License-Identifier: GPL-3.0-or-later
// The solver as the page's worker calls it: one search of one world, its answer as JSON with
// the words of the desktop's "Lösbar?" window. It runs in a Web Worker of its own, so that a
// search never holds up the game; the page cancels it by ending the worker.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "game/solver/solver.h"
#include "game/solver/solver_texts.h"

namespace {

using namespace kemuret;

const char* verdictName(solver::Verdict v)
{
    switch (v) {
        case solver::Verdict::Won: return "won";
        case solver::Verdict::NoWin: return "noWin";
        case solver::Verdict::DoesNotLoad: return "doesNotLoad";
        case solver::Verdict::Unknown: break;
    }
    return "unknown";
}

std::string json(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string answer;

}  // namespace

// Progress goes to whoever listens: the worker passes it on to the page.
EM_JS(void, report_progress, (const char* text, double bytes), {
    if (Module.onProgress)
        Module.onProgress(UTF8ToString(text), bytes);
});

extern "C" {

// Searches world `line` (300 codes) as the desktop's "Lösbar?" does (with `fewest`: as
// `kemuret-solve --fewest`; with `forgiveness`, how late a step may come), reporting progress
// now and then to Module.onProgress.
EMSCRIPTEN_KEEPALIVE const char* kem_solve(const char* line, int world, int fewest, int forgiveness)
{
    solver::Options o;
    if (fewest)
        o.goal = solver::Goal::Fewest;
    double reported = -1;
    o.limits.progress = [&reported](const solver::Progress& p) {
        if (p.seconds - reported < 0.1)
            return;
        reported = p.seconds;
        const std::string text = solver::progressText(p);
        report_progress(text.c_str(), static_cast<double>(p.bytes));
    };
    const std::string text(line);
    const solver::Result r = solver::solve(text, o);
    const solver::Forgiveness f = r.verdict == solver::Verdict::Won && forgiveness
                                      ? solver::forgiveness(text, r.recording, o)
                                      : solver::Forgiveness{};
    answer = "{\"verdict\":\"" + std::string(verdictName(r.verdict)) + "\"" +
             ",\"describe\":" + json(solver::describe(r)) + ",\"ticks\":" + std::to_string(r.ticks) +
             ",\"steps\":" + std::to_string(r.steps) + ",\"fewest\":" + (r.fewest ? "true" : "false") +
             ",\"recording\":" + json(r.recording) + ",\"memory\":" + std::to_string(o.limits.memoryBytes) +
             ",\"title\":" + json(solver::searchTitle(world, false)) +
             ",\"searched\":" + json(solver::searchedText(r)) +
             ",\"text\":" + json(solver::verdictText(r, f, false)) +
             ",\"changedText\":" + json(solver::verdictText(r, f, true)) + "}";
    return answer.c_str();
}

// The window's fixed words: its caption, its buttons and what it says while it searches.
EMSCRIPTEN_KEEPALIVE const char* kem_solve_words(int world)
{
    answer = "{\"caption\":" + json(solver::searchCaption(world)) +
             ",\"running\":" + json(solver::searchTitle(world, true)) +
             ",\"solve\":" + json(std::string(solver::kSolveTitle)) +
             ",\"cancel\":" + json(std::string(solver::kCancelSearch)) +
             ",\"show\":" + json(std::string(solver::kShowWin)) +
             ",\"close\":" + json(std::string(solver::kCloseSearch)) +
             ",\"memoryTip\":" + json(std::string(solver::kMemoryTip)) +
             ",\"memory\":" + std::to_string(solver::Options{}.limits.memoryBytes) + "}";
    return answer.c_str();
}
}
