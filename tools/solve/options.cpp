// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/solve/options.h"

#include "game/rules/recording.h"
#include "tools/numbers.h"

namespace kemuret::solvetool {

using tools::decimal;
using tools::wholeNumber;

std::string helpText()
{
    // The defaults and ranges are typed out here. A change to a range in playerOption, option or
    // takePlain, or to a default of the solver's options, has to be repeated in this text.
    return "Aufruf: kemuret-solve [OPTIONEN] DATEI [WELT]\n"
           "Sucht einen Sieg für eine Welt (oder jede Welt) einer Weltdatei, nach den Regeln des Spiels\n"
           "und so, wie ein Mensch spielen kann. Ein Sieg wird als Aufnahme ausgegeben (U R D L Schritte,\n"
           ". ein Tick der Wächter), eine Zeile je Welt; das Urteil steht auf der Fehlerausgabe.\n"
           "\n"
           "Der Spieler:\n"
           "  --reaction N     Ticks, bevor der erste Schritt möglich ist (0 bis 50; Vorgabe 3)\n"
           "  --per-tick N     höchstens N Schritte zwischen zwei Ticks (1 oder 2; Vorgabe 2)\n"
           "  --pace K         ein langsamer Spieler: höchstens ein Schritt in K Ticks (1 bis 50)\n"
           "\n"
           "Die Suche:\n"
           "  --fewest         den Sieg mit den wenigsten Ticks suchen (dauert länger)\n"
           "  --memory MB      Speichergrenze der Suche in MB (1 bis 65536; Vorgabe 64)\n"
           "  --time S         Zeitgrenze je Welt in Sekunden (0 = keine; Vorgabe 60)\n"
           "\n"
           "Statt einer Suche:\n"
           "  --report         eine Tabelle der Schwierigkeit aller Welten: wenigste Ticks, wie nah die\n"
           "                   Wächter dem Helden kommen, wie viele erste Schritte ins Verderben führen,\n"
           "                   wie verzeihend ein Sieg ist (ein Schritt einen Tick später oder früher)\n"
           "  --wins AUFN      mit --report: die Siege aus AUFN (Zeile n für Welt n) statt der eigenen\n"
           "  --replay AUFN    spielt die Aufnahme AUFN in WELT ab und sagt, wie sie endet\n"
           "  --frames AUFN    zeigt das Feld nach jedem Tick der Aufnahme AUFN in WELT\n"
           "  --help           diese Hilfe\n"
           "  --               was folgt, ist DATEI und WELT, auch wenn es mit - beginnt\n"
           "\n"
           "Urteile und Rückgabewert: 0 gewonnen, 1 kein Sieg möglich (alles durchsucht), 2 die Welt\n"
           "lädt nicht oder die Datei ist nicht lesbar (oder der Aufruf ist falsch, oder die Ausgabe\n"
           "ließ sich nicht schreiben), 3 unentschieden\n"
           "(eine Grenze war erreicht). Bei mehreren Welten zählt das schlechteste Urteil.\n";
}

namespace {

// The arguments one after the other, with the values of options.
struct Arguments {
    // `all` and `error` refer to what the caller of parseArguments passed in, so a sentence
    // written here reaches that caller directly. `at` is also the counter of the loop there.
    const std::vector<std::string>& all;
    std::size_t at = 0;
    std::string& error;

    // The value after option `a`, with a sentence when there is none.
    bool value(const std::string& a, std::string& out)
    {
        if (at + 1 >= all.size()) {
            error = "Nach \"" + a + "\" fehlt der Wert.";
            return false;
        }
        // Leaves `at` on the value, and the loop's own step then moves past it. The value is taken
        // as it stands, even if it looks like an option: after "--wins --report", the file of wins
        // is called "--report".
        out = all[++at];
        return true;
    }
    // A whole number after option `a`, with a sentence on what it wants when it is wrong.
    bool whole(const std::string& a, long low, long high, const char* wanted, const char* why, long& out)
    {
        std::string v;
        if (!value(a, v))
            return false;
        if (wholeNumber(v, low, high, out))
            return true;
        // `wanted` comes before the rejected value and `why` directly after it, so `why` brings
        // its own punctuation. "--pace 99" gives: --pace will eine ganze Zahl von 1 bis 50, nicht
        // "99".
        error = a + " will " + wanted + ", nicht \"" + v + "\"" + why + ".";
        return false;
    }
};

bool setMode(Command& c, bool& seen, Mode m, const std::string& name, std::string& error)
{
    // `seen` is needed beside `c.mode` to know that a mode was asked for. The same option given
    // twice is refused as well.
    if (seen) {
        error = "\"" + name +
                "\" geht nicht zusammen mit einer anderen dieser Optionen: --report, --replay, --frames.";
        return false;
    }
    seen = true;
    c.mode = m;
    return true;
}

bool takeRecording(Arguments& in, const std::string& a, Command& c)
{
    if (!in.value(a, c.recording))
        return false;
    // Stops at the first character that does not belong. An empty recording passes, as the loop
    // has nothing to check.
    for (char ch : c.recording)
        if (!isRecordingCharacter(ch)) {
            in.error = "Eine Aufnahme besteht aus U, R, D, L und \".\"; \"" + std::string(1, ch) +
                       "\" gehört nicht dazu.";
            return false;
        }
    return true;
}

// The player's options; false with `error` set on a mistake, or when `a` is none of them
// (then `error` stays empty).
bool playerOption(Arguments& in, const std::string& a, solver::PlayerModel& p)
{
    // When the name fits but its value is wrong, whole() has set `error` and the chain runs on; no
    // other name can match, so it ends in the same false as an option that is not the player's.
    long n = 0;
    if (a == "--reaction" && in.whole(a, 0, 50, "eine ganze Zahl von 0 bis 50", "", n))
        p.reaction = static_cast<int>(n);
    else if (a == "--per-tick" &&
             in.whole(a, 1, 2, "1 oder 2", ": mehr Schritte zwischen zwei Ticks erlauben die Aufnahmen nicht",
                      n))
        p.perTick = static_cast<int>(n);
    else if (a == "--pace" && in.whole(a, 1, 50, "eine ganze Zahl von 1 bis 50", "", n))
        p.pace = static_cast<int>(n);
    else
        return false;
    return true;
}

// One option; false with `error` set when it is wrong or unknown.
bool option(Arguments& in, const std::string& a, Command& c, bool& seenMode)
{
    long n = 0;
    double d = 0;
    std::string v;
    if (playerOption(in, a, c.options.player))
        return true;
    // Tells a wrong value of a player's option from a name that playerOption does not know.
    // Without it, "--pace 99" would run down to the last branch and be called an unknown option.
    if (!in.error.empty())
        return false;
    if (a == "--fewest") {
        c.options.goal = solver::Goal::Fewest;
    } else if (a == "--memory") {
        if (!in.whole(a, 1, 65536, "eine ganze Zahl von 1 bis 65536 (MB)", "", n))
            return false;
        // Shifting by 20 bits turns MB into bytes: 64 becomes 67108864.
        c.options.limits.memoryBytes = static_cast<std::size_t>(n) << 20;
    } else if (a == "--time") {
        if (!in.value(a, v))
            return false;
        // The upper end is one day in seconds; 0 is allowed and means no limit.
        if (!decimal(v, 0, 86400, d)) {
            in.error = "--time will Sekunden von 0 bis 86400, nicht \"" + v + "\".";
            return false;
        }
        c.options.limits.seconds = d;
    } else if (a == "--report") {
        return setMode(c, seenMode, Mode::Report, a, in.error);
    } else if (a == "--wins") {
        return in.value(a, c.wins);
    } else if (a == "--replay" || a == "--frames") {
        // The mode is settled first, so a second mode option is refused before its recording is
        // read or checked.
        return setMode(c, seenMode, a == "--replay" ? Mode::Replay : Mode::Frames, a, in.error) &&
               takeRecording(in, a, c);
    } else {
        in.error = "Unbekannte Option \"" + a + "\" (kemuret-solve --help zeigt alle).";
        return false;
    }
    return true;
}

// FILE and WORLD, and what goes together with the mode.
bool takePlain(const std::vector<std::string>& plain, Command& c, std::string& error)
{
    // Runs after all arguments are read, because options may stand before or after DATEI and WELT,
    // and the mode is not known until then.
    if (plain.empty()) {
        error = "Es fehlt die Weltdatei (kemuret-solve --help zeigt den Aufruf).";
        return false;
    }
    if (plain.size() > 2) {
        error = "Zu viele Angaben: \"" + plain[2] + "\"; erwartet sind DATEI und höchstens eine WELT.";
        return false;
    }
    c.file = plain[0];
    long n = 0;
    if (plain.size() == 2) {
        // 0 is refused although it is a number, since `c.world` uses 0 for all worlds; leaving
        // WELT out is the way to ask for that.
        if (!wholeNumber(plain[1], 1, 32767, n)) {
            error = "WELT ist die Nummer einer Welt ab 1, nicht \"" + plain[1] + "\".";
            return false;
        }
        c.world = static_cast<int>(n);
    }
    // Replay and frames play one recording in one world, so the default of 0, which stands for the
    // whole file, cannot serve them.
    if ((c.mode == Mode::Replay || c.mode == Mode::Frames) && c.world == 0) {
        error = "Zu einer Aufnahme gehört die Nummer ihrer WELT.";
        return false;
    }
    if (c.mode == Mode::Report && c.world != 0) {
        error = "--report zeigt alle Welten der Datei; ohne WELT aufrufen.";
        return false;
    }
    // Checked here and not where --wins is read, so that --wins may also come before --report.
    if (!c.wins.empty() && c.mode != Mode::Report) {
        error = "--wins gehört zu --report.";
        return false;
    }
    return true;
}

}  // namespace

// Expects `error` to be empty on entry: option() takes any text in it as a mistake just made. On
// failure the half-filled command is dropped, so the steps before may store values they then
// reject.
std::optional<Command> parseArguments(const std::vector<std::string>& args, std::string& error)
{
    Command c;
    std::vector<std::string> plain;
    bool seenMode = false, onlyPlain = false;
    Arguments in{args, 0, error};
    // `in.at` also moves inside the body when an option takes a value, so one turn can use up two
    // arguments.
    for (; in.at < args.size(); ++in.at) {
        const std::string& a = args[in.at];
        if (onlyPlain) {
            plain.push_back(a);
            continue;
        }
        if (a == "--") {
            onlyPlain = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            // Returns at once, without looking at later arguments or asking for a file, so the
            // other fields may be unset. A mistake before --help is still reported instead, as the
            // arguments are read in order.
            c.help = true;
            return c;
        }
        // A lone "-" and an empty argument count as plain. A WELT of "-3" lands here and is
        // refused as an unknown option, unless "--" came before it.
        if (a.size() > 1 && a[0] == '-') {
            if (!option(in, a, c, seenMode))
                return std::nullopt;
        } else {
            plain.push_back(a);
        }
    }
    if (!takePlain(plain, c, error))
        return std::nullopt;
    return c;
}

}  // namespace kemuret::solvetool
