// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver/solver_texts.h"

#include <cmath>
#include <cstdio>

namespace kemuret::solver {

std::string germanNumber(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string digits(buffer);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : "," + digits.substr(point + 1);
    for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ".");
    const bool negative =
        value < 0 && (whole != "0" || fraction.find_first_not_of(",0") != std::string::npos);
    return (negative ? "-" : "") + whole + fraction;
}

std::string searchTitle(int world, bool running)
{
    return "Welt " + std::to_string(world + 1) + (running ? " wird durchsucht …" : "");
}

std::string searchCaption(int world)
{
    return "Lösbar? - Welt " + std::to_string(world + 1);
}

std::string progressText(const Progress& p)
{
    return germanNumber(static_cast<double>(p.states), 0) + " Zustände, " +
           germanNumber(static_cast<double>(p.bytes) / (1 << 20), 1) + " MB, " + germanNumber(p.seconds, 1) +
           " s";
}

std::string searchedText(const Result& r)
{
    if (r.states == 0)
        return "Entschieden, ohne zu suchen.";
    return germanNumber(static_cast<double>(r.states), 0) + " Zustände durchsucht in " +
           germanNumber(r.seconds, 2) + " s";
}

std::string verdictText(const Result& r, const Forgiveness& f, bool changed)
{
    std::string text;
    switch (r.verdict) {
        case Verdict::Won:
            text = "Lösbar: " + describe(r) + ".";
            if (f.slips() > 0)
                text += "\nEin Schritt einen Tick später gewinnt noch in " + percent(f.lateWins, f.late) +
                        " der Fälle, einen Tick früher in " + percent(f.earlyWins, f.early) + "; nach " +
                        percent(f.saved(), f.slips()) + " dieser Ausrutscher ist die Welt noch zu gewinnen.";
            break;
        case Verdict::NoWin: text = "Nicht lösbar: " + r.why; break;
        case Verdict::DoesNotLoad: text = "Das Spiel lädt diese Welt nicht: " + r.why; break;
        case Verdict::Unknown: text = "Unentschieden: " + r.why; break;
    }
    if (changed)
        text += "\n\nDie Welt ist seitdem geändert; \"Lösbar?\" prüft sie neu.";
    return text;
}

}  // namespace kemuret::solver
