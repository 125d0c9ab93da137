// SPDX-License-Identifier: GPL-3.0-or-later
// kemuret-check FILE...: reads world files as the game reads them and reports every finding
// as "FILE:WORLD: Fehler|Warnung|Hinweis: message", so that editors can jump to the world.
#include <iostream>
#include <string>
#include <vector>

#include "tools/check/report.h"
#include "tools/numbers.h"
#include "tools/output.h"

namespace {

// The numbers in this text are written out by hand. The 10 seconds are set at the start of main,
// the ranges are checked in its option branches, and the 40 lines are kFindingsPerFile in
// report.h, so a change there has to be repeated here.
const char* const kHelp =
    "Aufruf: kemuret-check [OPTIONEN] DATEI...\n"
    "Prüft Weltdateien so, wie das Spiel sie liest, Welt für Welt. Jeder Befund ist ein\n"
    "  Fehler    das Spiel lädt die Welt nicht oder liest sie anders, als sie gemeint ist\n"
    "            (\"8\" oder \"9\", mehr als 41 Wächter, LF ohne CR als Zeilenende), oder die\n"
    "            Datei ist keine Weltdatei (NUL-Bytes, fast nur Bytes, die in keiner Welt stehen);\n"
    "  Warnung   sie ist nicht zu gewinnen oder unfair (kein Held, keine Tür, keine Münze,\n"
    "            unerreichbare Münzen oder Tür, eine Sackgasse, die die Suche beweist, ein\n"
    "            Wächter, der den Helden vor seinem ersten Schritt fängt);\n"
    "  Hinweis   harmlos (andere Zeichen, zu kurze oder zu lange Zeilen).\n"
    "\n"
    "  --solve          zu jeder Welt das Urteil der Suche (kemuret-solve): gewonnen oder\n"
    "                   unentschieden als Hinweis, nicht zu gewinnen als Warnung\n"
    "  --time S         Zeitgrenze der Suche mit --solve je Welt in Sekunden (Vorgabe 10)\n"
    "  --reaction N     Ticks, bevor der Held den ersten Schritt tun kann (0 bis 50; Vorgabe 3)\n"
    "  --quick          ohne Suche: nur was die Felder zeigen\n"
    "  --wins AUFN      spielt Zeile n der Aufnahmen AUFN in Welt n der (einen) DATEI ab; jede\n"
    "                   muss mit ihrem letzten Schritt gewinnen\n"
    "  --help           diese Hilfe\n"
    "\n"
    "Eine Datei bekommt höchstens 40 Zeilen mit Befunden; die übrigen zählt eine weitere Zeile.\n"
    "\n"
    "Rückgabewert: 0 nur Hinweise, 1 Warnungen, 2 Fehler oder eine Datei ist nicht lesbar (oder\n"
    "der Aufruf ist falsch, oder die Ausgabe ließ sich nicht schreiben).\n";

// Returns the status instead of exiting, so main can end with "return usage(...)". The message
// goes to standard error, which keeps standard output for findings and help.
int usage(const std::string& why)
{
    std::cerr << "kemuret-check: " << why << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    kemuret::checktool::FileCheck check;
    // Set before the arguments are read, so that a --time among them replaces it.
    check.options.solveOptions.limits.seconds = 10;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Once "--" has been seen this stays true, so "-- --solve" names a file called "--solve".
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument and a lone "-" are taken as paths too. Files and options may be mixed
        // in any order.
        if (onlyFiles || a.empty() || a[0] != '-' || a == "-") {
            check.paths.push_back(a);
            continue;
        }
        // Takes the argument after the option and moves i past it, so the loop does not read it
        // again. It takes whatever follows: in "--time --quick" the value is "--quick", which
        // decimal then refuses.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--") {
            onlyFiles = true;
        } else if (a == "--help" || a == "-h") {
            // Help ends the run at once, and later arguments are not looked at. A wrong argument
            // before it has already ended the run with status 2.
            std::cout << kHelp;
            return kemuret::tools::withOutputChecked("kemuret-check", 0);
        } else if (a == "--solve") {
            check.options.solve = true;
        } else if (a == "--quick") {
            check.options.prove = false;
        } else if (a == "--time") {
            if (!value(v))
                return usage("Nach \"--time\" fehlt der Wert.");
            double s = 0;
            // Both bounds are allowed. "1.5" passes, while "1e3" fails because the fixed format
            // stops reading at the "e" and the whole argument has to be used up.
            if (!kemuret::tools::decimal(v, 0, 86400, s))
                return usage("--time will Sekunden von 0 bis 86400, nicht \"" + v + "\".");
            check.options.solveOptions.limits.seconds = s;
        } else if (a == "--reaction") {
            if (!value(v))
                return usage("Nach \"--reaction\" fehlt der Wert.");
            if (!kemuret::tools::wholeNumber(v, 0, 50, n))
                return usage("--reaction will eine ganze Zahl von 0 bis 50, nicht \"" + v + "\".");
            check.options.reaction = static_cast<int>(n);
        } else if (a == "--wins") {
            // Written straight into check.wins, where an empty string means that no recordings are
            // wanted.
            if (!value(check.wins))
                return usage("Nach \"--wins\" fehlt die Datei der Aufnahmen.");
        } else {
            return usage("Unbekannte Option \"" + a + "\" (kemuret-check --help zeigt alle).");
        }
    }
    // Tested only after the loop, because paths and options can come in any order.
    if (check.paths.empty())
        return usage("Es fehlt die Weltdatei (kemuret-check --help zeigt den Aufruf).");
    // Recordings are matched to worlds by line number alone, so a second world file would leave
    // open which world a line belongs to.
    if (!check.wins.empty() && check.paths.size() != 1)
        return usage("Zu --wins gehört genau eine Weltdatei.");
    // checkFiles has written everything before withOutputChecked flushes. A failed write turns
    // even status 0 or 1 into 2.
    return kemuret::tools::withOutputChecked("kemuret-check",
                                             kemuret::checktool::checkFiles(check, std::cout));
}
