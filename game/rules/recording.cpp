// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/recording.h"

#include "game/files/worldfile.h"

namespace kemuret {

bool playCharacter(Game& game, char c)
{
    switch (c) {
        case '.': game.Timer1_Timer(); return true;
        case 'U': game.keyup(); return true;
        case 'R': game.keyright(); return true;
        case 'D': game.keydown(); return true;
        case 'L': game.keyleft(); return true;
        default: return false;
    }
}

ReplayOutcome replay(Game& game, std::string_view recording, int stepsPerTick)
{
    int steps = 0;
    for (std::size_t i = 0; i < recording.size(); ++i) {
        const auto won = game.wonWorlds();
        const auto lost = game.lostLives();
        const char c = recording[i];
        if (c == '.')
            steps = 0;
        else if (isStep(c) && ++steps > stepsPerTick)
            return {ReplayResult::TooManySteps, i};
        if (!playCharacter(game, c))
            return {ReplayResult::BadCharacter, i};
        if (game.wonWorlds() != won)
            return {ReplayResult::Won, i};
        if (game.lostLives() != lost)
            return {ReplayResult::Lost, i};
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
