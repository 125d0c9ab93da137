// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output that could not be written is an error of the tool, not a quiet success.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace kemuret::tools {

// The exit status of a tool that could not write its output.
constexpr int kOutputFailed = 2;

// `status` when all that went to standard output reached it; otherwise says so on standard
// error (a full disk, a closed pipe ...) and gives kOutputFailed.
inline int withOutputChecked(const char* tool, int status)
{
    errno = 0;
    std::cout.flush();
    const bool written = !std::cout.fail() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written)
        return status;
    const int err = errno != 0 ? errno : EIO;
    std::cerr << tool << ": Die Ausgabe ließ sich nicht schreiben: "
              << (err == ENOSPC ? std::string("auf dem Datenträger ist kein Platz mehr frei.")
                  : err == EIO  ? std::string("ein Ein-/Ausgabefehler.")
                                : "Fehler " + std::string(std::strerror(err)) + ".")
              << "\n";
    return kOutputFailed;
}

}  // namespace kemuret::tools
