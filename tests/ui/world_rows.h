// SPDX-License-Identifier: GPL-3.0-or-later
// Worlds for the window tests, written as rows of digits ('.' or ' ' is empty).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "game/check/worldcheck.h"
#include "game/rules/worldcodec.h"

namespace kemuret::testing {

inline WorldCodes world(const QStringList& rows)
{
    WorldCodes w{};
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            w[static_cast<std::size_t>(y * 20 + x)] =
                static_cast<std::uint8_t>(rows[y][x].isDigit() ? rows[y][x].digitValue() : 0);
    return w;
}

// A world file of these worlds, as the editor writes it.
inline QByteArray worldFileBytes(const std::vector<WorldCodes>& worlds)
{
    return QByteArray::fromStdString(encodeWorlds(worlds));
}

// Writes a world file of these worlds (rows as for world()) at `path`; "" when it cannot.
inline QString writeWorlds(const QString& path, const QList<QStringList>& worlds)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    std::vector<WorldCodes> codes;
    for (const auto& w : worlds) codes.push_back(world(w));
    f.write(worldFileBytes(codes));
    return path;
}

}  // namespace kemuret::testing
