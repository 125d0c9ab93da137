// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check/worldcheck.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "game/solver/solver_field.h"

namespace kemuret {

namespace {

std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the search proves about a world, kept for the next time the same world is checked:
// the editor checks every world at every save, and a file may hold one world many times.
class ProofCache {
public:
    // Copies the findings out while the lock is held, so the caller's list stays valid when
    // another thread clears the cache. On a miss `out` is left as it was.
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
        // At 512 entries the whole map goes and filling starts again; nothing is lost but the time
        // to search those worlds once more.
        if (cache_.size() >= 512)
            cache_.clear();  // bounded, so that a huge file takes no more memory than a small one
        cache_[key] = findings;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::vector<Finding>> cache_;
};

// One cache serves the whole program. It is built at the first call, which the language makes safe
// between threads.
ProofCache& proofCache()
{
    static ProofCache cache;
    return cache;
}

// Expects a world that loads and shows no fault in its cells. The lock is not held during the
// search, so two threads may search the same world at once; both then store under the same key.
std::vector<Finding> searchFindings(const WorldCodes& codes, const CheckOptions& options)
{
    solver::Options o;
    if (options.solve) {
        o = options.solveOptions;
    } else {
        o.limits.memoryBytes = options.proofBytes;
        o.limits.seconds = options.proofSeconds;
    }
    // Set after either branch, so options.reaction also replaces the reaction given in
    // solveOptions.
    o.player.reaction = options.reaction;
    const std::string line = encodeWorld(codes);
    // The key joins the world's line with the settings that bear on the answer, so a short proof
    // ("p") and a full solve ("s") of one world stay apart. A new setting that can change the
    // findings belongs in here too, or an answer found under other settings would come back.
    const std::string key = line + (options.solve ? "s" : "p") + std::to_string(o.player.reaction) + "/" +
                            std::to_string(o.player.perTick) + "/" + std::to_string(o.player.pace) + "/" +
                            std::to_string(o.limits.memoryBytes) + "/" + std::to_string(o.limits.seconds) +
                            (o.goal == solver::Goal::Fewest ? "f" : "a");
    std::vector<Finding> found;
    if (proofCache().find(key, found))
        return found;
    const solver::Result r = solver::solve(line, o);
    // In a short proof, Won and Unknown add nothing. The empty list is still kept, so a world that
    // used up its limits is not searched again under the same ones.
    switch (r.verdict) {
        // rfind with position 0 tests only the start of the text. The choice hangs on the solver's
        // exact wording: if that changes there, it must change here.
        case solver::Verdict::NoWin:
            // The unfair start says it all by itself.
            found.push_back({Severity::Warning, r.why.rfind("Ein Wächter fängt", 0) == 0
                                                    ? r.why
                                                    : "Die Welt ist nicht zu gewinnen: " + r.why});
            break;
        case solver::Verdict::Won:
            if (options.solve)
                found.push_back({Severity::Note, "Zu gewinnen: " + solver::describe(r) + "."});
            break;
        case solver::Verdict::Unknown:
            if (options.solve)
                found.push_back({Severity::Note, "Unentschieden: " + r.why});
            break;
        case solver::Verdict::DoesNotLoad: found.push_back({Severity::Error, r.why}); break;
    }
    proofCache().keep(key, found);
    return found;
}

// A catch before the first step is unfair whatever else is wrong; it is said once.
void addCatch(const WorldCodes& codes, const CheckOptions& options, std::vector<Finding>& problems)
{
    // A tick of 0 or less means that no guard catches him so early.
    const int tick = solver::caughtBeforeFirstStep(encodeWorld(codes), options.reaction);
    if (tick <= 0)
        return;
    const std::string caught = solver::caughtBeforeFirstStepText(tick);
    // Looks for the text inside each message rather than for an equal one, because the search may
    // already have reported the catch within a longer sentence.
    if (std::none_of(problems.begin(), problems.end(),
                     [&](const Finding& f) { return f.message.find(caught) != std::string::npos; }))
        problems.push_back({Severity::Warning, caught});
}

}  // namespace

const char* severityWord(Severity s)
{
    switch (s) {
        case Severity::Error: return "Fehler";
        case Severity::Warning: return "Warnung";
        case Severity::Note: return "Hinweis";
    }
    // Reached only with a value outside the enum. The switch has no default, so a compiler can
    // warn when a new severity lacks its word.
    return "";
}

// Works in stages: count the tiles, walk from the hero to find coins and doors cut off, then
// search. The costly search runs only when the earlier stages found nothing, so one warning, such
// as a second hero, is enough to skip it.
std::vector<Finding> checkWorld(const WorldCodes& codes, const CheckOptions& options)
{
    std::vector<Finding> problems;
    auto warn = [&](std::string s) { problems.push_back({Severity::Warning, std::move(s)}); };
    int heroes = 0, doors = 0, coins = 0, guards = 0;
    int hero = -1;
    // Whether the game loads it: the one answer the game and the solver give too.
    std::string text(kCells, '0');
    // Turns each code back into its digit, 6 into "6", because lineProblem judges a line of text
    // and not codes.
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
        warn("Kein Held.");
    else if (heroes > 1)
        warn(std::to_string(heroes) + " Helden; das Spiel nimmt den letzten.");
    if (doors == 0)
        warn("Keine Tür.");
    else if (doors > 1)
        warn(std::to_string(doors) + " Türen; nur die letzte geht auf.");
    if (coins == 0)
        warn("Keine Münze; die Tür geht nie auf.");
    // The limit itself is allowed: with kMaxGuards at 41, 41 guards pass and 42 are an error.
    if (guards > kMaxGuards)  // said even where an "8" or "9" comes first
        problems.push_back({Severity::Error, std::to_string(guards) + " Wächter, höchstens " +
                                                 std::to_string(kMaxGuards) +
                                                 " sind erlaubt; das Spiel lädt die Welt nicht."});
    // Without a hero the walk has no starting cell. "Kein Held." is already in the list, so the
    // search would not have run either.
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
        // The walk does not enter doors, so a door's own cell is never marked and its four
        // neighbours are asked instead. With 20 columns, cell 45 is x 5, y 2.
        const int x = i % kColumns, y = i / kColumns;
        for (int h = 0; h < 4; ++h) {
            const int nx = x + headingDx(h), ny = y + headingDy(h);
            // The bounds come before the lookup: without them, the right neighbour of a door in
            // the last column would be the first cell of the next row.
            if (nx >= 0 && nx < kColumns && ny >= 0 && ny < kRows &&
                reached[static_cast<std::size_t>(cellIndex(nx, ny))])
                doorReached = true;
        }
    }
    int lostCoins = 0;
    for (int i = 0; i < kCells; ++i)
        if (codes[i] == Coin && !reached[i])
            ++lostCoins;
    if (lostCoins == 1)
        warn("1 Münze ist für den Helden nicht erreichbar.");
    else if (lostCoins > 1)
        warn(std::to_string(lostCoins) + " Münzen sind für den Helden nicht erreichbar.");
    // Asks for a door first, so that a world without one is not warned about twice. With several
    // doors, one within reach is enough to keep this quiet.
    if (doors > 0 && !doorReached)
        warn(doors == 1 ? "Die Tür ist für den Helden nicht erreichbar."
                        : "Keine Tür ist für den Helden erreichbar.");
    // Only a world that loads and shows no such fault is worth a search.
    if (loads && problems.empty() && (options.prove || options.solve))
        for (auto& f : searchFindings(codes, options)) problems.push_back(std::move(f));
    // Runs even when other warnings kept the search away, so an unfair start is reported beside
    // them. A world that does not load is left out, as no play begins there.
    if (loads && (options.prove || options.solve))
        addCatch(codes, options, problems);
    return problems;
}

// Puts the findings about the text before those of checkWorld, which sees only the decoded codes
// and can no longer tell a stray character from an empty cell.
std::vector<Finding> checkLine(const WorldLine& line, const CheckOptions& options)
{
    std::vector<Finding> problems;
    // The set names each character once and in order, while strangeCount counts every occurrence:
    // "x", "y", "x" gives a count of 3 and shows two characters.
    std::set<char> strange;
    int firstStrange = -1, strangeCount = 0;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char c = line.text[i];
        if (c < '0' || c > '9') {
            if (firstStrange < 0)
                firstStrange = static_cast<int>(i);
            ++strangeCount;
            strange.insert(c);
        }
    }
    // Reports only a character without a picture; too many guards are left to checkWorld, which
    // counts them itself. Cells count from 0, but the message counts from 1.
    if (const LineProblem p = lineProblem(line.text); p.kind == LineProblem::NoPicture)
        problems.push_back(
            {Severity::Error, "An Stelle " + std::to_string(p.cell + 1) + " steht \"" + p.ch +
                                  "\"; dafür hat das Spiel kein Bild, es lädt die Welt nicht."});
    if (strangeCount > 0) {
        std::string shown;
        for (char c : strange) {
            if (!shown.empty())
                shown += ", ";
            if (c >= 0x21 && c <= 0x7e)
                shown += std::string("\"") + c + "\"";
            else {
                static const char hex[] = "0123456789ABCDEF";
                // Made unsigned first, since a plain char may be negative and would index outside
                // the digits. A line feed, 10, splits into 0 and 10 and shows as 0x0A; a space
                // falls here too and shows as 0x20.
                const auto u = static_cast<unsigned char>(c);
                shown += std::string("0x") + hex[u >> 4] + hex[u & 15];
            }
        }
        problems.push_back(
            {Severity::Note, counted(static_cast<std::size_t>(strangeCount), "Zeichen", "Zeichen") +
                                 " außer \"0\" bis \"9\" (" + shown + "), das erste an Stelle " +
                                 std::to_string(firstStrange + 1) +
                                 "; das Spiel liest sie als leere Felder."});
    }
    if (line.length < static_cast<std::size_t>(kCells))
        problems.push_back(
            {Severity::Note, "Die Zeile ist " + std::to_string(line.length) +
                                 " Zeichen lang, zu kurz (300 sind richtig); der Rest ist leer."});
    else if (line.length > static_cast<std::size_t>(kCells))
        problems.push_back(
            {Severity::Note, "Die Zeile ist " + std::to_string(line.length) +
                                 " Zeichen lang, zu lang (300 sind richtig); das Spiel liest nur "
                                 "die ersten 300."});
    for (auto& p : checkWorld(decodeWorld(line.text), options)) problems.push_back(std::move(p));
    return problems;
}

}  // namespace kemuret
