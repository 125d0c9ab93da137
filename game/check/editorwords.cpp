// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check/editorwords.h"

#include <algorithm>
#include <chrono>

#include "game/check/checkandsave.h"

namespace kemuret::editor {

// Turns the checker's findings into the question asked before a save. saveFindings runs checkWorld
// over the worlds in file order, under a time budget they share, and returns one flat list with
// worlds numbered from 1. unplayableQuestion folds such a list into one line per world. It starts
// a new line whenever the world number changes, so the findings of one world must stand together.
UnplayableQuestion unplayableQuestion(const std::vector<WorldFinding>& findings)
{
    std::vector<std::string> problems;
    int world = -1;
    Severity worst = Severity::Note;
    std::string sentences;
    auto flush = [&] {
        if (world >= 0)
            problems.push_back("Welt " + std::to_string(world) + " (" + severityWord(worst) +
                               "): " + sentences);
    };
    for (const WorldFinding& f : findings) {
        if (f.world != world) {
            flush();
            world = f.world;
            worst = f.severity;
            sentences.clear();
        }
        // Severity runs from Error down to Note, so the smaller value is the worse one: a Warning
        // followed by an Error gives Error.
        worst = std::min(worst, f.severity);
        sentences += (sentences.empty() ? "" : " ") + f.message;
    }
    // No change of world follows the last group, so it is written here; with no findings `world`
    // is still -1 and nothing is added.
    flush();
    constexpr std::size_t kShown = 15;
    auto join = [](auto begin, auto end) {
        std::string out;
        for (auto it = begin; it != end; ++it) out += (out.empty() ? "" : "\n") + *it;
        return out;
    };
    UnplayableQuestion q;
    std::string shown =
        join(problems.begin(), problems.begin() + static_cast<long>(std::min(kShown, problems.size())));
    // With 20 worlds, 15 lines are shown, the text says 5 more follow, and `details` gets all 20.
    if (problems.size() > kShown) {
        shown += "\n… und " + std::to_string(problems.size() - kShown) + " weitere Welten.";
        q.details = join(problems.begin(), problems.end());
    }
    q.text = "Nicht jede Welt ist so spielbar:\n\n" + shown + "\n\nTrotzdem speichern?";
    return q;
}

std::vector<WorldFinding> saveFindings(const std::vector<WorldCodes>& worlds)
{
    // The search gets a short while per world and a few seconds in all: a save must not keep
    // the designer waiting. Worlds after that get only the findings the cells show.
    CheckOptions options;
    options.proofSeconds = 0.2;
    options.proofBytes = std::size_t{8} << 20;
    const auto begun = std::chrono::steady_clock::now();
    std::vector<WorldFinding> findings;
    for (std::size_t n = 0; n < worlds.size(); ++n) {
        // The clock is read only between worlds, so a search under way runs to its own limit. Once
        // off, `prove` stays off for the remaining worlds.
        if (std::chrono::steady_clock::now() - begun > std::chrono::seconds(kSaveProofSeconds))
            options.prove = false;
        for (auto& f : checkWorld(worlds[n], options))
            findings.push_back({static_cast<int>(n + 1), f.severity, message(f)});
    }
    return findings;
}

}  // namespace kemuret::editor
