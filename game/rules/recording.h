// SPDX-License-Identifier: GPL-3.0-or-later
// Recorded wins: a recordings file holds one line per world (line n plays world n) of
// "U" "R" "D" "L" hero steps and "." guard ticks, as a player could press them: at most
// two steps between two ticks. Lines end with LF, CR LF or CR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/files/worldfile.h"
#include "game/rules/game.h"

namespace kemuret {

constexpr int kStepsPerTick = 2;
// Longer lines are refused rather than kept: no real win comes near it.
constexpr std::size_t kMaxRecording = std::size_t{1} << 20;

// How a recording played on its world ends: the one vocabulary of the game's test, the
// checker, the solver and its tool.
enum class ReplayResult {
    WonExactly,    // the hero went through the open door on the last character
    WonEarly,      // he did, and characters are left after it (unplayed)
    Lost,          // a life was lost
    Unfinished,    // the recording ended with the world still being played
    BadCharacter,  // a character other than U R D L .
    TooManySteps,  // more steps between two ticks than a player can make
    DoesNotLoad,   // the world does not load (only when replayWorld starts it)
};

struct ReplayOutcome {
    ReplayResult result = ReplayResult::Unfinished;
    std::size_t at = 0;  // the character it ended at (counted from 0); the size when unfinished
    Outcome last;        // what that character did, for the boxes it calls for
    LineProblem load;    // DoesNotLoad: why
    bool won() const { return result == ReplayResult::WonExactly || result == ReplayResult::WonEarly; }
};

// The characters of a recording: the hero's steps and the guards' tick.
constexpr bool isStep(char c)
{
    return c == 'U' || c == 'R' || c == 'D' || c == 'L';
}
constexpr bool isRecordingCharacter(char c)
{
    return isStep(c) || c == '.';
}

// One character of a recording played on the game: a hero step or a guard tick, with what
// it did; nothing, with nothing done, for any other character.
std::optional<Outcome> playCharacter(Game& game, char c);

// Plays `recording` on the game from the state it is in, character by character, and stops
// at the first character that wins, loses or breaks the rules of a recording. Characters
// after a win are not played (WonEarly).
ReplayOutcome replay(Game& game, std::string_view recording, int stepsPerTick = kStepsPerTick);

// A game of its own on world `line` (as it stands in a world file), the recording replayed
// from its start; DoesNotLoad when the game does not load the line.
ReplayOutcome replayWorld(std::string_view line, std::string_view recording,
                          int stepsPerTick = kStepsPerTick);

// A short German phrase for a result ("gewonnen", "verloren", ...), as the checker writes it.
std::string replayResultText(ReplayResult result);

// The line kemuret-solve --replay writes for an outcome of a recording `size` characters long.
std::string replayLine(const ReplayOutcome& outcome, std::size_t size);

// A recordings file is read up to this size: room for 32767 worlds (all the game can count)
// of more than 100,000 characters each, far beyond any real win.
constexpr std::uint64_t kMaxRecordingsFileBytes = std::uint64_t{4} << 30;

// Reads a recordings file one recording at a time, in constant memory however long the
// file is. next() is false at the end, or with one German sentence in error() when the
// file cannot be read or holds a line longer than kMaxRecording.
class RecordingReader {
public:
    bool open(const std::filesystem::path& path);
    bool next(std::string& recording);
    // Drops the next recording unread but for its end; false as next() is.
    bool skip();
    const std::string& error() const { return error_; }
    // The recordings read or skipped so far.
    std::size_t count() const { return count_; }

private:
    bool readFailed();

    WorldFileReader reader_;
    std::size_t count_ = 0;
    std::string error_;
};

// Reads every line of a recordings file; false, with one German sentence in `error`,
// when it cannot be read or holds a line longer than kMaxRecording.
bool readRecordings(const std::filesystem::path& path, std::vector<std::string>& recordings,
                    std::string& error);

}  // namespace kemuret
