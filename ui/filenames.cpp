// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filenames.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kemuret::ui {

// Decodes the folder name for Qt and, if encoding it again does not give the same bytes, shows a
// symlink to the folder, made under the decoded name in a temporary directory.
DialogFolder::DialogFolder(const std::string& bytes)
    : bytes_(bytes.data(), static_cast<qsizetype>(bytes.size()))
{
    shown_ = QFile::decodeName(bytes_);
    if (bytes_.isEmpty() || QFile::encodeName(shown_) == bytes_)
        return;
    auto bridge = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kemuret-XXXXXX"));
    if (!bridge->isValid())
        return;
    QString name = QFileInfo(QDir::cleanPath(shown_)).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Ordner");
    const QString link = bridge->filePath(name);
    // On failure bridge_ stays null and shown_ keeps the lossy name; the local bridge removes its
    // directory on return.
    if (::symlink(bytes_.constData(), QFile::encodeName(link).constData()) != 0)
        return;
    link_ = QFile::encodeName(link);
    shown_ = link;
    bridge_ = std::move(bridge);
}

DialogFolder::~DialogFolder()
{
    // The link goes first, so that nothing behind it can be touched by the clean-up.
    if (!link_.isEmpty())
        ::unlink(link_.constData());
}

std::string DialogFolder::fileSystemPath(const QString& chosen) const
{
    const QString path = QDir::cleanPath(chosen);
    if (bridge_) {
        if (path == shown_)
            return bytes_.toStdString();
        if (path.startsWith(shown_ + QLatin1Char('/')))
            return (bytes_ + '/' + QFile::encodeName(path.mid(shown_.size() + 1))).toStdString();
    }
    return ui::fileSystemPath(QDir::toNativeSeparators(path));
}

}  // namespace kemuret::ui
