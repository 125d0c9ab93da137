// SPDX-License-Identifier: GPL-3.0-or-later
// The world editor: paints the worlds of one file tile by tile, pages through them,
// shifts them, test-plays them and saves them.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/edit/worldedit.h"
#include "ui/editor/shiftdialog.h"
#include "ui/editor/solvewindow.h"
#include "ui/editor/testplaywindow.h"

class QAction;
class QLabel;
class QPushButton;

namespace kemuret::ui {

class EditorField;
class PaletteWidget;
class PatrolOverlay;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // Reads `path` (a missing file is a new one with one empty world), tells about repairs
    // and asks about lone-LF line ends. Null when the file cannot be read; then the reason
    // has been shown.
    // `file` is the path as the file system has it, when it differs from what Qt makes of
    // `path` (a name that is not UTF-8); `path` is then only shown.
    // A file whose worlds do not fit into memory is said and not opened.
    static EditorWindow* open(const QString& path, QWidget* messageParent, std::string file = {});

    EditorWindow(const QString& path, std::vector<WorldCodes> worlds, std::string file = {});
    ~EditorWindow() override;

    // Shows the world of the document that is being edited.
    EditorField* field() const { return field_; }

    const WorldEdit& document() const { return doc_; }
    const QString& path() const { return path_; }
    int currentWorld() const { return current_; }  // from 0
    int chosenTile() const;
    ShiftDialog* shiftDialog() const { return shift_; }
    SolveWindow* solveWindow() const { return solve_; }
    PatrolOverlay* patrolOverlay() const { return patrols_; }
    // The open test-play window, if any.
    TestPlayWindow* testPlayWindow() const { return testPlay_; }
    // Opens test-play on the world shown and the worlds after it, from memory; plays
    // `recording` in it first if one is given (see TestPlayWindow::replay).
    TestPlayWindow* startTestPlay(std::string recording = {});

public slots:
    void chooseTile(int k);
    void showWorld(int index);
    void previousWorld();  // "<"
    void nextWorld();      // ">": on the last world a new empty one is appended
    void insertWorldBefore();
    void insertWorldAfter();
    void deleteWorld();
    void undo();
    void redo();
    void testPlay();
    void openShift();              // "Verschieben"
    void shiftWorld(int k);        // the world shown, one cell towards heading k
    void checkSolvable();          // "Lösbar?": the solver on the world shown, in the background
    void showPatrols(bool shown);  // the guards' patrols over the field
    void saveAndClose();           // "O.K.": check, save, close
    // The program ends: close without asking.
    void programEnding();

public:
    // Checks, asks and writes the file; true when it was written.
    bool save();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // On Wayland: "Lösbar?" as a part of the editor window.
    void dockSolveWindow();
    static EditorWindow* openFile(const QString& path, QWidget* messageParent, std::string file);
    void buildField(QWidget* panel);
    void buildButtons(QWidget* panel);
    void buildMenus();
    void paintCell(int cell);
    void refresh();

    WorldEdit doc_;
    QString path_;
    std::string file_;  // path_ as bytes for the file system
    int current_ = 0;
    std::uint8_t strokeCode_ = 0;
    bool saved_ = false;
    bool ending_ = false;

    EditorField* field_ = nullptr;
    PaletteWidget* palette_ = nullptr;
    QLabel* worldLabel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* shiftButton_ = nullptr;
    QPushButton* test_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* delete_ = nullptr;
    QPointer<ShiftDialog> shift_;
    QPointer<SolveWindow> solve_;
    PatrolOverlay* patrols_ = nullptr;
    QAction* patrolAction_ = nullptr;
    QPointer<TestPlayWindow> testPlay_;
};

}  // namespace kemuret::ui
