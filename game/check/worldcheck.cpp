// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check/worldcheck.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "game/rules/texts.h"
#include "game/solver/solver_field.h"

namespace kemuret {

namespace {

// What the search proves about a world, kept for the next time the same world is checked:
// the editor checks every world at every save, and a file may hold one world many times.
class ProofCache {
public:
    // Hands out a copy made under the lock, so a later clear by another thread cannot touch what
    // the caller holds.
    bool find(const std::string& key, std::vector<Finding>& out)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = cache_.find(key);
        if (it == cache_.end())
            return false;
        out = it->second;
        return true;
    }
    void keep(const std::string& key, const std::vector<Finding>& findings)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Everything goes at once, not just the oldest entry: with 512 entries held, the next keep
        // starts from an empty map. Only time is lost, since a missing entry is searched again.
        if (cache_.size() >= 512)
            cache_.clear();  // bounded, so that a huge file takes no more memory than a small one
        cache_[key] = findings;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::vector<Finding>> cache_;
};

// One cache for the whole process, built at the first call; C++ makes that first construction safe
// between threads, and the mutex covers the use after it.
ProofCache& proofCache()
{
    static ProofCache cache;
    return cache;
}

// Fills only the grade, kind and count; `at`, `characters` and `result` keep their defaults, so
// kinds whose sentence needs those must set them afterwards.
Finding counting(Severity severity, Finding::Kind kind, std::size_t count)
{
    Finding f;
    f.severity = severity;
    f.kind = kind;
    f.count = count;
    return f;
}

// The tick travels in `count`, and message() turns it back into the ticks of a solver reason.
Finding caughtFinding(int tick)
{
    return counting(Severity::Warning, Finding::CaughtBeforeFirstStep, static_cast<std::size_t>(tick));
}

// Runs the solver on one world and translates its verdict into at most one finding. Without
// `solve` it reports only what counts against the world; a win or an open result then gives an
// empty list.
std::vector<Finding> searchFindings(const WorldCodes& codes, const CheckOptions& options)
{
    solver::Options o;
    // A full solve takes the caller's limits and player; a proof starts from the solver's defaults
    // and narrows only memory and time. The reaction set below overrides both, so that the search
    // and addCatch judge the same player.
    if (options.solve) {
        o = options.solveOptions;
    } else {
        o.limits.memoryBytes = options.proofBytes;
        o.limits.seconds = options.proofSeconds;
    }
    o.player.reaction = options.reaction;
    const std::string line = encodeWorld(codes);
    // The key must hold each option that can change the findings, or a check with other limits
    // would get the wrong answer. The mode letter is needed even with equal limits: a won world
    // gives a note under "s" and nothing under "p". An option newly passed to the solver from here
    // belongs in the key too.
    const std::string key = line + (options.solve ? "s" : "p") + std::to_string(o.player.reaction) + "/" +
                            std::to_string(o.player.perTick) + "/" + std::to_string(o.player.pace) + "/" +
                            std::to_string(o.limits.memoryBytes) + "/" + std::to_string(o.limits.seconds) +
                            (o.goal == solver::Goal::Fewest ? "f" : "a");
    std::vector<Finding> found;
    if (proofCache().find(key, found))
        return found;
    // The cache's lock is not held while the solver runs, so other threads can look up worlds
    // meanwhile.
    const solver::Result r = solver::solve(line, o);
    auto add = [&](Severity severity, Finding::Kind kind) {
        Finding f;
        f.severity = severity;
        f.kind = kind;
        f.result = r;
        f.result.recording.clear();  // not said, not kept
        found.push_back(std::move(f));
    };
    // A world without a win gets one finding: the early catch under its own kind where that is the
    // reason, so that addCatch recognises it and does not say it again, otherwise the general one
    // with the solver's reason.
    switch (r.verdict) {
        case solver::Verdict::NoWin:
            if (r.reason.kind == solver::Reason::CaughtBeforeFirstStep)
                found.push_back(caughtFinding(r.reason.ticks));
            else
                add(Severity::Warning, Finding::Unwinnable);
            break;
        case solver::Verdict::Won:
            if (options.solve)
                add(Severity::Note, Finding::Winnable);
            break;
        case solver::Verdict::Unknown:
            if (options.solve)
                add(Severity::Note, Finding::Undecided);
            break;
        case solver::Verdict::DoesNotLoad: add(Severity::Error, Finding::DoesNotLoad); break;
    }
    // Empty lists are kept as well, so a world with nothing to report is not searched again. The
    // same goes for an undecided one: it is tried anew only when the key changes, for example by a
    // larger time limit, or after the cache was cleared.
    proofCache().keep(key, found);
    return found;
}

// A catch before the first step is unfair whatever else is wrong; it is said once.
void addCatch(const WorldCodes& codes, const CheckOptions& options, std::vector<Finding>& problems)
{
    // Zero or less means that no guard catches him. This asks the solver directly instead of
    // reading the search's findings, because checkWorld also calls it for worlds whose other
    // faults ruled out a search.
    const int tick = solver::caughtBeforeFirstStep(encodeWorld(codes), options.reaction);
    if (tick <= 0)
        return;
    if (std::none_of(problems.begin(), problems.end(),
                     [](const Finding& f) { return f.kind == Finding::CaughtBeforeFirstStep; }))
        problems.push_back(caughtFinding(tick));
}

}  // namespace

std::string message(const Finding& f)
{
    using texts::counted;
    const std::string n = std::to_string(f.count);
    switch (f.kind) {
        case Finding::NoHero: return "Kein Held.";
        case Finding::Heroes: return n + " Helden; das Spiel nimmt den letzten.";
        case Finding::NoDoor: return "Keine Tür.";
        case Finding::Doors: return n + " Türen; nur die letzte geht auf.";
        case Finding::NoCoin: return "Keine Münze; die Tür geht nie auf.";
        case Finding::TooManyGuards:
            return n + " Wächter, höchstens " + std::to_string(kMaxGuards) +
                   " sind erlaubt; das Spiel lädt die Welt nicht.";
        case Finding::CoinsOutOfReach:
            return f.count == 1 ? "1 Münze ist für den Helden nicht erreichbar."
                                : n + " Münzen sind für den Helden nicht erreichbar.";
        case Finding::DoorOutOfReach: return "Die Tür ist für den Helden nicht erreichbar.";
        case Finding::NoDoorInReach: return "Keine Tür ist für den Helden erreichbar.";
        // An empty `characters` would leave nothing to index, so a question mark stands in.
        case Finding::NoPicture:
            return noPictureAt(f.at, f.characters.empty() ? '?' : f.characters[0]) +
                   "; dafür hat das Spiel kein Bild, es lädt die Welt nicht.";
        case Finding::OtherCharacters:
            // `at` counts from 0 but the sentence counts from 1: a first odd character at index 0
            // is named as position 1.
            return counted(f.count, "Zeichen", "Zeichen") + " außer \"0\" bis \"9\" (" + f.characters +
                   "), das erste an Stelle " + std::to_string(f.at + 1) +
                   "; das Spiel liest sie als leere Felder.";
        case Finding::LineTooShort:
            return "Die Zeile ist " + n + " Zeichen lang, zu kurz (300 sind richtig); der Rest ist leer.";
        case Finding::LineTooLong:
            return "Die Zeile ist " + n +
                   " Zeichen lang, zu lang (300 sind richtig); das Spiel liest nur die ersten 300.";
        // The reason is rebuilt from the count so that the wording comes from the solver's own
        // text for it.
        case Finding::CaughtBeforeFirstStep: {
            solver::Reason caught;
            caught.kind = solver::Reason::CaughtBeforeFirstStep;
            caught.ticks = static_cast<int>(f.count);
            return solver::reasonText(caught);
        }
        case Finding::Unwinnable: return "Die Welt ist nicht zu gewinnen: " + f.result.why();
        case Finding::Winnable: return "Zu gewinnen: " + solver::describe(f.result) + ".";
        case Finding::Undecided: return "Unentschieden: " + f.result.why();
        case Finding::DoesNotLoad: return f.result.why();
    }
    // Each kind returns above, so this is reached only by a value outside the enum.
    return {};
}

const char* severityWord(Severity s)
{
    switch (s) {
        case Severity::Error: return "Fehler";
        case Severity::Warning: return "Warnung";
        case Severity::Note: return "Hinweis";
    }
    return "";
}

// Works from cheap to dear: counts the tiles, then looks at what the hero can reach, then
// searches. Each stage adds to the same list, and the later ones depend on it: without a hero
// there is no reach to test, and a fault found so far rules out the full search.
std::vector<Finding> checkWorld(const WorldCodes& codes, const CheckOptions& options)
{
    std::vector<Finding> problems;
    auto warn = [&](Finding::Kind kind, int count = 0) {
        problems.push_back(counting(Severity::Warning, kind, static_cast<std::size_t>(count)));
    };
    int heroes = 0, doors = 0, coins = 0, guards = 0;
    int hero = -1;
    // Whether the game loads it: the one answer the game and the solver give too.
    std::string text(kCells, '0');
    // lineProblem reads text, so the codes go back to digits: code 3 becomes '3'.
    for (int i = 0; i < kCells; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>('0' + codes[i]);
    const LineProblem problem = lineProblem(text);
    const bool loads = !problem;
    for (int i = 0; i < kCells; ++i) {
        switch (codes[i]) {
            case Hero:
                ++heroes;
                hero = i;  // the game takes the last one it meets
                break;
            case Door: ++doors; break;
            case Coin: ++coins; break;
            case Guard: ++guards; break;
            default: break;
        }
    }
    if (heroes == 0)
        warn(Finding::NoHero);
    else if (heroes > 1)
        warn(Finding::Heroes, heroes);
    if (doors == 0)
        warn(Finding::NoDoor);
    else if (doors > 1)
        warn(Finding::Doors, doors);
    if (coins == 0)
        warn(Finding::NoCoin);
    // The count comes from the loop above, so the sentence names all guards in the world, not just
    // those up to the limit.
    if (guardCapProblem(codes))  // said even where an "8" or "9" comes first
        problems.push_back(
            counting(Severity::Error, Finding::TooManyGuards, static_cast<std::size_t>(guards)));
    // Without a hero there is no cell to start from, so reach, search and catch are all left out
    // and only the counts are reported.
    if (hero < 0)
        return problems;
    // Walks from the hero through everything a hero could ever cross: stones may be pushed
    // away and guards walk away, so only walls and closed doors stop him for good.
    const auto walk = solver::walks(hero, [&](int n) { return codes[n] != Wall && codes[n] != Door; });
    std::array<bool, kCells> reached{};
    bool doorReached = false;
    for (int i = 0; i < kCells; ++i)
        reached[static_cast<std::size_t>(i)] = walk[static_cast<std::size_t>(i)] >= 0;
    // A door is reached when the hero gets next to it.
    for (int i = 0; i < kCells && !doorReached; ++i) {
        if (codes[i] != Door)
            continue;
        // The walk does not enter door cells, so a door is judged by its four neighbours. Column
        // and row are tested apart because an index alone would wrap: the cell after the last
        // column of a row is the first of the next.
        const int x = i % kColumns, y = i / kColumns;
        for (int h = 0; h < 4; ++h) {
            const int nx = x + headingDx(h), ny = y + headingDy(h);
            if (nx >= 0 && nx < kColumns && ny >= 0 && ny < kRows &&
                reached[static_cast<std::size_t>(cellIndex(nx, ny))])
                doorReached = true;
        }
    }
    int lostCoins = 0;
    for (int i = 0; i < kCells; ++i)
        if (codes[i] == Coin && !reached[i])
            ++lostCoins;
    if (lostCoins > 0)
        warn(Finding::CoinsOutOfReach, lostCoins);
    // With no door at all NoDoor was already said, hence the test for more than 0. One reached
    // door is enough to keep both findings away.
    if (doors > 0 && !doorReached)
        warn(doors == 1 ? Finding::DoorOutOfReach : Finding::NoDoorInReach);
    // Only a world that loads and shows no such fault is worth a search.
    if (loads && problems.empty() && (options.prove || options.solve))
        for (auto& f : searchFindings(codes, options)) problems.push_back(std::move(f));
    // This runs even when the list has entries, unlike the search: a world with an unreachable
    // coin can also get the catch warning. It comes last so that it sees what the search has
    // already said.
    if (loads && (options.prove || options.solve))
        addCatch(codes, options, problems);
    return problems;
}

// Puts the findings about the text itself first, then those checkWorld makes of the decoded cells.
// The text must be looked at before decoding, since the codes no longer tell which odd characters
// stood there or how long the line was.
std::vector<Finding> checkLine(const WorldLine& line, const CheckOptions& options)
{
    std::vector<Finding> problems;
    std::set<char> strange;
    int firstStrange = -1, strangeCount = 0;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char c = line.text[i];
        // Each occurrence is counted, while the set keeps each character once: "a", "b", "a" gives
        // a count of 3 and shows two characters.
        if (c < '0' || c > '9') {
            if (firstStrange < 0)
                firstStrange = static_cast<int>(i);
            ++strangeCount;
            strange.insert(c);
        }
    }
    // Only the missing picture is reported here; too many guards is left to checkWorld, which
    // finds it in the codes, so it is not said twice.
    if (const LineProblem p = lineProblem(line.text); p.kind == LineProblem::NoPicture) {
        Finding f = counting(Severity::Error, Finding::NoPicture, 0);
        f.at = p.cell;
        f.characters = std::string(1, p.ch);
        problems.push_back(std::move(f));
    }
    if (strangeCount > 0) {
        std::string shown;
        for (char c : strange) {
            if (!shown.empty())
                shown += ", ";
            // The range is visible ASCII without the space, so a space appears as 0x20 instead of
            // an empty-looking pair of quotes.
            if (c >= 0x21 && c <= 0x7e)
                shown += std::string("\"") + c + "\"";
            else {
                static const char hex[] = "0123456789ABCDEF";
                // A plain char may be signed, and shifting a negative one would give a negative
                // index into `hex`. As unsigned, the byte 0xE4 splits into 14 and 4 and is shown
                // as 0xE4.
                const auto u = static_cast<unsigned char>(c);
                shown += std::string("0x") + hex[u >> 4] + hex[u & 15];
            }
        }
        Finding f =
            counting(Severity::Note, Finding::OtherCharacters, static_cast<std::size_t>(strangeCount));
        f.at = firstStrange;
        f.characters = shown;
        problems.push_back(std::move(f));
    }
    // Exactly kCells characters give no note; 299 give LineTooShort with a count of 299.
    if (line.length < static_cast<std::size_t>(kCells))
        problems.push_back(counting(Severity::Note, Finding::LineTooShort, line.length));
    else if (line.length > static_cast<std::size_t>(kCells))
        problems.push_back(counting(Severity::Note, Finding::LineTooLong, line.length));
    for (auto& p : checkWorld(decodeWorld(line.text), options)) problems.push_back(std::move(p));
    return problems;
}

}  // namespace kemuret
