// SPDX-License-Identifier: GPL-3.0-or-later
// Paths between Qt and the file system. Qt cannot carry a file name that is not UTF-8:
// such bytes turn into replacement characters in a QString and do not come back, and a
// file dialog started in such a folder falls back to a parent. Paths the program got from
// the file system stay bytes; what the player chose in a dialog is turned back into them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <string>

class QFileDialog;
class QTemporaryDir;

namespace kemuret::ui {

// The bytes of a path that came from Qt alone (Qt's own file-name encoding).
inline std::string fileSystemPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The folder a file dialog starts in. When Qt can name it, that is the folder itself;
// otherwise a link with a name Qt can carry, in a private temporary folder, leads to it
// for as long as this lives, and paths chosen through the link map back to the bytes.
// The private folder is named after the process ("kemuret-dialog-PID-XXXXXX"), so that
// one left by a program that was killed can be told and removed.
class DialogFolder {
public:
    explicit DialogFolder(const std::string& bytes);
    ~DialogFolder();
    DialogFolder(const DialogFolder&) = delete;
    DialogFolder& operator=(const DialogFolder&) = delete;

    // The folder to give the dialog.
    const QString& shown() const { return shown_; }
    // Keeps the private folder out of what the dialog shows: its "look in" box names the
    // folder itself (as far as Qt can spell it), and its history holds no private folder.
    // The dialog lists files by what they are, reading none of them.
    void prepare(QFileDialog& dialog) const;
    // The bytes of a path the dialog returned.
    std::string fileSystemPath(const QString& chosen) const;

private:
    QByteArray bytes_;
    QString shown_;
    std::unique_ptr<QTemporaryDir> bridge_;
    QByteArray link_;
};

// Removes the private dialog folders in `folder` (the temporary folder by default) that
// belong to this user and to processes that are gone; gives how many. Only the links in
// them are removed, never anything they lead to.
int removeStaleDialogFolders(const QString& folder = {});

}  // namespace kemuret::ui
