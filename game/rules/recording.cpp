// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/recording.h"

#include "game/files/worldfile.h"

namespace kemuret {

std::optional<Outcome> playCharacter(Game& game, char c)
{
    switch (c) {
        case '.': return game.tick();
        case 'U': return game.step(Up);
        case 'R': return game.step(Right);
        case 'D': return game.step(Down);
        case 'L': return game.step(Left);
        default: return std::nullopt;
    }
}

ReplayOutcome replay(Game& game, std::string_view recording, int stepsPerTick)
{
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
        if (played->has(Outcome::WorldWon))
            return {ReplayResult::Won, i, *played};
        if (played->has(Outcome::LifeLost))
            return {ReplayResult::Lost, i, *played};
    }
    return {ReplayResult::Unfinished, recording.size(), {}};
}

std::string replayResultText(ReplayResult result)
{
    switch (result) {
        case ReplayResult::Won: return "gewonnen";
        case ReplayResult::Lost: return "verloren";
        case ReplayResult::Unfinished: return "nicht zu Ende gespielt";
        case ReplayResult::BadCharacter: return "unbekanntes Zeichen";
        case ReplayResult::TooManySteps:
            return "mehr als " + std::to_string(kStepsPerTick) + " Schritte zwischen zwei Ticks";
    }
    return {};
}

bool RecordingReader::open(const std::filesystem::path& path)
{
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
    reader_.close();
    return false;
}

bool RecordingReader::next(std::string& recording)
{
    if (!reader_.isOpen())
        return false;
    std::size_t length = 0;
    if (!reader_.readText(recording, kMaxRecording, length))
        return reader_.failed() ? readFailed() : false;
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
    error = reader.error();
    return error.empty();
}

}  // namespace kemuret
