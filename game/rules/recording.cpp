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
            return {ReplayResult::TooManySteps, i};
        const std::optional<Outcome> played = playCharacter(game, c);
        if (!played)
            return {ReplayResult::BadCharacter, i};
        if (played->has(Outcome::WorldWon))
            return {ReplayResult::Won, i, *played};
        if (played->has(Outcome::LifeLost))
            return {ReplayResult::Lost, i, *played};
    }
    return {ReplayResult::Unfinished, recording.size()};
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

bool readRecordings(const std::filesystem::path& path, std::vector<std::string>& recordings,
                    std::string& error)
{
    recordings.clear();
    WorldFileReader reader;
    if (!reader.open(path, WorldFileReader::LineEnds::CrOrLf)) {
        error = readFailureText(reader.failure());
        return false;
    }
    std::string text;
    std::size_t length = 0;
    while (reader.readText(text, kMaxRecording, length)) {
        if (length > kMaxRecording) {
            error = "Aufnahme " + std::to_string(recordings.size() + 1) + " ist zu lang.";
            return false;
        }
        recordings.push_back(text);
    }
    if (reader.failed()) {
        error = readFailureText(reader.failure());
        return false;
    }
    return true;
}

}  // namespace kemuret
