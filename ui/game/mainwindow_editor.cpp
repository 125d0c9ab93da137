// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the world editor from the main window.
#include "ui/game/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>

#include "ui/editor/editorwindow.h"
#include "ui/program/filenames.h"
#include "ui/windows/caption.h"
#include "ui/windows/placement.h"

namespace kemuret::ui {

void MainWindow::setUpEditor()
{
    menugamemake_->setEnabled(true);
}

// The player picks a file name here, and openEditorOn then opens the editor on it. While an editor
// is open it is only brought to the front, so its unsaved work stays as it is.
void MainWindow::openEditor()
{
    if (editor_) {
        editor_->show();
        editor_->raise();
        editor_->activateWindow();
        return;
    }
    // An existing world file or the name of a new one.
    std::error_code ec;
    // With `ec` given, an unreadable current folder yields an empty path instead of an exception.
    const DialogFolder start(std::filesystem::current_path(ec).string());
    QFileDialog dialog(this, QString::fromUtf8("Welches Spiel möchtest du erzeugen oder ändern?"),
                       start.shown(), QStringLiteral("Spiel (*.gam);;Alle Dateien (*)"));
    start.prepare(dialog);
    // A save dialog on any file accepts names that do not exist yet. The overwrite question is
    // switched off because picking an existing world opens it for editing.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8("Öffnen"));
    Caption::give(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    std::string file = start.fileSystemPath(path);
    // exists() follows links, so a link whose target is gone counts as missing. The second test
    // keeps such a name as it was typed.
    if (!std::filesystem::exists(file, ec) && !std::filesystem::is_symlink(file, ec)) {
        const char* ending = path.endsWith(QLatin1Char('.'))      ? "gam"
                             : QFileInfo(path).suffix().isEmpty() ? ".gam"
                                                                  : "";
        // Both forms of the name get the same ending, so they go on naming one file: "tempel" and
        // "tempel." both become "tempel.gam", while "tempel.txt" stays.
        path += QLatin1String(ending);
        file += ending;
    }
    // The path is shown as Qt has it; the file is reached by its bytes.
    openEditorOn(QFile::decodeName(QByteArray::fromStdString(file)), file);
}

EditorWindow* MainWindow::openEditorOn(const QString& path, const std::string& file)
{
    // Without an editor the method ends here, and editor_ keeps its old value.
    EditorWindow* editor = EditorWindow::open(path, this, file);
    if (!editor)
        return nullptr;
    connect(this, &MainWindow::ending, editor, &EditorWindow::programEnding);
    placeNear(editor, this, QPoint(40, 40));
    belongTo(editor, this);
    editor->show();
    editor->activateWindow();
    // editor_ is a QPointer and turns null when the window is deleted, so openEditor can then ask
    // for a file again.
    editor_ = editor;
    return editor;
}

}  // namespace kemuret::ui
