// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/solve/options.h"

#include "game/rules/recording.h"
#include "tools/numbers.h"

namespace kemuret::solvetool {

using tools::decimal;
using tools::wholeNumber;

std::string helpText()
{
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
           "                   Wächter dem Helden kommen, wie viele erste Schritte ins Verderben führen\n"
           "  --replay AUFN    spielt die Aufnahme AUFN in WELT ab und sagt, wie sie endet\n"
           "  --frames AUFN    zeigt das Feld nach jedem Tick der Aufnahme AUFN in WELT\n"
           "  --help           diese Hilfe\n"
           "\n"
           "Urteile und Rückgabewert: 0 gewonnen, 1 kein Sieg möglich (alles durchsucht), 2 die Welt\n"
           "lädt nicht oder die Datei ist nicht lesbar (oder der Aufruf ist falsch), 3 unentschieden\n"
           "(eine Grenze war erreicht). Bei mehreren Welten zählt das schlechteste Urteil.\n";
}

std::optional<Command> parseArguments(const std::vector<std::string>& args, std::string& error)
{
    Command c;
    std::vector<std::string> plain;
    bool seenMode = false;
    auto setMode = [&](Mode m, const std::string& name) {
        if (seenMode) {
            error = "\"" + name +
                    "\" geht nicht zusammen mit einer anderen dieser Optionen: "
                    "--report, --replay, --frames.";
            return false;
        }
        seenMode = true;
        c.mode = m;
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "Nach \"" + a + "\" fehlt der Wert.";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        double d = 0;
        // The value of a numeric option, with a sentence on what it wants when it is wrong.
        auto whole = [&](long low, long high, const char* wanted, const char* why, long& out) {
            if (!value(v))
                return false;
            if (!wholeNumber(v, low, high, out)) {
                error = a + " will " + wanted + ", nicht \"" + v + "\"" + why + ".";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            c.help = true;
            return c;
        } else if (a == "--reaction") {
            if (!whole(0, 50, "eine ganze Zahl von 0 bis 50", "", n))
                return std::nullopt;
            c.options.player.reaction = static_cast<int>(n);
        } else if (a == "--per-tick") {
            if (!whole(1, 2, "1 oder 2", ": mehr Schritte zwischen zwei Ticks erlauben die Aufnahmen nicht",
                       n))
                return std::nullopt;
            c.options.player.perTick = static_cast<int>(n);
        } else if (a == "--pace") {
            if (!whole(1, 50, "eine ganze Zahl von 1 bis 50", "", n))
                return std::nullopt;
            c.options.player.pace = static_cast<int>(n);
        } else if (a == "--fewest") {
            c.options.goal = solver::Goal::Fewest;
        } else if (a == "--memory") {
            if (!whole(1, 65536, "eine ganze Zahl von 1 bis 65536 (MB)", "", n))
                return std::nullopt;
            c.options.limits.memoryBytes = static_cast<std::size_t>(n) << 20;
        } else if (a == "--time") {
            if (!value(v))
                return std::nullopt;
            if (!decimal(v, 0, 86400, d)) {
                error = "--time will Sekunden von 0 bis 86400, nicht \"" + v + "\".";
                return std::nullopt;
            }
            c.options.limits.seconds = d;
        } else if (a == "--report") {
            if (!setMode(Mode::Report, a))
                return std::nullopt;
        } else if (a == "--replay" || a == "--frames") {
            if (!setMode(a == "--replay" ? Mode::Replay : Mode::Frames, a) || !value(c.recording))
                return std::nullopt;
            for (char ch : c.recording)
                if (!isRecordingCharacter(ch)) {
                    error = "Eine Aufnahme besteht aus U, R, D, L und \".\"; \"" + std::string(1, ch) +
                            "\" gehört nicht dazu.";
                    return std::nullopt;
                }
        } else if (a.size() > 1 && a[0] == '-') {
            error = "Unbekannte Option \"" + a + "\" (kemuret-solve --help zeigt alle).";
            return std::nullopt;
        } else {
            plain.push_back(a);
        }
    }
    if (plain.empty()) {
        error = "Es fehlt die Weltdatei (kemuret-solve --help zeigt den Aufruf).";
        return std::nullopt;
    }
    if (plain.size() > 2) {
        error = "Zu viele Angaben: \"" + plain[2] + "\"; erwartet sind DATEI und höchstens eine WELT.";
        return std::nullopt;
    }
    c.file = plain[0];
    long n = 0;
    if (plain.size() == 2) {
        if (!wholeNumber(plain[1], 1, 32767, n)) {
            error = "WELT ist die Nummer einer Welt ab 1, nicht \"" + plain[1] + "\".";
            return std::nullopt;
        }
        c.world = static_cast<int>(n);
    }
    if ((c.mode == Mode::Replay || c.mode == Mode::Frames) && c.world == 0) {
        error = "Zu einer Aufnahme gehört die Nummer ihrer WELT.";
        return std::nullopt;
    }
    if (c.mode == Mode::Report && c.world != 0) {
        error = "--report zeigt alle Welten der Datei; ohne WELT aufrufen.";
        return std::nullopt;
    }
    return c;
}

}  // namespace kemuret::solvetool
