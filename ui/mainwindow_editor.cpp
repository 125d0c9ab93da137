// Opening the world editor from the main window.
#include "ui/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/editorwindow.h"

namespace kemuret::ui {

// The action must exist by now: the constructor runs buildMenus first, which sets the pointer.
void MainWindow::setUpEditor() { menugamemake_->setEnabled(true); }

void MainWindow::menugamemake_Click()
{
    if (editor_) {
        editor_->show();
        editor_->raise();
        editor_->activateWindow();
        return;
    }
    // An existing world file or the name of a new one.
    QFileDialog dialog(this, QString::fromUtf8("Welches Spiel möchtest du erzeugen oder ändern?"),
                       QDir::currentPath(), QStringLiteral("Spiel (*.gam);;Alle Dateien (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8("Öffnen"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    const QFileInfo info(path);
    // Only a new name gets an ending; a dangling link counts as existing. "tempel" and "tempel."
    // become "tempel.gam", while "tempel.txt" stays.
    if (!info.exists() && !info.isSymLink()) {
        if (path.endsWith(QLatin1Char('.')))
            path += QStringLiteral("gam");
        else if (info.suffix().isEmpty())
            path += QStringLiteral(".gam");
    }
    // The callback lets the editor start a world in this window, through playWorld and its fresh
    // game.
    EditorWindow* editor = EditorWindow::open(path, this, [this](const QString& file, int world) {
        playWorld(file, world);
    });
    if (!editor)
        return;
    // endProgram emits this signal before it closes the other top-level windows, so the editor
    // hears of the end before its close().
    connect(this, &MainWindow::ending, editor, &EditorWindow::programEnding);
    editor->move(pos() + QPoint(40, 40));
    editor->show();
    editor->activateWindow();
    // editorLetsGo asks this window to close before the program ends; a null pointer means there
    // is nothing to ask.
    editor_ = editor;
}

}  // namespace kemuret::ui
