// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check/worldcheck.h"

#include <map>
#include <mutex>
#include <ostream>
#include <set>

#include "game/rules/game.h"
#include "game/rules/nullscreen.h"
#include "game/rules/recording.h"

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
        if (cache_.size() >= 512)
            cache_.clear();  // bounded, so that a huge file takes no more memory than a small one
        cache_[key] = findings;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::vector<Finding>> cache_;
};

ProofCache& proofCache()
{
    static ProofCache cache;
    return cache;
}

std::vector<Finding> searchFindings(const WorldCodes& codes, const CheckOptions& options)
{
    solver::Options o;
    if (options.solve) {
        o = options.solveOptions;
    } else {
        o.limits.memoryBytes = options.proofBytes;
        o.limits.seconds = options.proofSeconds;
    }
    o.player.reaction = options.reaction;
    const std::string line = encodeWorld(codes);
    const std::string key = line + (options.solve ? "s" : "p") + std::to_string(o.player.reaction) + "/" +
                            std::to_string(o.player.perTick) + "/" + std::to_string(o.player.pace) + "/" +
                            std::to_string(o.limits.memoryBytes) + "/" + std::to_string(o.limits.seconds) +
                            (o.goal == solver::Goal::Fewest ? "f" : "a");
    std::vector<Finding> found;
    if (proofCache().find(key, found))
        return found;
    const solver::Result r = solver::solve(line, o);
    switch (r.verdict) {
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

}  // namespace

const char* severityWord(Severity s)
{
    switch (s) {
        case Severity::Error: return "Fehler";
        case Severity::Warning: return "Warnung";
        case Severity::Note: return "Hinweis";
    }
    return "";
}

std::vector<Finding> checkWorld(const WorldCodes& codes, const CheckOptions& options)
{
    std::vector<Finding> problems;
    auto warn = [&](std::string s) { problems.push_back({Severity::Warning, std::move(s)}); };
    int heroes = 0, doors = 0, coins = 0, guards = 0;
    int hero = -1;
    bool loads = true;
    for (int i = 0; i < kCells; ++i) {
        switch (codes[i]) {
            case Hero:
                ++heroes;
                hero = i;  // the game takes the last one it meets
                break;
            case Door: ++doors; break;
            case Coin: ++coins; break;
            case Guard: ++guards; break;
            default:
                if (codes[i] > Stone)
                    loads = false;  // the line's own check says where
                break;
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
    if (guards > kMaxGuards) {
        problems.push_back({Severity::Error, std::to_string(guards) + " Wächter, höchstens " +
                                                 std::to_string(kMaxGuards) +
                                                 " sind erlaubt; das Spiel lädt die Welt nicht."});
        loads = false;
    }
    if (hero < 0)
        return problems;
    // Flood from the hero through everything a hero could ever cross: stones may be pushed
    // away and guards walk away, so only walls and closed doors stop him for good.
    std::array<bool, kCells> reached{};
    std::vector<int> todo{hero};
    reached[hero] = true;
    bool doorReached = false;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int x = i % kColumns, y = i / kColumns;
        for (int h = 0; h < 4; ++h) {
            const int nx = x + headingDx(h), ny = y + headingDy(h);
            if (nx < 0 || nx >= kColumns || ny < 0 || ny >= kRows)
                continue;
            const int n = cellIndex(nx, ny);
            if (codes[n] == Door)
                doorReached = true;
            if (reached[n] || codes[n] == Wall || codes[n] == Door)
                continue;
            reached[n] = true;
            todo.push_back(n);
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
    if (doors > 0 && !doorReached)
        warn(doors == 1 ? "Die Tür ist für den Helden nicht erreichbar."
                        : "Keine Tür ist für den Helden erreichbar.");
    // Only a world that loads and shows no such fault is worth a search.
    if (loads && problems.empty() && (options.prove || options.solve))
        for (auto& f : searchFindings(codes, options)) problems.push_back(std::move(f));
    return problems;
}

std::vector<Finding> checkLine(const WorldLine& line, const CheckOptions& options)
{
    std::vector<Finding> problems;
    std::set<char> strange;
    int firstStrange = -1, strangeCount = 0, firstBad = -1;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char c = line.text[i];
        if ((c == '8' || c == '9') && firstBad < 0)
            firstBad = static_cast<int>(i);
        if (c < '0' || c > '9') {
            if (firstStrange < 0)
                firstStrange = static_cast<int>(i);
            ++strangeCount;
            strange.insert(c);
        }
    }
    if (firstBad >= 0)
        problems.push_back(
            {Severity::Error, "An Stelle " + std::to_string(firstBad + 1) + " steht \"" +
                                  line.text[static_cast<std::size_t>(firstBad)] +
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

namespace {

// Counts and writes the findings of one run.
class Report {
public:
    explicit Report(std::ostream& out) : out_(out) {}

    void add(const std::string& path, int world, const Finding& f)
    {
        out_ << path;
        if (world > 0)
            out_ << ":" << world;
        out_ << ": " << severityWord(f.severity) << ": " << f.message << "\n";
        ++counts_[static_cast<int>(f.severity)];
    }
    void unreadable(const std::string& path, const std::string& why)
    {
        out_ << path << ": " << severityWord(Severity::Error) << ": " << why << "\n";
        ++unreadable_;
    }

    int finish(int files, long long worlds)
    {
        out_ << counted(static_cast<std::size_t>(files), "Datei", "Dateien") << " mit "
             << counted(static_cast<std::size_t>(worlds), "Welt", "Welten") << " geprüft: " << counts_[0]
             << " Fehler, " << counted(counts_[1], "Warnung", "Warnungen") << ", "
             << counted(counts_[2], "Hinweis", "Hinweise");
        if (unreadable_ > 0)
            out_ << "; " << counted(unreadable_, "Datei", "Dateien") << " nicht lesbar";
        out_ << ".\n";
        if (unreadable_ > 0 || counts_[0] > 0)
            return 2;
        return counts_[1] > 0 ? 1 : 0;
    }

private:
    std::ostream& out_;
    std::size_t counts_[3] = {0, 0, 0};
    std::size_t unreadable_ = 0;
};

// The finding of recording `n` replayed on its world, or none when it wins on its last step.
bool recordingFinding(const std::string& line, const std::string& recording, Finding& f)
{
    NullScreen screen;
    Game game(screen);
    if (game.playLines({line}).has(Outcome::LoadFailed)) {
        f = {Severity::Error, "Die Welt lädt nicht, die Aufnahme lässt sich nicht abspielen."};
        return true;
    }
    const ReplayOutcome o = replay(game, recording);
    const std::string at =
        " bei Zeichen " + std::to_string(o.at + 1) + " von " + std::to_string(recording.size());
    if (o.result == ReplayResult::Won) {
        if (o.at + 1 == recording.size())
            return false;
        f = {Severity::Error, "Die Aufnahme gewinnt" + at + " und geht danach weiter."};
        return true;
    }
    f = {Severity::Error, "Die Aufnahme gewinnt nicht: " + replayResultText(o.result) +
                              (o.result == ReplayResult::Unfinished ? "." : at + ".")};
    return true;
}

}  // namespace

int checkFiles(const FileCheck& check, std::ostream& out)
{
    Report report(out);
    int files = 0;
    long long worlds = 0;
    // The recordings are read alongside the worlds, never held whole; a first pass finds
    // out whether they can be read at all.
    bool haveRecordings = false;
    if (!check.wins.empty()) {
        RecordingReader all;
        std::string recording;
        if (all.open(check.wins))
            while (all.next(recording)) {
            }
        if (all.error().empty())
            haveRecordings = true;
        else
            report.unreadable(check.wins, all.error());
    }
    for (const auto& path : check.paths) {
        WorldFileReader reader;
        if (!reader.open(path, WorldFileReader::LineEnds::Cr)) {
            report.unreadable(path, readFailureText(reader.failure()));
            continue;
        }
        std::size_t lineFeeds = 0;
        bool anyCr = false;
        long long n = 0;
        WorldLine line;
        RecordingReader recordings;
        std::string recording;
        bool recordingsLeft = haveRecordings && recordings.open(check.wins);
        while (reader.readLine(line)) {
            ++n;
            lineFeeds += line.loneLineFeeds;
            anyCr = anyCr || line.endedByCr;
            for (const auto& f : checkLine(line, check.options))
                report.add(path, static_cast<int>(std::min<long long>(n, 0x7fffffff)), f);
            if (recordingsLeft && (recordingsLeft = recordings.next(recording))) {
                Finding f;
                if (recordingFinding(line.text, recording, f))
                    report.add(check.wins, static_cast<int>(n), f);
            }
        }
        while (recordingsLeft && recordings.next(recording)) {
        }
        if (reader.failed()) {
            report.unreadable(path, readFailureText(reader.failure()));
            continue;
        }
        ++files;
        worlds += n;
        if (lineFeeds > 0 && !anyCr)
            report.add(path, 0,
                       {Severity::Error,
                        "Die Zeilen enden mit LF statt CR LF; das Spiel liest die Datei als "
                        "eine einzige Welt."});
        else if (lineFeeds > 0)
            report.add(path, 0,
                       {Severity::Error, counted(lineFeeds, "einzelnes LF", "einzelne LF") +
                                             " ohne CR davor; das Spiel liest dort kein Zeilenende."});
        if (n == 0)
            report.add(path, 0, {Severity::Error, "Die Datei enthält keine Welt; das Spiel lädt sie nicht."});
        if (haveRecordings && !recordings.error().empty())
            report.unreadable(check.wins, recordings.error());
        else if (haveRecordings && recordings.count() != static_cast<std::size_t>(n))
            report.add(check.wins, 0,
                       {Severity::Warning, counted(recordings.count(), "Aufnahme", "Aufnahmen") + " für " +
                                               counted(static_cast<std::size_t>(n), "Welt", "Welten") + "."});
    }
    return report.finish(files, worlds);
}

}  // namespace kemuret
