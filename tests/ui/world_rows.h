// Worlds for the editor tests, written as rows of digits ('.' is empty).
#pragma once

#include <QStringList>

#include "game/worldcheck.h"

namespace kemuret::testing {

inline WorldCodes world(const QStringList& rows)
{
    WorldCodes w{};
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            w[static_cast<std::size_t>(y * 20 + x)] =
                static_cast<std::uint8_t>(rows[y][x] == QLatin1Char('.') ? 0 : rows[y][x].digitValue());
    return w;
}

}  // namespace kemuret::testing
