// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/recording.h"

#include "game/files/worldfile.h"
#include "game/rules/nullscreen.h"

namespace kemuret {

std::optional<Outcome> playCharacter(Game& game, char c)
{
    switch (c) {
        case '.': return game.tick();
        case 'U': return game.step(Up);
        case 'R': return game.step(Right);
        case 'D': return game.step(Down);
        case 'L': return game.step(Left);
        // An empty optional keeps "not a recording character" apart from an Outcome without
        // events, which a quiet tick may well return.
        default: return std::nullopt;
    }
}

ReplayOutcome replay(Game& game, std::string_view recording, int stepsPerTick)
{
    // Steps since the last tick. With stepsPerTick 2, "RR.RR" passes, while "RRR" ends as
    // TooManySteps with `at` 2: the count is checked before the character is played, so the third
    // step never reaches the game.
    int steps = 0;
    for (std::size_t i = 0; i < recording.size(); ++i) {
        const char c = recording[i];
        if (c == '.')
            steps = 0;
        else if (isStep(c) && ++steps > stepsPerTick)
            return {ReplayResult::TooManySteps, i, {}};
        const std::optional<Outcome> played = playCharacter(game, c);
        if (!played)
            return {ReplayResult::BadCharacter, i, {}};
        // `i` counts from 0, so a win at i = 4 of five characters is WonExactly; a win at i = 2 is
        // WonEarly and leaves two characters unplayed.
        if (played->has(Outcome::WorldWon))
            return {i + 1 == recording.size() ? ReplayResult::WonExactly : ReplayResult::WonEarly, i,
                    *played};
        if (played->has(Outcome::LifeLost))
            return {ReplayResult::Lost, i, *played};
    }
    // `last` stays empty here, and `at` is one past the final character. An empty recording ends
    // here too, with `at` 0.
    return {ReplayResult::Unfinished, recording.size(), {}};
}

ReplayOutcome replayWorld(std::string_view line, std::string_view recording, int stepsPerTick)
{
    // Declared before the game, which keeps a reference to it, so it is destroyed after the game.
    NullScreen screen;
    Game game(screen);
    // playLines only reports that the load failed; the reason for `load` comes from checking the
    // same line again with lineProblem.
    if (game.playLines({std::string(line)}).has(Outcome::LoadFailed)) {
        ReplayOutcome o;
        o.result = ReplayResult::DoesNotLoad;
        o.load = lineProblem(line);
        return o;
    }
    return replay(game, recording, stepsPerTick);
}

std::string replayResultText(ReplayResult result)
{
    switch (result) {
        case ReplayResult::WonExactly:
        case ReplayResult::WonEarly: return "gewonnen";
        case ReplayResult::Lost: return "verloren";
        case ReplayResult::Unfinished: return "nicht zu Ende gespielt";
        case ReplayResult::BadCharacter: return "unbekanntes Zeichen";
        case ReplayResult::TooManySteps:
            return "mehr als " + std::to_string(kStepsPerTick) + " Schritte zwischen zwei Ticks";
        case ReplayResult::DoesNotLoad: return "lädt nicht";
    }
    return {};
}

std::string replayLine(const ReplayOutcome& o, std::size_t size)
{
    // Counted from 1 for the reader: `at` 4 of 8 characters gives "gewonnen mit Zeichen 5 von 8".
    const std::string at = std::to_string(o.at + 1);
    switch (o.result) {
        case ReplayResult::WonExactly:
        case ReplayResult::WonEarly: return "gewonnen mit Zeichen " + at + " von " + std::to_string(size);
        case ReplayResult::Lost: return "ein Leben verloren bei Zeichen " + at;
        case ReplayResult::Unfinished: return "nicht fertig: die Aufnahme endet vor der Tür";
        case ReplayResult::BadCharacter: return "unbekanntes Zeichen an Stelle " + at;
        case ReplayResult::TooManySteps: return "zu viele Schritte zwischen zwei Ticks bei Zeichen " + at;
        case ReplayResult::DoesNotLoad: return "lädt nicht: " + lineProblemText(o.load);
    }
    return {};
}

bool RecordingReader::open(const std::filesystem::path& path)
{
    // A reader can be opened again: count and error of the file before must not carry over, as an
    // empty error means success to readRecordings.
    count_ = 0;
    error_.clear();
    if (reader_.open(path, WorldFileReader::LineEnds::CrOrLf, kMaxRecordingsFileBytes,
                     WorldFileReader::Contents::Any))
        return true;
    return readFailed();
}

bool RecordingReader::readFailed()
{
    if (reader_.failure() == ReadFailure::TooLarge)
        error_ = "Die Datei ist zu groß: über " + std::to_string(kMaxRecordingsFileBytes >> 30) +
                 " GB, so groß ist keine Datei mit Aufnahmen.";
    else
        error_ = readFailureText(reader_.failure());
    // Once closed, further calls of next() return false at once and the error text stays.
    reader_.close();
    return false;
}

bool RecordingReader::next(std::string& recording)
{
    if (!reader_.isOpen())
        return false;
    std::size_t length = 0;
    // False means either the end of the file or a read error; only the latter sets a text.
    if (!reader_.readText(recording, kMaxRecording, length))
        return reader_.failed() ? readFailed() : false;
    // count_ does not include this line yet: after three good recordings the message names
    // "Aufnahme 4", and count() stays 3.
    if (length > kMaxRecording) {
        error_ = "Aufnahme " + std::to_string(count_ + 1) + " ist zu lang.";
        reader_.close();
        return false;
    }
    ++count_;
    return true;
}

bool RecordingReader::skip()
{
    // Going through next() gives a skipped recording the same length limit, error text and count
    // as one that is read.
    std::string ignored;
    return next(ignored);
}

bool readRecordings(const std::filesystem::path& path, std::vector<std::string>& recordings,
                    std::string& error)
{
    recordings.clear();
    RecordingReader reader;
    std::string recording;
    if (reader.open(path))
        while (reader.next(recording)) recordings.push_back(recording);
    // The loop ends alike at the end of the file and on a failure, so the error text decides.
    // After a failure `recordings` still holds those read before it.
    error = reader.error();
    return error.empty();
}

}  // namespace kemuret
