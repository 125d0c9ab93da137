// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/check/report.h"

#include <algorithm>
#include <ostream>

#include "game/files/worldfile.h"
#include "game/rules/recording.h"
#include "game/rules/texts.h"

namespace kemuret::checktool {

namespace {

using texts::counted;

// Counts and writes the findings of one run, at most kFindingsPerFile lines for one file.
class Report {
public:
    explicit Report(std::ostream& out) : out_(out) {}

    // Starts the counts of one file. The totals in counts_ run on, since finish needs them for the
    // whole run.
    void beginFile()
    {
        shown_ = 0;
        for (std::size_t g = 0; g < 3; ++g) hidden_[g] = inFile_[g] = 0;
    }

    void add(const std::string& path, int world, const Finding& f)
    {
        add(path, world, f.severity, message(f));
    }

    void add(const std::string& path, int world, Severity severity, const std::string& message)
    {
        // The severity is used as an index, so its values must stay 0 for errors, 1 for warnings
        // and 2 for notes. endFile and finish print the three counts in that order.
        const auto grade = static_cast<std::size_t>(severity);
        // Counted before the cap is tested, so findings that are not shown still reach the summary
        // and the exit status. With 45 findings, 40 are written, 5 go to hidden_ and all 45 are in
        // counts_.
        ++counts_[grade];
        ++inFile_[grade];
        if (shown_ >= kFindingsPerFile) {
            ++hidden_[grade];
            return;
        }
        ++shown_;
        out_ << path;
        // World 0 stands for the file as a whole and is left out of the line.
        if (world > 0)
            out_ << ":" << world;
        out_ << ": " << severityWord(severity) << ": " << message << "\n";
    }

    // The findings of the file past the cap, in one line.
    void endFile(const std::string& path)
    {
        const std::size_t hidden = hidden_[0] + hidden_[1] + hidden_[2];
        if (hidden == 0)
            return;
        out_ << path << ": " << counted(hidden, "weiterer Befund", "weitere Befunde") << " nicht gezeigt ("
             << hidden_[0] << " Fehler, " << counted(hidden_[1], "Warnung", "Warnungen") << ", "
             << counted(hidden_[2], "Hinweis", "Hinweise") << ").\n";
    }

    // A file that could not be read to its end counts as not readable, with none of its
    // findings (those shown stay shown).
    void forgetFile()
    {
        // Takes back what add has counted since beginFile, including findings reported under the
        // path of the recordings. Call it at most once per file: inFile_ is not cleared, so a
        // second call would subtract the same numbers again.
        for (std::size_t g = 0; g < 3; ++g) counts_[g] -= inFile_[g];
    }

    // Goes past the cap and the severity counts, so the line appears even after 40 findings. The
    // file is counted in unreadable_ alone, which is enough for status 2.
    void unreadable(const std::string& path, const std::string& why)
    {
        out_ << path << ": " << severityWord(Severity::Error) << ": " << why << "\n";
        ++unreadable_;
    }

    // files and worlds cover only what was read to its end; unreadable files are named separately.
    // Notes alone leave the status at 0.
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
    std::size_t hidden_[3] = {0, 0, 0};
    // The part of counts_ that belongs to the current file, kept so that forgetFile can withdraw
    // it.
    std::size_t inFile_[3] = {0, 0, 0};
    int shown_ = 0;
    std::size_t unreadable_ = 0;
};

// What is wrong with a recording replayed on its world, as one sentence; "" when it wins on
// its last character.
std::string recordingProblem(const std::string& line, const std::string& recording)
{
    const ReplayOutcome o = replayWorld(line, recording);
    // o.at counts from 0 and the message from 1: at 4 in a recording of 10 characters gives "bei
    // Zeichen 5 von 10".
    const std::string at =
        " bei Zeichen " + std::to_string(o.at + 1) + " von " + std::to_string(recording.size());
    switch (o.result) {
        case ReplayResult::WonExactly: return {};
        case ReplayResult::DoesNotLoad:
            return "Die Welt lädt nicht, die Aufnahme lässt sich nicht abspielen.";
        case ReplayResult::WonEarly: return "Die Aufnahme gewinnt" + at + " und geht danach weiter.";
        case ReplayResult::Unfinished:
            return "Die Aufnahme gewinnt nicht: " + replayResultText(o.result) + ".";
        default: return "Die Aufnahme gewinnt nicht: " + replayResultText(o.result) + at + ".";
    }
}

}  // namespace

namespace {

// The file-wide findings once every line is read: line ends, no world, recordings that do not fit.
void fileFindings(Report& report, const FileCheck& check, const std::string& path, long long worlds,
                  std::size_t lineFeeds, bool anyCr, const RecordingReader* recordings)
{
    // Without a single CR the whole file is one line to the reader, so one finding covers it. As
    // soon as one line ended by CR, the stray LFs are counted instead.
    if (lineFeeds > 0 && !anyCr)
        report.add(path, 0, Severity::Error,
                   "Die Zeilen enden mit LF statt CR LF; das Spiel liest die Datei als "
                   "eine einzige Welt.");
    else if (lineFeeds > 0)
        report.add(path, 0, Severity::Error,
                   counted(lineFeeds, "einzelnes LF", "einzelne LF") +
                       " ohne CR davor; das Spiel liest dort kein Zeilenende.");
    if (worlds == 0)
        report.add(path, 0, Severity::Error, "Die Datei enthält keine Welt; das Spiel lädt sie nicht.");
    if (!recordings)
        return;
    // An error met while reading alongside the worlds is reported against the recordings, not the
    // world file. The counts are then not compared, as the number read would be incomplete.
    if (!recordings->error().empty())
        report.unreadable(check.wins, recordings->error());
    else if (recordings->count() != static_cast<std::size_t>(worlds))
        report.add(check.wins, 0, Severity::Warning,
                   counted(recordings->count(), "Aufnahme", "Aufnahmen") + " für " +
                       counted(static_cast<std::size_t>(worlds), "Welt", "Welten") + ".");
}

// One world file, line by line, with its recordings read alongside (never held whole).
// The number of worlds, or -1 when the file cannot be read.
long long checkFile(Report& report, const FileCheck& check, const std::string& path, bool haveRecordings)
{
    WorldFileReader reader;
    if (!reader.open(path, WorldFileReader::LineEnds::Cr, check.maxBytes)) {
        // Only a file that could not be read gives -1. One that was recognised as no world file
        // counts as checked, with one error and 0 worlds.
        if (reader.failure() != ReadFailure::NotAWorldFile) {
            report.unreadable(path, reader.failureText());
            return -1;
        }
        // One finding for the whole file, which is checked no further.
        report.add(path, 0, Severity::Error, reader.failureText() + " Ihre Zeilen werden nicht geprüft.");
        return 0;
    }
    std::size_t lineFeeds = 0;
    bool anyCr = false;
    long long n = 0;
    WorldLine line;
    RecordingReader recordings;
    std::string recording;
    // Turns false when the recordings end or fail. The remaining worlds are still checked, only
    // without a replay.
    bool recordingsLeft = haveRecordings && recordings.open(check.wins);
    while (reader.readLine(line)) {
        ++n;
        lineFeeds += line.loneLineFeeds;
        anyCr = anyCr || line.endedByCr;
        // n is wider than the int that add takes, so it is held at 2147483647, the largest 32-bit
        // int; worlds beyond that would share this number.
        for (const auto& f : checkLine(line, check.options))
            report.add(path, static_cast<int>(std::min<long long>(n, 0x7fffffff)), f);
        // The assignment is intended: it fetches the recording for world n and remembers whether
        // there was one. Exactly one is fetched per world, which keeps line n and world n
        // together.
        if (recordingsLeft && (recordingsLeft = recordings.next(recording))) {
            if (const std::string problem = recordingProblem(line.text, recording); !problem.empty())
                report.add(check.wins, static_cast<int>(std::min<long long>(n, 0x7fffffff)), Severity::Error,
                           problem);
        }
    }
    // Reads past the recordings that have no world, so that fileFindings compares the full count:
    // 12 recordings for 10 worlds are reported as 12, not 10.
    while (recordingsLeft && recordings.skip()) {
    }
    // readLine ends the loop both at the end of the file and on a failure, so the two are told
    // apart here. The line about hidden findings is written first, then the counts are withdrawn
    // and the file is reported as unreadable.
    if (reader.failed()) {
        report.endFile(path);
        report.forgetFile();
        report.unreadable(path, reader.failureText() + " Gelesen bis Welt " + std::to_string(n) +
                                    "; ihre Befunde zählen nicht.");
        return -1;
    }
    fileFindings(report, check, path, n, lineFeeds, anyCr, haveRecordings ? &recordings : nullptr);
    return n;
}

}  // namespace

int checkFiles(const FileCheck& check, std::ostream& out)
{
    Report report(out);
    int files = 0;
    long long worlds = 0;
    // A first pass finds out whether the recordings can be read at all, keeping none of them.
    bool haveRecordings = false;
    // The wait comes before the file is opened, so a file that does not answer holds up the run
    // for no longer than answerBound. The worlds are then checked without recordings.
    if (!check.wins.empty() && !FileAnswer(check.wins).waitFor(check.answerBound)) {
        report.unreadable(check.wins, noAnswerText(check.answerBound));
    } else if (!check.wins.empty()) {
        RecordingReader all;
        if (all.open(check.wins))
            while (all.skip()) {
            }
        // The result of open is not kept, so a failed open has to show in error() as well. One
        // error anywhere in the recordings means that none of them is replayed.
        if (all.error().empty())
            haveRecordings = true;
        else
            report.unreadable(check.wins, all.error());
    }
    for (const auto& path : check.paths) {
        report.beginFile();
        if (!FileAnswer(path).waitFor(check.answerBound)) {
            report.unreadable(path, noAnswerText(check.answerBound));
            // No endFile is needed here, because no finding has been added since beginFile.
            continue;
        }
        const long long n = checkFile(report, check, path, haveRecordings);
        // checkFile has already written its messages for this file, and neither the file nor its
        // worlds enter the totals.
        if (n < 0)
            continue;
        ++files;
        worlds += n;
        report.endFile(path);
    }
    return report.finish(files, worlds);
}

}  // namespace kemuret::checktool
